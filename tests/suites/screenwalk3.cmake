# The program screens used through a real window manager's ways: what a
# screen itself calls wrong never reaches the table, and nothing typed is
# dropped without a word.
ruv_test(screenwalk3
  SOURCES
    # Every key that saves (OK, Enter, the close box, the arrows, Ctrl+N,
    # Ctrl+S, ...) checks the field holding the focus as leaving it does,
    # on every screen of every family; a refused step keeps its text.
    programming/screens/SaveKeysLeaveWalkTest.cpp
    programming/screens/RefusedStepKeepsTextWalkTest.cpp
    # An import without its file leaves the grid on its row; the program
    # list shows long names whole.
    programming/screens/RefusedImportWalkTest.cpp
    programming/screens/ProgramListNamesWalkTest.cpp
    # Digits typed after a click into a date or time take the section
    # clicked, in every picker of every window, and OK stores them.
    app/DateTimeClickWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
