# mnemora_library(NAME [LIBS ...]): the static library of one folder, made of every
# source file in it. Folders add their own link dependencies through LIBS.
function(mnemora_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# mnemora_program(NAME [LIBS ...]): an executable in the program folder.
function(mnemora_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MNEMORA_BIN_DIR})
  # A program names only the shared libraries it calls: each one more is loaded at every start
  # and must be installed wherever the program runs (the players travel with their albums).
  target_link_options(${name} PRIVATE LINKER:--as-needed)
  if(MNEMORA_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/LeakSuppressions.cpp)
  endif()
endfunction()

# A test program's cases are registered in CTest one by one, each run by a start of its own;
# with MNEMORA_TEST_PARTS set, the program is registered as that many parts instead, each running
# its share of the cases in one start (GoogleTest's sharding). Under the sanitizers a start of a
# test program costs more than most of its cases, so the test command runs that tree in parts.
set(MNEMORA_TEST_PARTS 0 CACHE STRING "Register each test program as this many parts (0: case by case)")

# mnemora_tests(FOLDER [LIBS ...]): one test program per folder of tests/, made of every
# source file in it, registered in CTest as above.
function(mnemora_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} mnemora_testmain)
  # A test that hangs fails after ten minutes instead of holding up the run: the slowest healthy
  # test takes under a minute here, and a few times that on a small machine under the sanitizer;
  # a part's cases together take less than that.
  if(MNEMORA_TEST_PARTS GREATER 0)
    math(EXPR last "${MNEMORA_TEST_PARTS} - 1")
    foreach(part RANGE ${last})
      math(EXPR number "${part} + 1")
      set(name ${folder}.part${number}of${MNEMORA_TEST_PARTS})
      add_test(NAME ${name} COMMAND ${target})
      set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${MNEMORA_TEST_PARTS};GTEST_SHARD_INDEX=${part}")
    endforeach()
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${folder}."
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endif()
endfunction()

# Every target made under a directory and its subdirectories.
function(mnemora_targets_under dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mnemora_targets_under(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# tests_<folder>: every program tests/<folder> makes (its test program and the helpers it runs,
# whose own dependencies come along). A test pass that runs only some folders' tests builds
# these and nothing else, and a program a folder's tests gain later is included by itself.
function(mnemora_folder_tests_target folder)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  if(NOT EXISTS ${dir}/CMakeLists.txt)
    return()
  endif()
  mnemora_targets_under(${dir} targets)
  add_custom_target(tests_${folder})
  if(targets)
    add_dependencies(tests_${folder} ${targets})
  endif()
endfunction()

# suite: everything a user gets (the programs with their libraries and data), without the test
# programs and the benchmarks: what the run, install and test commands build. The benchmarks are
# built by scripts/bench.sh, and the test command proves their sources compile.
function(mnemora_suite_target)
  get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  list(REMOVE_ITEM subdirs ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
  set(targets)
  foreach(subdir IN LISTS subdirs)
    mnemora_targets_under(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  add_custom_target(suite)
  add_dependencies(suite ${targets})
endfunction()
