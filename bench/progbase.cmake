ruv_bench(progbase SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PrgDescBench.cpp LIBS ruv_comm ruv_programming)
