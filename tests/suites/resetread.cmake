# The report table's backup copy, stopped at each of its steps: always a
# whole copy, old or new.
ruv_test(resetread
  SOURCES
    core/EcrRptBackupKillTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
