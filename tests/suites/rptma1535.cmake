ruv_test(rptma1535
  SOURCES
    reports/models/ma1535/EcrRptTecMa1535Test.cpp
    reports/models/ma1535/EcrRptTecMa1535QrTest.cpp
    reports/models/ma1535/Ma1535CashierPollTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
