ruv_test(calendar
  SOURCES
    app/schedules/ScheduleCalendarTest.cpp
    app/schedules/CalendarWindowTest.cpp
  LIBS ruv_app)
