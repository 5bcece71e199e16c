# Every window on a 1,024 x 768 screen with help on F1, and messages that
# say what is wrong, used through the real widgets.
ruv_test(windows
  SOURCES
    # The program grids' messages: the register's range, the key another row
    # holds, the file an import did not find.
    programming/screens/GridMessagesWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
