# The program screens used through a real window manager's ways: what the
# user did not choose is never changed.
ruv_test(screenwalk2
  SOURCES
    # The option clicked, the time typed, one refusal at a time: the second
    # click of a double click in the program list, empty times left empty,
    # "P" read as PM, a refused value told once with Cancel still leaving,
    # the SL 9000 detail screen and sale lists.
    programming/screens/DoubleClickWalkTest.cpp
    programming/screens/RefusedOnceWalkTest.cpp
    app/schedules/SchedEventTimeWalkTest.cpp
    programming/screens/DetailStepPastWalkTest.cpp
    programming/screens/SaleListDatesWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
