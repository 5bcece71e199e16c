ruv_test(slscreens
  SOURCES
    programming/models/sl9000/Sl9000GridLineTest.cpp
    programming/models/sl9000/Sl9000PluDetailBoxTest.cpp
    programming/models/sl9000/Sl9000PluGridTest.cpp
    programming/models/sl9000/Sl9000PluScreensTest.cpp
    programming/models/sl9000/Sl9000PrgFormsTest.cpp
    programming/models/sl9000/Sl9000ScreenWindowsTest.cpp
    programming/models/sl9000/Sl9000SmallScreensTest.cpp
    programming/models/sl9000/Sl9000SpeedKeysTest.cpp
    programming/screens/TecSaleListDriveTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
