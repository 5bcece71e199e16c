ruv_test(reports
  SOURCES
    platform/SysFormatTest.cpp
  LIBS ruv_platform)
