# The build that scripts/test makes and runs, and that the mutation check's
# scratch builds copy: preloaded with `cmake -C cmake/TestBuild.cmake`, so the
# two never drift apart.
#
# One build serves every check: clang compiles the product with
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests, the tools, the
# benchmarks (compiled, never run here) and the libFuzzer targets, which only
# clang can build. A second, separate build of the product for the fuzzers
# cost a tenth of a cold run.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
# The product is optimised a little: at -O1 the sanitizers keep every check
# and report, and the tests and the screen tour, which spend most of their
# time in product code, run in two thirds of the time -O0 takes. Line tables
# are all a report needs, and they keep the objects small. The test drivers
# go unoptimised (tests/CMakeLists.txt): their code runs little and compiles
# in less time so.
set(CMAKE_C_FLAGS_DEBUG "-g1 -O1" CACHE STRING "")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O1" CACHE STRING "")
set(ZORVEX_SANITIZE ON CACHE BOOL "")
set(ZORVEX_TESTS ON CACHE BOOL "")
# Every benchmark is compiled, so none rots unseen; none runs here (speed is
# measured in the optimised build).
set(ZORVEX_BENCH ON CACHE BOOL "")
# The fuzz targets here only replay their seed corpora (the tex target's
# seeded run aside): they read through the checked libraries, not through
# copies compiled again with coverage counters, a tenth of the build.
set(ZORVEX_FUZZ_COVERAGE OFF CACHE BOOL "")
