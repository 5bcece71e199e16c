# A reset read that the register takes only after the report's save (a
# second request pass that confirms the reset, the 1350's second request,
# the MA 1535's reset command), killed at each point from the save to that
# confirmation: successful only when the register was reset, otherwise
# failed saying that the report was stored and the register not reset. The
# report table's backup copy, stopped at each of its steps: always a whole
# copy, old or new.
ruv_test(resetread
  SOURCES
    comm/ResetReadKillTest.cpp
    core/EcrRptBackupKillTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
