# Shared helpers for the Velmora build: one library per folder, sources picked up by glob.

# Warnings for our own code.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Unity builds: a target's sources are compiled in batches, one compiler run per batch, so the Qt, standard
# and GoogleTest headers are parsed once per batch instead of once per file (that parsing was most of the
# build). Helpers of a file that stand in an anonymous namespace must therefore have names of their own
# within their target; each question file keeps its own in a namespace named after the question.
# (Precompiled headers were tried first: loading a header of a few hundred megabytes in every compile
# cost more system time than the parsing it saved.)
function(velmora_unity target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # A test fixture in a file's anonymous namespace is the base of its tests, which is right for a file but
  # draws this warning once the file is included into a batch. Only GCC has the warning; clang would name
  # the unknown option on every batch.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# velmora_folder_library(NAME folder-relative-glob... DEPS libs...)
# Builds a static library from every .cpp/.h of the calling folder (recursively when RECURSE is given).
function(velmora_folder_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${name} STATIC ${srcs} ${ARG_UNPARSED_ARGUMENTS})
    velmora_unity(${name} 8)
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    velmora_warnings(${name})
  else()
    # A folder without sources yet still gives its dependents the include path and libraries.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Under the sanitizers a test executable, and the program itself, carries the options the suite needs, so
# that every way of running it (ctest, the test discovery at build time, by hand) uses them: the browser
# engine's own sized-delete mismatch is not reported, leaks inside libraries outside the project are
# suppressed by tests/sanitizer/lsan.supp, and undefined behaviour stops the test.
function(velmora_sanitizer_options target)
  if(VELMORA_SANITIZE OR VELMORA_FUZZ)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common/sanitizeroptions.cpp")
    target_compile_definitions(${target} PRIVATE
      VELMORA_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
  endif()
endfunction()

# velmora_test_dir(NAME DEPS libs... [ENTRY_PER_TEST suites...])
# One GoogleTest executable per test folder, every .cpp of the folder plus the shared test main. The tests
# of the suites named after ENTRY_PER_TEST get a CTest entry each (see velmora_suite_tests).
function(velmora_test_dir name)
  cmake_parse_arguments(ARG "" "" "DEPS;ENTRY_PER_TEST" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE velmora_testsupport ${ARG_DEPS})
  velmora_sanitizer_options(${name})
  velmora_warnings(${name})
  velmora_unity(${name} 8)
  velmora_suite_tests(${name} ENTRY_PER_TEST ${ARG_ENTRY_PER_TEST})
endfunction()

# One CTest entry per suite of the test program, "<program>.<suite>", listed after each build as
# gtest_discover_tests lists single tests. A suite's tests run in one process, sharing one start of the
# application and of the browser engine (starting them again for every test was most of the suite's
# time); a failing entry's output names the tests that failed. The suites named after ENTRY_PER_TEST, whose
# tests together take too long for one entry on a busy machine, get one entry per test. Some tables have one
# entry per Chinese font of the machine: when its fonts are no longer the ones of the listing, CTest lists
# the program again before it runs.
function(velmora_suite_tests name)
  cmake_parse_arguments(ARG "" "" "ENTRY_PER_TEST" ${ARGN})
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  string(REPLACE ";" "+" per_test "${ARG_ENTRY_PER_TEST}")
  set(script "${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake")
  set(list_args -D "TEST_EXECUTABLE=${CMAKE_BINARY_DIR}/tests/${name}" -D "TEST_PREFIX=${name}"
                -D "TEST_WORKING_DIR=${CMAKE_BINARY_DIR}/tests" -D "CTEST_FILE=${tests_file}"
                -D "ENTRY_PER_TEST=${per_test}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" ${list_args} -P "${script}"
    BYPRODUCTS "${tests_file}"
    VERBATIM)
  list(JOIN list_args "]==] [==[" ctest_args)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==] [==[${ctest_args}]==] -D FONTS_CHANGED_ONLY=1
                  -P [==[${script}]==])
  include(\"${tests_file}\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
