# What a new user meets in the programming half: typing straight into the
# grids, values the register cannot hold, amounts rounded once, the close box,
# Enter and Escape alike on every screen, help and printing, failed transfers
# that say why, and the communication window; and a program killed in the
# middle of a job: the queue tells the truth about it at the next start.
ruv_test(programuse
  SOURCES
    programming/use/ProgramGridUseTest.cpp
    programming/use/ProgramScreenUseTest.cpp
    comm/use/FailedTransferUseTest.cpp
    comm/use/ProgrammingWalkUseTest.cpp
    reports/use/ReportTextClipUseTest.cpp
    app/use/WindowSizeUseTest.cpp
    comm/KilledJobsTest.cpp
  LIBS ruv_app ruv_comm ruv_reports ruv_programming ruv_sim Qt6::Test)
