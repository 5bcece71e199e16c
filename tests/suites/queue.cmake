ruv_test(queue
  SOURCES
    core/HistoryTest.cpp
  LIBS ruv_core ruv_reports ruv_programming)
