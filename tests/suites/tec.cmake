find_package(Qt6 REQUIRED COMPONENTS Test)

ruv_test(tec
  SOURCES
    comm/GlobalTypesTest.cpp
    comm/TecFramingTest.cpp
    comm/TecRegisterSimTest.cpp
    comm/CommTecTest.cpp
    comm/CommDriversTest.cpp
    platform/TickClockTest.cpp
    platform/SerialLineTest.cpp
    platform/HayesModemTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
