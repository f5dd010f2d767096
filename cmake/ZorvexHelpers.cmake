# zorvex_make_precompiled_header(target header...)
# Gives the target a precompiled header of these headers, for its own
# sources and for other targets to reuse (zorvex_reuse_precompiled_header).
# Only with clang, the sanitizer build's compiler, where the compile time is
# spent: gcc at -O3 reports the standard library's inlined string copies as
# overflows in units that read them precompiled (the same units compile
# clean without), and refuses the header for a unit whose libraries define
# a macro it was made without.
function(zorvex_make_precompiled_header target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  # Without the time it was made written in, the header is the same bytes
  # each time it is made, so the compiler cache finds again the units that
  # read it after the build folder is made afresh.
  target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()

# zorvex_reuse_precompiled_header(target donor)
# The target's sources read the donor's precompiled header, where the build
# makes one (zorvex_make_precompiled_header).
function(zorvex_reuse_precompiled_header target donor)
  if(TARGET ${donor})
    get_target_property(_header ${donor} PRECOMPILE_HEADERS)
    if(_header)
      target_precompile_headers(${target} REUSE_FROM ${donor})
    endif()
  endif()
endfunction()

# zorvex_add_test(NAME name SOURCES ... LIBS ... [HEADER target])
# One GoogleTest executable per library, registered with CTest as one test
# (or as a few shares, below). Its sources read the precompiled header of
# HEADER's target, by default the test framework's where the build makes
# one (tests/CMakeLists.txt).
# Running each case in its own process cost a sanitizer start-up per case and
# made the suite ten times slower; a failing case is still named in the
# executable's own output, and --gtest_filter picks cases when debugging.
# The longest test programs run as several CTest tests, each a share of the
# program's cases (gtest's sharding), so a parallel ctest finishes sooner.
set(ZORVEX_TEST_SHARDS app_tests=4 keyboard_tests=4 formula_tests=3 biorhythm_ui_tests=2 periodic_tests=2)

function(zorvex_add_test)
  cmake_parse_arguments(T "" "NAME;HEADER" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_HEADER)
    set(T_HEADER zorvex_test_framework_header)
  endif()
  zorvex_reuse_precompiled_header(${T_NAME} ${T_HEADER})
  # What every suite shares: the hang limit, the source tree's paths.
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set(_shards 1)
  foreach(_entry ${ZORVEX_TEST_SHARDS})
    if(_entry MATCHES "^${T_NAME}=([0-9]+)$")
      set(_shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(_shards EQUAL 1)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${T_NAME} PROPERTIES
      ENVIRONMENT "ZORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    return()
  endif()
  math(EXPR _last "${_shards} - 1")
  foreach(_index RANGE ${_last})
    add_test(NAME ${T_NAME}.${_index} COMMAND ${T_NAME} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${T_NAME}.${_index} PROPERTIES
      ENVIRONMENT "ZORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR};GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_index}")
  endforeach()
endfunction()

# zorvex_add_bench(NAME name SOURCES ... LIBS ...)
# Its sources read the benchmarks' precompiled header where the build makes
# one (bench/CMakeLists.txt).
function(zorvex_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  zorvex_reuse_precompiled_header(${B_NAME} zorvex_bench_framework_header)
  # The source tree's paths, as the tests find them.
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
macro(zorvex_add_child_dirs)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
