ruv_test(pricechange
  SOURCES
    programming/PriceChangeTest.cpp
  LIBS ruv_comm ruv_programming ruv_reports ruv_sim Qt6::Test)
