ruv_test(itemscreens
  SOURCES
    programming/screens/ItemScreensTest.cpp
    programming/screens/ItemScreensWindowsTest.cpp
  LIBS ruv_programming ruv_reports Qt6::Test)
