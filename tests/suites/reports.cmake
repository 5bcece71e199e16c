ruv_test(reports
  SOURCES
    platform/SysFormatTest.cpp
    platform/ReportEngineTest.cpp
    platform/ReportOutputTest.cpp
    platform/ReportPreviewTest.cpp
    platform/TableDataSourceTest.cpp
    reports/EcrRptOptTest.cpp
    reports/EcrRptTecDeptQrTest.cpp
    reports/EcrRptTecTest.cpp
  LIBS ruv_reports ruv_programming)
