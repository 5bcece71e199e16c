ruv_test(sessions
  SOURCES
    comm/PollingSessionTest.cpp
    comm/CommunicateLogicTest.cpp
    comm/SessionEndToEndTest.cpp
    comm/CommLogViewTest.cpp
    app/SessionShellTest.cpp
  LIBS ruv_app ruv_comm ruv_reports ruv_programming ruv_sim Qt6::Test)
