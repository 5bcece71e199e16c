ruv_bench(storage SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StorageBench.cpp LIBS ruv_platform)
