ruv_test(foundation
  SOURCES
    core/EcrFnctCodecTest.cpp
    core/ContainersTest.cpp
    core/ObjPerstTest.cpp
    core/BlockFileTest.cpp
    core/TecPrgCodecTest.cpp
    reports/models/tec1450/Tec1450FormLinesTest.cpp
  LIBS ruv_core ruv_comm ruv_programming ruv_reports ruv_sim)

# The benchmarks configure without the tests and find the simulators they drive.
add_test(NAME BuildOptions.BenchmarksConfigureWithoutTheTests
  COMMAND bash -c "rm -rf \"$1\" && ${CMAKE_COMMAND} -S \"$2\" -B \"$1\" -G Ninja -DRUVELLO_TESTS=OFF -DRUVELLO_BENCH=ON >/dev/null && ninja -C \"$1\" -t query bench_tecdriver >/dev/null && ninja -C \"$1\" -t query ruv_sim >/dev/null && rm -rf \"$1\""
    _ ${CMAKE_CURRENT_BINARY_DIR}/bench-options ${CMAKE_SOURCE_DIR})
set_tests_properties(BuildOptions.BenchmarksConfigureWithoutTheTests PROPERTIES LABELS foundation)
