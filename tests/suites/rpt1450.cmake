find_package(Qt6 REQUIRED COMPONENTS Test)

ruv_test(rpt1450
  SOURCES
    reports/models/tec1450/EcrRptTec1450Test.cpp
    reports/models/tec1450/EcrRptTec1450QrTest.cpp
    reports/models/tec1450/EcrRptOptTec1450Test.cpp
    reports/models/tec1450/EcrRptTec1450PollTest.cpp
    reports/models/tec1450/Tec1450ItemTablesTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
