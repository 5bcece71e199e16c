ruv_bench(pollyears SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PollYearsBench.cpp LIBS ruv_app)
