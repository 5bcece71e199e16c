ruv_test(progbase
  SOURCES
    programming/EcrPrgTecTest.cpp
    programming/TecPrgTypesTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
