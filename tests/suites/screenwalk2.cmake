# The program screens used through a real window manager as a shop owner
# uses them: the keyboard designer of every model on a new machine, keys
# placed and refused.
ruv_test(screenwalk2
  SOURCES
    programming/screens/KeyboardViewWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports Qt6::Test)
