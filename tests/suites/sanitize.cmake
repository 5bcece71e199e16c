# Windows taken down: none of their handlers runs once their destruction has
# begun (hooks on the application, filters on its events, their controls'
# signals), for a window of its own and for the 1350's tax table screen
# closed or deleted with the focus in its controls. The whole suite runs
# under the sanitizers with scripts/sanitize.sh.
ruv_test(sanitize
  SOURCES
    platform/WindowTeardownTest.cpp
    programming/models/tec1350/EcrPrgTec1350TaxTeardownTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
