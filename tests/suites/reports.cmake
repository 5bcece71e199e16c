ruv_test(reports
  SOURCES
    platform/SysFormatTest.cpp
    platform/ReportEngineTest.cpp
    platform/ReportOutputTest.cpp
    platform/ReportPreviewTest.cpp
  LIBS ruv_platform)
