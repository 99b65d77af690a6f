/*
 * Each helper forwards to the user's platform registry store and turns its answer into the
 * convention its header gives.
 */
#include "core/files/RegistryHelpers.h"

namespace {

platform::Registry& Store() {
    return platform::Registry::User();
}

}  // namespace

int WriteRegString(HKEY root, const std::string& subkey, const std::string& name,
                   const std::string& text) {
    switch (Store().WriteValue(root, subkey, name, platform::RegValue::String(text),
                               platform::KeyDisposition::CreateWithParents)) {
        // Any status not listed, StoreError included, falls through to ERROR_CANTWRITE.
        case platform::RegStatus::Ok:
            return ERROR_SUCCESS;
        case platform::RegStatus::NotFound:
            return ERROR_FILE_NOT_FOUND;
        case platform::RegStatus::StoreError:
            break;
    }
    return ERROR_CANTWRITE;
}

void WriteRegDword(HKEY root, const std::string& subkey, const std::string& name, DWORD value) {
    // OpenExisting: unlike WriteRegString, a DWORD write never creates the key, and the store's
    // answer is dropped.
    Store().WriteValue(root, subkey, name, platform::RegValue::Dword(value),
                       platform::KeyDisposition::OpenExisting);
}

void DeleteRegValue(HKEY root, const std::string& subkey, const std::string& name) {
    Store().DeleteValue(root, subkey, name);
}

std::string ReadRegString(HKEY root, const std::string& subkey, const std::string& name) {
    const auto value = Store().ReadValue(root, subkey, name);
    // Compared on the raw data size, so data of exactly kRegStringReadLimit bytes still reads.
    if (!value || value->data.size() > kRegStringReadLimit)
        return {};
    return value->AsString();
}

bool ReadRegDword(HKEY root, const std::string& subkey, const std::string& name, DWORD& value) {
    const auto stored = Store().ReadValue(root, subkey, name);
    if (!stored || stored->data.size() > sizeof(DWORD))
        return false;
    // Little-endian, like the 4-byte buffer the value is read into.
    for (size_t i = 0; i < stored->data.size(); ++i) {
        // Each byte replaces only its own 8 bits: data {0x34, 0x12} sets the low 16 bits to 0x1234
        // and leaves the high 16 as the caller had them; empty data changes nothing and still
        // answers true.
        value = (value & ~(DWORD{0xFF} << (8 * i))) | (DWORD{stored->data[i]} << (8 * i));
    }
    return true;
}

void DeleteRegKeyTree(HKEY root, const std::string& parent, const std::string& name) {
    // An empty name would name the parent itself, which the caller did not ask to delete.
    if (name.empty())
        return;
    std::string path = parent;
    // A backslash is added only when missing, so parents "Software" and "Software\\" with "X" both
    // give "Software\\X"; an empty parent gives just the name.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    Store().DeleteTree(root, path + name);
}
