# The folders of Ruvello's settings and data on a machine shared with other
# users, and what a request of the data-exchange socket shows of itself.
ruv_test(safety2
  SOURCES
    app/dataexchange/UnprintableRequestTextTest.cpp
  LIBS ruv_app ruv_installer)
