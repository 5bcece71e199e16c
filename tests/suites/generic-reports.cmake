ruv_test(generic-reports
  SOURCES
    reports/EcrRptTecCashierTest.cpp
  LIBS ruv_reports)
