ruv_test(generic-reports
  SOURCES
    reports/EcrRptTecCashierQrTest.cpp
    reports/EcrRptTecCashierTest.cpp
    reports/EcrRptTecFinancQrTest.cpp
    reports/EcrRptTecFinancialTest.cpp
    reports/GenericReportFormsTest.cpp
    reports/GenericReportsCatalogueTest.cpp
    reports/GenericReportsTest.cpp
  LIBS ruv_reports ruv_programming)
