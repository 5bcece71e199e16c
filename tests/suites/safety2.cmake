# The folders of Ruvello's settings and data on a machine shared with other
# users: one check for every one of them (whoever else may rename a folder
# above it could put their own in its place); what a request of the
# data-exchange socket shows of itself; and the tests' own runs of Ruvsetup
# as another user.
ruv_test(safety2
  SOURCES
    platform/DataFolderCheckTest.cpp
    installer/PeerProgramTest.cpp
    app/dataexchange/UnprintableRequestTextTest.cpp
  LIBS ruv_app ruv_installer)
add_dependencies(safety2_tests Ruvsetup)
target_compile_definitions(safety2_tests PRIVATE
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>")
