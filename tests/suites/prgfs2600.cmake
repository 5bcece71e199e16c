ruv_test(prgfs2600
  SOURCES
    programming/models/fs2600/Fs2600DeptsTest.cpp
    programming/models/fs2600/Fs2600GridUseTest.cpp
    programming/models/fs2600/Fs2600ListsTest.cpp
    programming/models/fs2600/Fs2600PeopleTest.cpp
    programming/models/fs2600/Fs2600PrgLineTest.cpp
    programming/models/fs2600/Fs2600PrgTypesTest.cpp
    programming/models/fs2600/Fs2600RangesTest.cpp
    programming/models/fs2600/Fs2600RatesTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
