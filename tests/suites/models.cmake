ruv_test(models
  SOURCES
    core/EcrModelTest.cpp
    core/EcrStreamTest.cpp
    core/EcrCatalogueTest.cpp
    reports/EcrRptSlctTest.cpp
  LIBS ruv_core ruv_reports ruv_programming)
