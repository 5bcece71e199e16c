ruv_test(setup
  SOURCES
    app/setup/MachineScreensTest.cpp
    app/setup/ScriptScreensTest.cpp
  LIBS ruv_app)
