/*
 * Fills the string table's pattern for each photo kind with the width, then the height, both
 * written in decimal.
 */
#include "core/image/PhotoPropertiesText.h"

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"

std::string JpegPropertiesText(uint32_t width, uint32_t height) {
    return FillPlaceholders(UiString(62148, "%sx%sx16M jpeg"), {std::to_string(width), std::to_string(height)});
}

std::string TiffPropertiesText(uint32_t width, uint32_t height) {
    return FillPlaceholders(UiString(62149, "%sx%sx16M tif"), {std::to_string(width), std::to_string(height)});
}
