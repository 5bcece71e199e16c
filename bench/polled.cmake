ruv_bench(polled SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PolledBench.cpp LIBS ruv_app)
