/*
 * Thin wrappers that move whole ZIP archives between disk and a map from entry name to entry
 * bytes, through CZipWriter and CZipReader.
 */
#include "data/ZipFiles.h"

#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"

namespace datagen {

bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries,
              bool compress) {
    CZipWriter writer;
    if (!writer.Create(path)) return false;
    // Entries are added in the map's sorted name order, and the first one that fails ends the
    // write with false.
    for (const auto& [name, bytes] : entries) {
        if (!writer.AddBuffer(bytes, name, compress ? 6 : 0)) return false;
    }
    return writer.Close();
}

std::map<std::string, std::string> ReadZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    CZipReader reader;
    if (!reader.Open(path)) return entries;
    for (int64_t i = 0; i < reader.EntryCount(); ++i) {
        std::string bytes;
        // An entry that cannot be read is left out, and with a repeated name emplace keeps the
        // first one.
        if (reader.ReadEntry(i, bytes)) entries.emplace(reader.EntryName(i), std::move(bytes));
    }
    return entries;
}

}  // namespace datagen
