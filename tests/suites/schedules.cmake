ruv_test(schedules
  SOURCES
    core/CalendarRoutinesTest.cpp
    core/ScheduleTest.cpp
    app/CalendarSchedulerTest.cpp
    app/ScheduleRunnerTest.cpp
  LIBS ruv_app)
