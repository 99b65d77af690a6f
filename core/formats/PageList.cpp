#include "core/formats/PageList.h"

#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "platform/TextFile.h"

namespace {

// The players read a line into 260 bytes: 259 characters and the NUL.
constexpr size_t kLongestPageName = 259;

}  // namespace

bool IsPageListName(const std::string& name) {
    // A page list line names a file of the album's extraction folder, as a package entry does;
    // a trailing blank would not survive the reader's trimming.
    return name.size() <= kLongestPageName && IsSafePackageEntryName(name) &&
           name.find_first_of("\r\n") == std::string::npos && name.back() != ' ';
}

CPageListWriter::CPageListWriter(const std::string& path) : m_path(path), m_file(path) {}

bool CPageListWriter::Open() {
    ClearReadOnly(m_path);
    m_open = m_file.Create();
    m_failed = !m_open;
    return m_open;
}

bool CPageListWriter::AddPage(const std::string& entryName) {
    if (!m_open || !IsPageListName(entryName))
        return false;
    const std::string line = entryName + "\r\n";
    if (!m_file.Write(line.data(), line.size())) {
        m_failed = true;
        return false;
    }
    ++m_count;
    return true;
}

bool CPageListWriter::Commit() {
    if (!m_open || m_failed) {
        m_file.Discard();
        return false;
    }
    m_open = false;
    return m_file.Commit();
}

bool WritePageList(const std::string& path, const std::vector<std::string>& entryNames) {
    CPageListWriter writer(path);
    if (!writer.Open())
        return false;
    for (const std::string& name : entryNames) {
        if (!writer.AddPage(name))
            return false;
    }
    return writer.Commit();
}

std::optional<PageListContents> ReadPageList(const std::string& path) {
    const std::optional<std::string> text = platform::ReadTextFile(path);
    if (!text)
        return std::nullopt;
    PageListContents list;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        TrimRightChars(line, ' ');
        // TrimRightChars keeps a first character, so a line of one blank or CR is still empty.
        if (line.empty() || line == " " || line == "\r")
            continue;
        if (IsPageListName(line))
            list.names.push_back(std::move(line));
        else
            ++list.refusedLines;
    }
    return list;
}

std::vector<std::string> PageListPaths(const std::string& folder, const PageListContents& list) {
    std::vector<std::string> paths;
    paths.reserve(list.names.size());
    for (const std::string& name : list.names)
        paths.push_back(PathInFolder(folder, name));
    return paths;
}
