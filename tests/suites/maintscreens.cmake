ruv_test(maintscreens
  SOURCES
    programming/PrgMaintScreensTest.cpp
    programming/PrgPrintFormsTest.cpp
  LIBS ruv_programming Qt6::Test)
