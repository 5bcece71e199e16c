ruv_test(schedules
  SOURCES
    core/CalendarRoutinesTest.cpp
    core/ScheduleTest.cpp
  LIBS ruv_core)
