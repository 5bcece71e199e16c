ruv_test(dataexchange
  SOURCES
    core/EcrExchangeTest.cpp
    app/dataexchange/DdeQBServerTest.cpp
  LIBS ruv_app)
