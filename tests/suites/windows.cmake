# Every window of the program on a screen of 1,024 x 768, as a shop owner
# meets it: in view, with help on F1, saying what is wrong, and left as it is
# by what is no conversation of the data-exchange socket.
ruv_test(windows
  SOURCES
    app/dataexchange/ConversationStartTest.cpp
    # The rate screens name the rate they refuse; the sale lists' PLU grid
    # shows code, name and price.
    programming/screens/RateMessagesWindowsTest.cpp
    programming/screens/SaleListColumnsWindowsTest.cpp
    # The program grids' messages: the register's range, the key another row
    # holds, the file an import did not find.
    programming/screens/GridMessagesWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
