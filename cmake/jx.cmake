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
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} ${JX_GTEST_ORDER})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(WIN32)
    # The test programs of one Wine session share its registry, named objects (the monitor
    # cache's mapping among them) and desktop, so they take turns. Scenarios that start a
    # session of their own run beside them.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_session)
  endif()
endfunction()

# jx_fuzzers(DIR dir LIBS lib...)
# Native clang only: one libFuzzer executable per *_fuzz.cpp, and a short CTest run of each.
function(jx_fuzzers)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  file(GLOB targets CONFIGURE_DEPENDS ${A_DIR}/*_fuzz.cpp)
  foreach(src IN LISTS targets)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    add_test(NAME ${name} COMMAND ${name} -runs=20000 -seed=1)
  endforeach()
endfunction()
