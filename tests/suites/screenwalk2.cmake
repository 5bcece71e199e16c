# The program grids used with the mouse and keys as a shop owner uses them:
# one current row for the grid's highlight, its footer, Detail and Delete
# in every grid of the ten models, whatever saved or moved the row.
ruv_test(screenwalk2
  SOURCES
    programming/screens/GridRecordWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
