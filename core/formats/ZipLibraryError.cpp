/*
 * Gets libzip's message for a bare error code through a temporary zip_error_t, released after the
 * text is copied.
 */
#include "core/formats/ZipLibraryError.h"

#include <zip.h>

std::string ZipLibraryErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}
