ruv_test(designer
  SOURCES
    programming/designer/KeyboardDesignerTest.cpp
    programming/designer/KeyboardWindowTest.cpp
  LIBS ruv_programming Qt6::Test)
