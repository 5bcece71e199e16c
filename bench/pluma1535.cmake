ruv_bench(pluma1535 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Ma1535ChangeBench.cpp LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim)
