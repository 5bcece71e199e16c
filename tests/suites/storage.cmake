ruv_test(storage
  SOURCES
    platform/IniFileTest.cpp
    platform/FieldValueTest.cpp
    platform/SchemaEngineTest.cpp
  LIBS ruv_platform)
