ruv_test(generic-reports
  SOURCES
    reports/EcrRptTecCashierQrTest.cpp
    reports/EcrRptTecCashierTest.cpp
    reports/EcrRptTecFinancQrTest.cpp
    reports/EcrRptTecFinancialTest.cpp
    reports/EcrRptTecGenericTest.cpp
  LIBS ruv_reports)
