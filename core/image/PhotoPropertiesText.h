#pragma once
// What the file lists' "Properties" column says of a photo: its size in pixels and its kind
// ("100x68x16M jpeg"), in the form the string table gives.

#include <cstdint>
#include <string>

std::string JpegPropertiesText(uint32_t width, uint32_t height);
std::string TiffPropertiesText(uint32_t width, uint32_t height);
