ruv_test(slprograms
  SOURCES
    programming/models/sl9000/Sl9000LineTest.cpp
    programming/models/sl9000/Sl9000PluTest.cpp
    programming/models/sl9000/Sl9000ProgramsTest.cpp
    reports/models/sl9000/Sl9000FormsTest.cpp
    reports/models/sl9000/Sl9000ReportsTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
