ruv_test(pluma1535
  SOURCES
    programming/models/ma1535/PluMa1535RecordsTest.cpp
    programming/models/ma1535/PluMa1535ScreensTest.cpp
    programming/models/ma1535/PluMa1535WindowsTest.cpp
    programming/models/ma1535/PluMa1535LineTest.cpp
    # The keyboard and its PLU preset keys.
    programming/models/ma1535/Ma1535KbdRecordsTest.cpp
    programming/models/ma1535/Ma1535KeyboardScreenTest.cpp
    programming/models/ma1535/Ma1535KeyboardWindowTest.cpp
    programming/models/ma1535/Ma1535KbdLineTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
