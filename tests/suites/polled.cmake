ruv_test(polled
  SOURCES
    core/KDbBckpTest.cpp
    app/polls/AllPollsViewerTest.cpp
    app/polls/PollExportTest.cpp
    app/polls/PollConsolidationTest.cpp
    app/polls/AllPollsFrmTest.cpp
  LIBS ruv_app)
