ruv_test(ma1535drv
  SOURCES
    comm/CommTecMa1535Test.cpp
    comm/Ma1535SessionTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
