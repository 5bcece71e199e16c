ruv_test(prg1450
  SOURCES
    programming/models/tec1450/Tec1450ProgramsTest.cpp
    programming/models/tec1450/Tec1450PluTest.cpp
    programming/models/tec1450/Tec1450ScreensTest.cpp
    programming/models/tec1450/Tec1450LineTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
