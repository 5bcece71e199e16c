ruv_bench(tecdriver SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TecDriverBench.cpp LIBS ruv_comm ruv_programming ruv_reports ruv_sim)
