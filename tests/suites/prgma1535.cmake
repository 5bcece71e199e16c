ruv_test(prgma1535
  SOURCES
    programming/models/ma1535/Ma1535RecordsTest.cpp
    programming/models/ma1535/Ma1535OptionsTest.cpp
    programming/models/ma1535/Ma1535LineTest.cpp
    programming/models/ma1535/Ma1535ScreensTest.cpp
    programming/models/ma1535/Ma1535WindowsTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
