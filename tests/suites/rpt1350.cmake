ruv_test(rpt1350
  SOURCES
    reports/models/tec1350/EcrRptTec1350Test.cpp
  LIBS ruv_reports ruv_programming)
