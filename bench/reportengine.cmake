ruv_bench(reportengine SOURCES ReportEngineBench.cpp LIBS ruv_platform)
