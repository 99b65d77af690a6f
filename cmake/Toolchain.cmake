# Compiler settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A base folder, and the build folder left out of the key, make cached objects reusable between
  # checkouts of the tree (a fresh clone builds from what an earlier checkout compiled).
  set(ccache_env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1)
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
endif()
