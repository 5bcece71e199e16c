# A report poll of two registers in one session, killed at each moment from
# the first register's save to the second's commit: stored whole or not at
# all, successful only with both stored, and no report a register cleared
# lost.
ruv_test(twopoll
  SOURCES
    comm/TwoRegisterPollTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
