# The program screens of every family used as a new shop owner uses them:
# rows typed straight into the grids and saved with the cell still open,
# Escape, Copy, Verify then "+", text the register cannot hold, rows nobody
# changed, F1 on the main window, the grids and the program screens; each
# screen opened on a 1,024 x 768 screen, typed into key by key, and the
# dialogs the screens open; text a field cannot take, left by Cancel or OK.
ruv_test(screenwalk
  SOURCES
    programming/screens/PluGridWalkTest.cpp
    programming/screens/ProgramHelpKeyWalkTest.cpp
    programming/screens/ScreenWalkTest.cpp
    programming/screens/ControlScreenLeaveWalkTest.cpp
    programming/models/tec1350/Tec1350ScreenWalkTest.cpp
    programming/models/ma1535/Ma1535ScreenWalkTest.cpp
    programming/models/tec1450/Tec1450ScreenWalkTest.cpp
    programming/models/tec1450/Ma1650PluCopyWalkTest.cpp
    programming/designer/KeyCapWalkTest.cpp
    app/MainMenuHelpKeyWalkTest.cpp
    app/ModelChooserWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
