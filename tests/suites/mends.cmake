# Mends of the sessions and program types checked from outside: a failed
# event names a dropped line, a chain of received programs counts as stored
# only when its last program is, tables sent in key order, receives into
# tables without their rows, refused FS 2600 and SL 9000 rows, the MA 1535's
# PLU stock, the sale stamp of the SL 9000's PLUs, the FS 1650's and MA 1650's
# PLU changes, the 1350's tax table entries.
ruv_test(mends
  SOURCES
    comm/DroppedLineTest.cpp
    programming/engine/PrgUpdateReceiveTest.cpp
    programming/models/fs2600/Fs2600TransferRulesTest.cpp
    programming/models/fs2600/Fs2600KilledKeyboardTest.cpp
    programming/models/ma1535/PluMa1535StockTest.cpp
    programming/models/ma1535/Ma1535KilledChainTest.cpp
    programming/models/sl9000/Sl9000SendRefusalTest.cpp
    programming/models/sl9000/Sl9000SaleStampTest.cpp
    programming/models/tec1350/EcrPrgTec1350TaxEntriesTest.cpp
    programming/models/tec1350/EcrPrgTec1350KilledChainTest.cpp
    programming/models/tec1450/Tec1650PluChangeTest.cpp
    programming/models/tec1450/Tec1450KilledChainTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
