#include "data/ZipFiles.h"

#include <zip.h>

#include <cstdio>

namespace datagen {

bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries,
              bool compress) {
    const std::string temp = path + ".part";
    std::remove(temp.c_str());
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 6);
    }
    if (!ok) {
        zip_discard(archive);
        std::remove(temp.c_str());
        return false;
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        std::remove(temp.c_str());
        return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::map<std::string, std::string> ReadZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info) != 0) continue;
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) continue;
        std::string bytes(static_cast<size_t>(info.size), '\0');
        const zip_int64_t n = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        if (n == static_cast<zip_int64_t>(bytes.size())) entries.emplace(info.name, bytes);
    }
    zip_discard(archive);
    return entries;
}

}  // namespace datagen
