ruv_test(installer
  SOURCES
    platform/RegFileTest.cpp
    installer/CorvaneInstallTest.cpp
    installer/RuvsetupScreensTest.cpp
    installer/InstallRulesTest.cpp
  LIBS ruv_installer)
# The install rules are tested on this build tree.
target_compile_definitions(installer_tests PRIVATE
  RUV_PROJECT_BINARY_DIR="${PROJECT_BINARY_DIR}"
  RUV_CMAKE_COMMAND="${CMAKE_COMMAND}"
  RUV_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
