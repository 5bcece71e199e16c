ruv_test(plufs2600
  SOURCES
    programming/models/fs2600/Fs2600KeysTest.cpp
    programming/models/fs2600/Fs2600OptionsTest.cpp
    programming/models/fs2600/Fs2600PluLineTest.cpp
    programming/models/fs2600/Fs2600PluTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
