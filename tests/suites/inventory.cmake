ruv_test(inventory
  SOURCES
    app/inventory/InvtFileTest.cpp
    app/inventory/InvtUpdtTest.cpp
  LIBS ruv_app)
