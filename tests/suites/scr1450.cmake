ruv_test(scr1450
  SOURCES
    programming/models/tec1450/Tec1450KeyboardTest.cpp
    programming/models/tec1450/Tec1450KeyboardScreenTest.cpp
    programming/models/tec1450/Tec1450KeyboardLineTest.cpp
    programming/models/tec1450/Tec1450PluGridTest.cpp
    programming/models/tec1450/Tec1450PluDetailTest.cpp
    programming/models/tec1450/Tec1450PrintLineTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
