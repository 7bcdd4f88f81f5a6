# Helpers shared by every room.
#
# Sources are found by folder: every *.cpp of a room belongs to its library. A file that needs a
# Windows header ends in "_win.cpp" (and a test that needs Windows in "_win_test.cpp"); the
# native build leaves those out, so what remains there is the portable code.

set(JX_IS_WINDOWS ${WIN32})
if(WIN32)
  set(JX_TRIPLET_BITS 64)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(JX_TRIPLET_BITS 32)
  endif()
endif()

# The native clang build fuzzes what it tests: every library there carries libFuzzer's coverage
# instrumentation (-fsanitize=fuzzer-no-link), so a fuzz target sees the edges of the code it
# links and not only those of its own file. Programs without libFuzzer, the unit tests among
# them, run the same code; the sanitizer runtime answers the coverage callbacks with nothing.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(JX_FUZZ_COVERAGE ON)
else()
  set(JX_FUZZ_COVERAGE OFF)
endif()

function(jx_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND all ${found})
  endforeach()
  if(NOT WIN32)
    list(FILTER all EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# jx_library(NAME [DIRS dir...] [LIBS lib...] [WIN_LIBS lib...])
# A static library of a room's sources. With no sources for this configuration it becomes an
# interface library, so dependants link the same way in every preset.
function(jx_library name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;WIN_LIBS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  jx_glob_sources(srcs ${A_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
    if(WIN32)
      target_link_libraries(${name} PUBLIC ${A_WIN_LIBS})
    endif()
    if(JX_FUZZ_COVERAGE)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# The order in which the gtest programs run their tests: shuffled with a fixed seed, so that a
# test leaning on what an earlier one left behind (a seam, a global, a registry key, a window)
# fails, and fails the same way on every run. A seed of 0 draws a new order at each run; gtest
# prints the seed it used ("Randomizing tests' orders with a seed of N").
set(JX_TEST_SEED 1 CACHE STRING "Seed of the shuffled order of the unit tests (0: a new one per run)")
set(JX_GTEST_ORDER --gtest_shuffle --gtest_random_seed=${JX_TEST_SEED})

# jx_tests(NAME [DIRS dir...] [LIBS lib...])
# One test executable per room; CTest runs it as one test (under wine64 for the Windows builds).
function(jx_tests name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  jx_glob_sources(srcs ${A_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The Windows test programs have a main of their own, which checks that no test leaves a
  # window on the screen (tests/support/main).
  if(WIN32)
    set(main jx_test_main)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock ${main})
  add_test(NAME ${name} COMMAND ${name} ${JX_GTEST_ORDER})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(WIN32)
    # The test programs of one Wine session share its registry, named objects (the monitor
    # cache's mapping among them) and desktop, so they take turns. Scenarios that start a
    # session of their own run beside them.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_session)
  endif()
endfunction()

# jx_strip_debug(TARGET...)
# The shipped program and the stand-ins carry no debug information: Wine reads a binary's
# debug sections at every start. Test programs keep theirs for the debugger.
function(jx_strip_debug)
  if(NOT WIN32)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endforeach()
endfunction()

# jx_fuzzer(NAME LIBS lib... [RUNS n])
# Native clang only: the libFuzzer executable NAME from NAME.cpp beside the caller and the
# sources of its support/ folder, linked with only the libraries it fuzzes, and a short CTest
# run of it: a fixed number of runs from seed 1
# over its checked-in seed corpus tests/fuzz/corpus/NAME (made by scripts/make-fuzz-seeds.py),
# which the run reads and never writes. The memory limits make a run fail when one input asks
# for a huge block or the process grows past what a small input can explain. -use_cmp=0 keeps
# the run the same from one start to the next: the operands of traced comparisons include
# addresses, which differ with every start, and would steer the mutations.
set(JX_FUZZ_MEMORY_FLAGS -rss_limit_mb=256 -malloc_limit_mb=64)
function(jx_fuzzer name)
  cmake_parse_arguments(A "" "RUNS" "LIBS" ${ARGN})
  if(NOT JX_FUZZ_COVERAGE)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  jx_glob_sources(support ${CMAKE_CURRENT_SOURCE_DIR}/support)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  file(GLOB seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}/*)
  if(NOT seeds)
    message(FATAL_ERROR "${name}: no seed corpus in ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} "
                        "(scripts/make-fuzz-seeds.py makes it)")
  endif()
  list(JOIN seeds "," seed_list)
  add_test(NAME ${name} COMMAND ${name} -runs=${A_RUNS} -seed=1 -use_cmp=0 ${JX_FUZZ_MEMORY_FLAGS}
                                -seed_inputs=${seed_list})
endfunction()
