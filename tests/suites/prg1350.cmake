ruv_test(prg1350
  SOURCES
    programming/models/tec1350/EcrPrgTec1350KeyboardTest.cpp
    programming/models/tec1350/EcrPrgTec1350LineTest.cpp
    programming/models/tec1350/EcrPrgTec1350PriceTest.cpp
    programming/models/tec1350/EcrPrgTec1350TaxScreenTest.cpp
    programming/models/tec1350/EcrPrgTec1350TaxTest.cpp
    programming/models/tec1350/EcrPrgTec1350TypesTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
