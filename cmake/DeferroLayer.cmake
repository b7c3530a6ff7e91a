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

# One GoogleTest binary per layer, made of every test source in the folder.
function(deferro_test_binary name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE deferro_test_support ${ARG_LINKS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # No test reaches the network: fetches go to this machine's loopback addresses only. Under the
  # sanitizers, the leak check's list of what it suppressed would be one more line on standard
  # error of every program a test runs, and tests count those lines.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "DEFERRO_SOURCE_DIR=${PROJECT_SOURCE_DIR};DEFERRO_OFFLINE=1;LSAN_OPTIONS=print_suppressions=0")
endfunction()
