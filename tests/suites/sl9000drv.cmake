ruv_test(sl9000drv
  SOURCES
    comm/CommSl9000Test.cpp
    comm/Sl9000SessionTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
