ruv_bench(plufs2600 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Fs2600ChangeBench.cpp LIBS ruv_comm ruv_programming ruv_reports ruv_sim)
