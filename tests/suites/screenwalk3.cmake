# The program screens used through a real window manager's ways: what the
# user typed is taken or refused aloud, never dropped.
ruv_test(screenwalk3
  SOURCES
    # Digits typed after a click into a date or time take the section
    # clicked, in every picker of every window, and OK stores them.
    app/DateTimeClickWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
