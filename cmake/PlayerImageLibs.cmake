# The players travel inside every album they play, so they link the small image libraries
# statically where their static archives are installed: the recipient then needs only glibc,
# Qt 6 (with zlib, zstd and lzma, which Debian's Qt brings) and libzip. ZELapp links them so
# for a faster start; every other program links them shared.
#
# mnemora_image_libs is what the picture code links. A program that sets the target property
# MNEMORA_STATIC_IMAGE_LIBS gets the static archives in its link, every other target the shared
# libraries. When an archive is missing, or MNEMORA_STATIC_PLAYER_LIBS is OFF, everyone links
# shared.
option(MNEMORA_STATIC_PLAYER_LIBS
       "Link the players with static libtiff and libjpeg where the archives are installed" ON)

# libjpeg.a comes before libturbojpeg.a: both hold the JPEG library, and the one the picture
# code and libtiff call must come first, so that libturbojpeg.a adds only its own functions.
set(mnemora_static_image_archives tiff webp Lerc jbig deflate jpeg turbojpeg)
set(mnemora_static_image_paths "")
set(MNEMORA_STATIC_IMAGE_LIBS_FOUND ${MNEMORA_STATIC_PLAYER_LIBS})
foreach(name IN LISTS mnemora_static_image_archives)
  find_library(MNEMORA_STATIC_${name} NAMES lib${name}.a)
  if(MNEMORA_STATIC_${name})
    list(APPEND mnemora_static_image_paths ${MNEMORA_STATIC_${name}})
  else()
    set(MNEMORA_STATIC_IMAGE_LIBS_FOUND OFF)
  endif()
endforeach()
find_library(MNEMORA_ZSTD_LIBRARY NAMES zstd)
find_library(MNEMORA_LZMA_LIBRARY NAMES lzma)
if(NOT MNEMORA_ZSTD_LIBRARY OR NOT MNEMORA_LZMA_LIBRARY)
  set(MNEMORA_STATIC_IMAGE_LIBS_FOUND OFF)
endif()

set(mnemora_shared_image_libs JPEG::JPEG TIFF::TIFF PkgConfig::TURBOJPEG)
add_library(mnemora_image_libs INTERFACE)
if(MNEMORA_STATIC_IMAGE_LIBS_FOUND)
  message(STATUS "Players link libtiff and libjpeg statically")
  set(static_libs ${mnemora_static_image_paths} ${MNEMORA_ZSTD_LIBRARY} ${MNEMORA_LZMA_LIBRARY}
      -lz Threads::Threads m)
  set(wants_static "$<BOOL:$<TARGET_PROPERTY:MNEMORA_STATIC_IMAGE_LIBS>>")
  target_link_libraries(mnemora_image_libs INTERFACE
    "$<${wants_static}:${static_libs}>"
    "$<$<NOT:${wants_static}>:${mnemora_shared_image_libs}>")
  # The headers stay those of the installed libraries, whichever way a program links.
  target_include_directories(mnemora_image_libs INTERFACE
    $<TARGET_PROPERTY:TIFF::TIFF,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:PkgConfig::TURBOJPEG,INTERFACE_INCLUDE_DIRECTORIES>)
else()
  message(STATUS "Players link libtiff and libjpeg shared (no static archives, or switched off)")
  target_link_libraries(mnemora_image_libs INTERFACE ${mnemora_shared_image_libs})
endif()
