quillon_bench(bench_itemsearch ${CMAKE_CURRENT_SOURCE_DIR}/itemsearch.cpp DEPS quillon_app_gui quillon_bench_motions Qt6::Test)
