# Every window of the program on a 1,024 x 768 screen, as a new shop owner
# meets it: within the screen with its buttons in view, where it opens and
# from a place kept on a larger screen, and F1 opening its help topic (the
# main program's windows, the programs' and reports' windows of every model
# with the keyboard designer, the install wizard); All Polls without a poll,
# the communication log's headings; the help pages read against the screens.
ruv_test(windows
  SOURCES
    app/WindowsWalkTest.cpp
    app/HelpPagesTest.cpp
    app/polls/AllPollsNoDataWalkTest.cpp
    comm/CommLogHeadingsWalkTest.cpp
    programming/screens/ProgramWindowsWalkTest.cpp
    installer/RuvsetupWizardWalkTest.cpp
  LIBS ruv_app ruv_installer ruv_comm ruv_programming ruv_reports Qt6::Test)
