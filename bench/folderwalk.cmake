ruv_bench(folderwalk SOURCES FolderWalkBench.cpp LIBS ruv_platform)
add_dependencies(bench_folderwalk Ruvello Ruvsetup)
target_compile_definitions(bench_folderwalk PRIVATE
  RUV_RUVELLO_PROGRAM="$<TARGET_FILE:Ruvello>"
  RUV_RUVSETUP_PROGRAM="$<TARGET_FILE:Ruvsetup>")
