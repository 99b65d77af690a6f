# cmake -DINPUT=<file> -DOUTPUT=<c file> -DSYMBOL=<name> -P EmbedFile.cmake
# Writes a C source that holds the file's bytes as <name>_bytes and their count as <name>_size.
# Without INPUT the array is empty, for builds that have nothing to carry.
if(INPUT)
  file(READ "${INPUT}" hex HEX)
else()
  set(hex "")
endif()
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Line breaks every 32 bytes keep the generated file readable for a compiler error.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "#include <stddef.h>\n"
  "const unsigned char ${SYMBOL}_bytes[] __attribute__((aligned(16))) = {\n${bytes}0};\n"
  "const size_t ${SYMBOL}_size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
