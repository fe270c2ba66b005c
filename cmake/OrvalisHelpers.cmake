# orvalis_gtest(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [HEADLESS])
# A GoogleTest executable whose cases are registered one by one with CTest, so
# ctest -j runs them in parallel, on the offscreen platform. (Only one
# variable can be passed this way: gtest_discover_tests splits a list-valued
# ENVIRONMENT. The source, program and helper folders are compiled into
# orvalis_platform_testing instead.)
function(orvalis_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  # The properties are flattened into one list on their way to each test, so
  # a label list can hold one label only, and never an empty one.
  if(NOT T_LABELS)
    set(T_LABELS "unlabelled")
  endif()
  list(GET T_LABELS 0 label)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      LABELS "${label}"
      TIMEOUT 120)
endfunction()

# orvalis_qtest(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS ...])
# A QtTest executable (QTEST_MAIN), run as one CTest test on the offscreen
# platform. (The source, program and helper folders come from
# orvalis_platform_testing, as for orvalis_gtest.)
function(orvalis_qtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "gui;${T_LABELS}"
    TIMEOUT 180)
endfunction()

# orvalis_program(NAME <binary> SOURCES <files...> LIBS <targets...>)
# One of the five programs, built straight into the staged program folder.
function(orvalis_program)
  cmake_parse_arguments(P "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${P_NAME} ${P_SOURCES})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS})
  set_target_properties(${P_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVALIS_PROGRAM_DIR})
endfunction()

# orvalis_benchmark(NAME <name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark executable; built by default, never registered as a test.
function(orvalis_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
