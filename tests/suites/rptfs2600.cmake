ruv_test(rptfs2600
  SOURCES
    reports/models/fs2600/EcrRptTecFs2600Test.cpp
    reports/models/fs2600/Fs2600PollTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
