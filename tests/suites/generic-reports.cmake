ruv_test(generic-reports
  SOURCES
    reports/EcrRptTecCashierTest.cpp
    reports/EcrRptTecFinancialTest.cpp
  LIBS ruv_reports)
