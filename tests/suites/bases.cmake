ruv_test(bases
  SOURCES
    core/EcrPrgBaseTest.cpp
    core/EcrRptBaseTest.cpp
    core/EcrBaseStreamTest.cpp
  LIBS ruv_core)
