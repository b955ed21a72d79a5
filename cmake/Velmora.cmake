# Shared helpers for the Velmora build: one library per folder, sources picked up by glob.
include(GoogleTest)


# Warnings for our own code.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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

# Under the sanitizers a test executable carries the options the suite needs, so that every way of running
# it (ctest, the test discovery at build time, by hand) uses them: leaks inside libraries outside the
# project are suppressed by tests/sanitizer/lsan.supp, and undefined behaviour stops the test.
function(velmora_sanitizer_options target)
  if(VELMORA_SANITIZE OR VELMORA_FUZZ)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common/sanitizeroptions.cpp")
    target_compile_definitions(${target} PRIVATE
      VELMORA_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
  endif()
endfunction()

# velmora_test_dir(NAME DEPS libs...)
# One GoogleTest executable per test folder, every .cpp of the folder plus the shared test main.
function(velmora_test_dir name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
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
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
