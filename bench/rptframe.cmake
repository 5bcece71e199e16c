ruv_bench(rptframe SOURCES RptFrameBench.cpp LIBS ruv_reports)
