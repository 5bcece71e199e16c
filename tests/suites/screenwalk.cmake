# Every family's program screens used as a new user meets them: each one
# opened on a 1,024 x 768 screen, typed into key by key, and the dialogs the
# screens open.
ruv_test(screenwalk
  SOURCES
    programming/screens/ScreenWalkTest.cpp
    programming/models/tec1350/Tec1350ScreenWalkTest.cpp
    programming/models/ma1535/Ma1535ScreenWalkTest.cpp
    programming/models/tec1450/Tec1450ScreenWalkTest.cpp
    programming/designer/KeyCapWalkTest.cpp
    app/ModelChooserWalkTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
