# The program screens used through a real window manager's ways: a date or
# time typed in part is taken or refused, never dropped, and no key stores
# what OK refuses.
ruv_test(screenwalk4
  SOURCES
    # A single digit (and a digit and its separator) typed after a click into
    # each section of every picker of both programs, then every way out
    # that saves: stored as the text shows it, or refused once.
    app/DateTimeDigitWalkTest.cpp
    # A value OK refuses, stored by each other key that stores the row:
    # refused once with OK's message, nothing stored or exported; Verify
    # refuses a stored PLU its detail screen refuses; a PLU number box names
    # itself refusing a text that is no number.
    programming/screens/SaveKeysOkChecksWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
