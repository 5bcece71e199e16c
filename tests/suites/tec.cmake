find_package(Qt6 REQUIRED COMPONENTS Test)

ruv_test(tec
  SOURCES
    comm/GlobalTypesTest.cpp
    comm/TecFramingTest.cpp
    comm/TecRegisterSimTest.cpp
    platform/TickClockTest.cpp
    platform/SerialLineTest.cpp
    platform/HayesModemTest.cpp
  LIBS ruv_comm ruv_sim Qt6::Test)
