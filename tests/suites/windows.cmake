# Every window of the program on a 1,024 x 768 screen, as a new shop owner
# meets it: within the screen with its buttons in view, where it opens and
# from a place kept on a larger screen, and F1 opening its help topic (the
# main program's windows, the programs' and reports' windows of every model
# with the keyboard designer, the install wizard); All Polls without a poll,
# the communication log's headings; the help pages read against the screens;
# messages that say what is wrong; and windows left as they are by what is
# no conversation of the data-exchange socket.
ruv_test(windows
  SOURCES
    app/WindowsWalkTest.cpp
    app/HelpPagesTest.cpp
    app/polls/AllPollsNoDataWalkTest.cpp
    comm/CommLogHeadingsWalkTest.cpp
    programming/screens/ProgramWindowsWalkTest.cpp
    installer/RuvsetupWizardWalkTest.cpp
    app/dataexchange/ConversationStartTest.cpp
    # The rate screens name the rate they refuse; the sale lists' PLU grid
    # shows code, name and price.
    programming/screens/RateMessagesWindowsTest.cpp
    programming/screens/SaleListColumnsWindowsTest.cpp
    # The program grids' messages: the register's range, the key another row
    # holds, the file an import did not find.
    programming/screens/GridMessagesWalkTest.cpp
  LIBS ruv_app ruv_installer ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
