ruv_test(scrfs2600
  SOURCES
    programming/models/fs2600/Fs2600KeyboardScreenTest.cpp
    programming/models/fs2600/Fs2600KeyWindowsTest.cpp
    programming/models/fs2600/Fs2600KeyboardLineTest.cpp
    programming/models/fs2600/Fs2600PluScreensTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
