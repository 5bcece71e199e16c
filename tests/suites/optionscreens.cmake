ruv_test(optionscreens
  SOURCES
    programming/screens/TecOptionScreensTest.cpp
  LIBS ruv_programming ruv_reports Qt6::Test)
