# The folders of Ruvello's settings and data on a machine shared with other
# users: one check for every one of them (whoever else may rename a folder
# above it could put their own in its place), configure and the start-up
# that keep to it; the data divide that loses nothing when it is run twice,
# cut short at any step or cannot import its tables, and leaves another
# user's files theirs; characters of a data-exchange request that reorder
# or break a line; and the tests' own runs of Ruvsetup as another user.
ruv_test(safety2
  SOURCES
    platform/DataFolderCheckTest.cpp
    installer/DataFolderTakeoverTest.cpp
    installer/DivideLosesNothingTest.cpp
    installer/DivideCutShortTest.cpp
    installer/PeerProgramTest.cpp
    app/dataexchange/UnprintableRequestTextTest.cpp
  LIBS ruv_app ruv_installer)
add_dependencies(safety2_tests Ruvello Ruvsetup)
target_compile_definitions(safety2_tests PRIVATE
  RUV_RUVELLO_PROGRAM="$<TARGET_FILE:Ruvello>"
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>")
