# Every layer is one shared library made of the sources in its folder, so that the runtime's
# registries (classes, selectors, signatures) exist once in a process that also dlopens the plug-in.
function(deferro_layer name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  # Installed side by side in lib/, where they find each other.
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(NOT name STREQUAL "Deferro")
    install(TARGETS ${name} LIBRARY DESTINATION lib)
  endif()
endfunction()

include(GoogleTest)

# What every test program runs with. No test reaches the network: fetches go to this machine's
# loopback addresses only. Under the sanitizers, the leak check's list of what it suppressed would
# be one more line on standard error of every program a test runs, and tests count those lines;
# the thread sanitizer is told which libraries, built without it, to leave out of its reports.
set(DEFERRO_TEST_ENVIRONMENT
  "DEFERRO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "DEFERRO_OFFLINE=1"
  "LSAN_OPTIONS=print_suppressions=0"
  "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")

# Listing a binary's cases runs it; under the sanitizers its start-up alone may take seconds.
set(DEFERRO_TEST_DISCOVERY_TIMEOUT 300)
# A case that hangs fails after this many seconds instead of holding the run: far above the
# slowest case under a sanitizer, far below what a CI run may take.
set(DEFERRO_TEST_TIMEOUT 600)

# One GoogleTest binary per layer, made of every test source in the folder. CTest sees each case
# as a test of its own, named after the binary (runtime_tests.Messaging.SendsToSuper) and
# labelled with it, so that a parallel run spreads the slow cases over the cores. A parameter's
# value stays out of the name: it may be an address that differs from run to run. The cases are
# listed when ctest starts rather than after each link, so that a build does not run every test
# binary.
function(deferro_test_binary name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE deferro_test_support ${ARG_LINKS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    EXTRA_ARGS --gtest_brief=1
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${DEFERRO_TEST_DISCOVERY_TIMEOUT}
    PROPERTIES LABELS ${name})
  # The environment is a list, which the discovery's PROPERTIES would split into words: a file
  # that ctest reads after the discovered cases sets it (and the time limit) on them.
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  list(JOIN DEFERRO_TEST_ENVIRONMENT ";" environment)
  file(WRITE "${environment_file}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES TIMEOUT ${DEFERRO_TEST_TIMEOUT}\n"
    "    ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()
