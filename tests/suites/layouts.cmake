ruv_test(layouts
  SOURCES
    programming/TecLayoutsTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
