ruv_test(setup
  SOURCES
    app/setup/MachineScreensTest.cpp
    app/setup/ScriptScreensTest.cpp
    programming/ProgramPickerTest.cpp
    app/schedules/ScheduleScreensTest.cpp
    app/setup/QueueMonitorTest.cpp
    app/PreferencesTest.cpp
  LIBS ruv_app)
