# Writes one CTest entry per GoogleTest suite of a test program, after it is built (run with -P).
# Each entry runs the suite's tests in one process: they share one start of the application and of the
# browser engine. The suites in ENTRY_PER_TEST ('+' between names) get one entry per test.
#   -D TEST_EXECUTABLE=<program> -D TEST_PREFIX=<name> -D TEST_WORKING_DIR=<dir> -D CTEST_FILE=<output>
#   [-D ENTRY_PER_TEST=<suite>+<suite>...] [-D FONTS_CHANGED_ONLY=1]
# Tables with one row per Chinese font of the machine list their rows from the installed fonts; the output
# names those fonts, so that with FONTS_CHANGED_ONLY (as CTest runs it before the tests) an output listed
# with the same fonts is left as it is.
cmake_minimum_required(VERSION 3.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
string(REPLACE "+" ";" per_test "${ENTRY_PER_TEST}")

execute_process(COMMAND fc-list :lang=zh file OUTPUT_VARIABLE fonts ERROR_QUIET)
string(REPLACE "\n" ";" fonts "${fonts}")
list(SORT fonts)
string(MD5 fonts "${fonts}")
set(fonts_line "# Chinese fonts ${fonts}")
if(FONTS_CHANGED_ONLY)
  if(EXISTS "${CTEST_FILE}")
    file(STRINGS "${CTEST_FILE}" listed_fonts LIMIT_COUNT 1)
    if(listed_fonts STREQUAL fonts_line)
      return()
    endif()
  endif()
endif()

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
    if(suite IN_LIST per_test)
      list(APPEND groups "${suite}.${test}")
    elseif(line MATCHES " @param$" AND test MATCHES "/([^/]+)$")
      list(APPEND groups "${suite}.*/${CMAKE_MATCH_1}")
    else()
      list(APPEND groups "${suite}.*")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)

set(out "${fonts_line}\n")
foreach(filter IN LISTS groups)
  string(REPLACE ".*" "" name "${filter}")
  string(APPEND out
    "add_test([==[${TEST_PREFIX}.${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${TEST_PREFIX}.${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")
