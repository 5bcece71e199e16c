# A folder taken over from others: what another user got while a settings
# or data folder was open to them (a descriptor of the tables, a working
# folder below, a file in the settings folder) gives nothing once Ruvello
# or Ruvsetup has it; a folder that cannot be closed is refused; each
# refusal says what to do; a table file or lock with a second name is
# refused at the start; root's lost+found is no reason; a folder the divide
# makes is on the disk before an original leaves the shared folder.
ruv_test(safety4
  SOURCES
    app/OpenFileTakeoverTest.cpp
    app/TakeoverKillTest.cpp
    installer/SettingsFolderCheckTest.cpp
    installer/DataFolderRefusalsTest.cpp
    installer/DivideMadeFolderSyncTest.cpp
  LIBS ruv_app ruv_installer)
add_dependencies(safety4_tests Ruvello Ruvsetup)
target_compile_definitions(safety4_tests PRIVATE
  RUV_RUVELLO_PROGRAM="$<TARGET_FILE:Ruvello>"
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>")
