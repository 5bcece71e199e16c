ruv_test(storage
  SOURCES
    platform/IniFileTest.cpp
    platform/FieldValueTest.cpp
    platform/SchemaEngineTest.cpp
    platform/TableCursorTest.cpp
    platform/TableModelTest.cpp
    platform/CrashTest.cpp
    core/OdbTest.cpp
    core/GlobalValuesTest.cpp
    app/WaitMessageTest.cpp
  LIBS ruv_app)
