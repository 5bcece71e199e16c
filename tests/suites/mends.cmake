ruv_test(mends
  SOURCES
    comm/DroppedLineTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
