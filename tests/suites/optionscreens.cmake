ruv_test(optionscreens
  SOURCES
    programming/screens/TecOptionScreensTest.cpp
    programming/screens/TecOptionWindowsTest.cpp
  LIBS ruv_programming ruv_reports Qt6::Test)
