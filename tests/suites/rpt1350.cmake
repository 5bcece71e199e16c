ruv_test(rpt1350
  SOURCES
    reports/models/tec1350/EcrRptTec1350FormsTest.cpp
    reports/models/tec1350/EcrRptTec1350PollTest.cpp
    reports/models/tec1350/EcrRptTec1350Test.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim)
