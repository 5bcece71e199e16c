ruv_test(models
  SOURCES
    core/EcrModelTest.cpp
  LIBS ruv_core ruv_reports)
