# veltro_add_gtest(<name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest program and registers its cases with CTest under a label.
# Every test runs with its own program directory and settings directory below the
# build tree, so no test touches the user's home.
function(veltro_add_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE veltro_options GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    VELTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELTRO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/program)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL}
               ENVIRONMENT "XDG_CONFIG_HOME=${home}/config;VELTRO_PROGRAM_DIR=${home}/program;QT_QPA_PLATFORM=offscreen")
endfunction()
