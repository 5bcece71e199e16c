ruv_test(engine
  SOURCES
    programming/engine/PrgCodecsTest.cpp
    programming/engine/PrgFramingsTest.cpp
    programming/engine/PrgRowsTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
