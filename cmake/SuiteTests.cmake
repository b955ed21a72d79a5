# Writes one CTest entry per GoogleTest suite of a test program, after it is built (run with -P).
# Each entry runs the suite's tests in one process: they share one start of the application and of the
# browser engine.
#   -D TEST_EXECUTABLE=<program> -D TEST_PREFIX=<name> -D TEST_WORKING_DIR=<dir> -D CTEST_FILE=<output>
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# Suite lines start in the first column and end with '.'; test lines are indented; comments (a type
# or parameter value) follow. A value-parameterized suite ("Prefix/Suite.", tests "Name/Param") is run once
# per parameter, so its entries stay as small as the suite's tests for one value.
string(REGEX REPLACE "[ ]+# GetParam\\(\\) = [^\n]*" " @param" listing "${listing}")
string(REGEX REPLACE "[ ]+# [^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(groups)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    # Taken before any other match: a failed MATCHES clears CMAKE_MATCH_1.
    set(test "${CMAKE_MATCH_1}")
    if(NOT suite OR suite MATCHES "(^|/)DISABLED_" OR test MATCHES "^DISABLED_")
      continue()
    endif()
    if(line MATCHES " @param$" AND test MATCHES "/([^/]+)$")
      list(APPEND groups "${suite}.*/${CMAKE_MATCH_1}")
    else()
      list(APPEND groups "${suite}.*")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)

set(out "")
foreach(filter IN LISTS groups)
  string(REPLACE ".*" "" name "${filter}")
  string(APPEND out
    "add_test([==[${TEST_PREFIX}.${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${TEST_PREFIX}.${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")
