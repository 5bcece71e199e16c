ruv_test(machines
  SOURCES
    core/MachineTest.cpp
    core/ActnScrptTest.cpp
  LIBS ruv_core ruv_reports ruv_programming)
