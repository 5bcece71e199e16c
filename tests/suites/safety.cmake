# A machine shared by several users, and the Debian package: the output file
# of a data-exchange request and the files the user saves (never through a
# link, never into another's file, not even while a folder of the path is
# swapped), names and requests that are not plain text, the sockets in the
# user's runtime folder, the socket server under a flood of connections,
# the settings and data folders (RUVELLO_HOME), the modes of what the
# programs create, the programs without a display, Debian's checks of the
# built package, the fuzz runs' scratch folders and seeds, Ruvsetup's
# commands and the data divide of a shared folder. The tests of what
# another user can do run as the user ruvello-peer (scripts/install-deps.sh
# makes it when run as root).
ruv_test(safety
  SOURCES
    app/dataexchange/OutputFileSafetyTest.cpp
    app/ChosenFileSafetyTest.cpp
    platform/RuntimeDirTest.cpp
    platform/LocalRequestServerTest.cpp
    platform/UserFoldersTest.cpp
    app/FirstStartPrivacyTest.cpp
    installer/NoDisplayTest.cpp
    installer/PackageLintTest.cpp
    installer/DivideSafetyTest.cpp
    installer/DivideRealisticTest.cpp
    installer/RuvsetupCommandsTest.cpp
    fuzz/FuzzScratchTest.cpp
    fuzz/FuzzSeedsTest.cpp
  LIBS ruv_app ruv_installer)
add_dependencies(safety_tests Ruvello Ruvsetup fuzz_regress)
target_compile_definitions(safety_tests PRIVATE
  RUV_RUVELLO_PROGRAM="$<TARGET_FILE:Ruvello>"
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>"
  RUV_FUZZ_REGRESS="$<TARGET_FILE:fuzz_regress>"
  RUV_PROJECT_BINARY_DIR="${PROJECT_BINARY_DIR}"
  RUV_HARDENED=$<BOOL:${RUVELLO_HARDENED}>
  RUV_SANITIZED=$<BOOL:${RUVELLO_SANITIZE}>
  RUV_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
