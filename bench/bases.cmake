ruv_bench(bases SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BasesBench.cpp LIBS ruv_core)
