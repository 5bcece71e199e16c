# What a new user meets in the programming half, and a program killed in the
# middle of a job: the queue tells the truth about it at the next start.
ruv_test(programuse
  SOURCES
    comm/KilledJobsTest.cpp
  LIBS ruv_app ruv_comm ruv_reports ruv_programming ruv_sim Qt6::Test)
