ruv_test(reports
  SOURCES
    platform/SysFormatTest.cpp
    platform/ReportEngineTest.cpp
  LIBS ruv_platform)
