ruv_test(schedules
  SOURCES
    core/CalendarRoutinesTest.cpp
  LIBS ruv_core)
