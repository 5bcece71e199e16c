ruv_test(generic-reports
  SOURCES
    reports/GenericReportsCatalogueTest.cpp
    reports/GenericReportsTest.cpp
    reports/GenericReportFormsTest.cpp
  LIBS ruv_reports)
