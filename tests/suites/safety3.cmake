# Files another user put in a data folder, and folders an ACL opens to
# others: the start-up, configure, the tables, the lock, the text backups
# and exports refuse them, naming the file and its owner; the tables are
# the user's alone whatever the mask. The data divide: a failed run changes
# no alias, a copy and its name are on the disk before the original goes,
# and an unfinished copy is a running divide's only while one holds it.
ruv_test(safety3
  SOURCES
    platform/FolderAclTest.cpp
    platform/DatabaseFileModesTest.cpp
    app/ForeignDataFileTest.cpp
    installer/ForeignTablesConfigureTest.cpp
    installer/DivideFailedAliasTest.cpp
    installer/DividePartTest.cpp
  LIBS ruv_app ruv_installer)
add_dependencies(safety3_tests Ruvello Ruvsetup)
target_compile_definitions(safety3_tests PRIVATE
  RUV_RUVELLO_PROGRAM="$<TARGET_FILE:Ruvello>"
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>")
