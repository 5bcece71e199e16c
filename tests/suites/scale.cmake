# Years of polls: the table cursor over large tables, the poll table's save,
# delete, viewer and print at any size, the backup copy of a report table
# once per run, saves that are on the disk when they end, the whole tables'
# counts kept beside them, statements kept prepared for a table's next cursors.
ruv_test(scale
  SOURCES
    platform/TableCursorScaleTest.cpp
    platform/TableCountsTest.cpp
    platform/KeptStatementsTest.cpp
    platform/TextCellDelegateTest.cpp
    core/PollSaveScaleTest.cpp
    app/polls/ViewerAtScaleTest.cpp
    app/polls/PollCountsTest.cpp
  LIBS ruv_app)
