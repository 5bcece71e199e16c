ruv_test(divide
  SOURCES
    installer/DataDivideTest.cpp
  LIBS ruv_installer ruv_reports ruv_programming)
# The command is run as the user runs it.
target_compile_definitions(divide_tests PRIVATE RUV_PROJECT_BINARY_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(divide_tests Ruvsetup)
