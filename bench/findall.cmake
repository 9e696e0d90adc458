quillon_bench(bench_findall ${CMAKE_CURRENT_SOURCE_DIR}/findall.cpp DEPS quillon_editor quillon_bench_onig)
