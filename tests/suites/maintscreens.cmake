ruv_test(maintscreens
  SOURCES
    programming/PrgMaintScreensTest.cpp
    programming/PrgPrintFormsTest.cpp
    programming/PrgMaintWindowsTest.cpp
  LIBS ruv_programming Qt6::Test)
