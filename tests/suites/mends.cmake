ruv_test(mends
  SOURCES
    comm/DroppedLineTest.cpp
    programming/models/tec1450/Tec1450KilledChainTest.cpp
    programming/models/tec1350/EcrPrgTec1350KilledChainTest.cpp
    programming/models/ma1535/Ma1535KilledChainTest.cpp
    programming/models/fs2600/Fs2600KilledKeyboardTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
