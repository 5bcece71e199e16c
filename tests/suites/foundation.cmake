ruv_test(foundation
  SOURCES
    core/EcrFnctCodecTest.cpp
    core/ContainersTest.cpp
    core/ObjPerstTest.cpp
    core/BlockFileTest.cpp
    core/TecPrgCodecTest.cpp
  LIBS ruv_core)
