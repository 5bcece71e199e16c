ruv_test(scr1350
  SOURCES
    programming/models/tec1350/EcrPrgTec1350DetailTest.cpp
    programming/models/tec1350/EcrPrgTec1350KeyboardScreenTest.cpp
    programming/models/tec1350/EcrPrgTec1350NamesTest.cpp
    programming/models/tec1350/EcrPrgTec1350PLUSaleTest.cpp
    programming/models/tec1350/EcrPrgTec1350PluGridTest.cpp
    programming/models/tec1350/EcrPrgTec1350PriceScreenTest.cpp
    programming/models/tec1350/EcrPrgTec1350QrTest.cpp
    programming/models/tec1350/EcrPrgTec1350SettingsTest.cpp
    programming/models/tec1350/EcrPrgTec1350SystemOptTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
