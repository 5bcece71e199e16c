ruv_test(ma1535drv
  SOURCES
    comm/CommTecMa1535Test.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
