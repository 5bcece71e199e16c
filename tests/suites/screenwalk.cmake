# The program screens of every family used as a new shop owner uses them:
# rows typed straight into the grids and saved with the cell still open,
# Escape, Copy, Verify then "+", text the register cannot hold, rows nobody
# changed, and F1 on the main window, the grids and the program screens.
ruv_test(screenwalk
  SOURCES
    programming/screens/PluGridWalkTest.cpp
    programming/screens/ProgramHelpKeyWalkTest.cpp
    programming/models/tec1450/Ma1650PluCopyWalkTest.cpp
    app/MainMenuHelpKeyWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
