# Every window on a 1,024 x 768 screen, and messages that say what is wrong.
ruv_test(windows
  SOURCES
    # The rate screens name the rate they refuse; the sale lists' PLU grid
    # shows code, name and price.
    programming/screens/RateMessagesWindowsTest.cpp
    programming/screens/SaleListColumnsWindowsTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
