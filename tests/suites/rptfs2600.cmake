ruv_test(rptfs2600
  SOURCES
    reports/models/fs2600/EcrRptTecFs2600Test.cpp
  LIBS ruv_reports ruv_programming)
