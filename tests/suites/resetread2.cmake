# A reset read's record says only what is known of the register's reset: a
# reset is settled as soon as the bytes the register resets on are the
# line's; killed while they were on their way, "may not have been reset"; a
# settle the disk refuses leaves a Successful event without a mark. A poll of
# two registers killed as a register clears (its report already
# kept) and while a poll is saved (its mark already in the save's
# transaction). The report table's backup copy: the old copy stays until the
# new one has replaced it, as the system calls show. A serial sequence's
# Drain goes on only once the device has taken every byte.
ruv_test(resetread2
  SOURCES
    comm/ResetSettleKillTest.cpp
    comm/TwoRegisterPollOrderTest.cpp
    core/EcrRptBackupOrderTest.cpp
    platform/SerialDrainTest.cpp
  LIBS ruv_app ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
