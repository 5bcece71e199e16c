ruv_bench(prg1450 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Tec1450ChangeBench.cpp LIBS ruv_comm ruv_programming ruv_reports ruv_sim)
