# Compiler settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A base folder, and the build folder left out of the key, make cached objects reusable between
  # checkouts of the tree (a fresh clone builds from what an earlier checkout compiled).
  # The compiler's own dependency list keys the cache (depend mode), so a miss, all there is on a
  # fresh machine, costs one compile and no separate preprocessor run.
  set(ccache_env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1)
  set(CMAKE_C_COMPILER_LAUNCHER env ${ccache_env} ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER env ${ccache_env} ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)

if(CMAKE_UNITY_BUILD)
  # A batch includes several sources into one file, so a class defined in a source's anonymous
  # namespace is seen as a member type of a class from another source of the batch.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

if(MNEMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The sanitizers' tables hold a pointer for every global and every check: as position-independent
  # executables the test programs and the programs they start spent half of each start, over a
  # thousand starts a run, relocating them. This tree is only ever run by its tests.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
