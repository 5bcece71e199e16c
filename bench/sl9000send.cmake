ruv_bench(sl9000send SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Sl9000SendBench.cpp LIBS ruv_comm ruv_programming ruv_reports ruv_sim)
