ruv_test(formsfs2600
  SOURCES
    reports/models/fs2600/EcrRptTecFs2600QrTest.cpp
    reports/models/fs2600/EcrRptTecFs2600PluQrTest.cpp
    reports/models/fs2600/EcrRptTecFs2600ClockQrTest.cpp
    reports/models/fs2600/EcrRptTecFs2600ComboQrTest.cpp
    reports/models/fs2600/Fs2600FormsOnScreenTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
