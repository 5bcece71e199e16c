ruv_test(mends
  SOURCES
    programming/engine/PrgUpdateReceiveTest.cpp
    programming/models/fs2600/Fs2600TransferRulesTest.cpp
    programming/models/sl9000/Sl9000SendRefusalTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
