# Faults a new user meets: pickers under a double click, text outside the
# stored character set, machine ranges, one program per data folder, start-up
# clean-up, prompting after the main window closed, ports that do not exist.
add_executable(firstuse_instance app/InstanceLockMain.cpp)
target_link_libraries(firstuse_instance PRIVATE ruv_app)
ruv_test(firstuse
  SOURCES
    app/FirstUsePickersTest.cpp
    app/setup/FirstUseEditorsTest.cpp
    app/FirstUseStartTest.cpp
  LIBS ruv_app)
add_dependencies(firstuse_tests firstuse_instance)
target_compile_definitions(firstuse_tests PRIVATE RUV_INSTANCE_HELPER="$<TARGET_FILE:firstuse_instance>")
