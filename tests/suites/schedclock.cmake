# The calendar scheduler under a clock that reads local time in a named zone
# and can be set: daylight-saving changes, a clock set forward or back, a
# computer that slept; each day's run happens once.
ruv_test(schedclock
  SOURCES
    app/schedules/CalendarClockTest.cpp
  LIBS ruv_app)
