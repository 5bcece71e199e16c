# The program grids used with the mouse and keys as a shop owner uses them:
# one current row for the grid's highlight, its footer, Detail and Delete
# in every grid of the ten models, whatever saved or moved the row; rows
# refused as their detail screens and Verify refuse them; the MA 1650's
# PLU numbers after a delete.
ruv_test(screenwalk2
  SOURCES
    programming/screens/GridRecordWalkTest.cpp
    programming/screens/GridRowChecksWalkTest.cpp
    programming/models/tec1450/Ma1650PluNumberWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
