ruv_test(foundation
  SOURCES
    core/EcrFnctCodecTest.cpp
    core/ContainersTest.cpp
    core/ObjPerstTest.cpp
    core/BlockFileTest.cpp
  LIBS ruv_core)
