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
    # One current row for the grid's highlight, its footer, Detail and Delete
    # in every grid of the ten models, whatever saved or moved the row; rows
    # refused as their detail screens and Verify refuse them, and a refused
    # cell left by a click told once; the MA 1650's PLU numbers after a
    # delete.
    programming/screens/GridRecordWalkTest.cpp
    programming/screens/GridLeftByClickWalkTest.cpp
    programming/screens/GridRowChecksWalkTest.cpp
    programming/models/tec1450/Ma1650PluNumberWalkTest.cpp
    # The keyboard designer of every model on a new machine, keys placed and
    # refused.
    programming/screens/KeyboardViewWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
