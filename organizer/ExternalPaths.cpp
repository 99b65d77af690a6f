/*
 * Checks and converts paths that come from outside the program. ParseUriList and SplitHandOverList
 * cut their input into paths and give each to ExternalPaths::Add, which runs CheckExternalPath and
 * files the path as accepted or refused. URI lines that are not local file URIs, or that have
 * broken escapes, are refused directly with their reason. MakeUriList works the other way,
 * percent-escaping every byte outside a small set, and RefusedPathsText turns the refusals into
 * one message.
 */
#include "organizer/ExternalPaths.h"

#include <algorithm>
#include <cctype>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "organizer/FileItem.h"
#include "organizer/OrganizerStrings.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes to bytes; a broken escape leaves the text unusable.
bool DecodePercent(const QByteArray& text, std::string& bytes) {
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(text[i]);
            continue;
        }
        // An escape needs two more characters: "a%4" has size 3, and at i 1 the test 3 >= 3
        // refuses it. "%41" passes and gives the byte 4 × 16 + 1 = 65.
        if (i + 2 >= text.size()) return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        // "%00" gives a NUL byte, which CheckExternalPath then refuses as NotNormalised.
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool IsUnreserved(unsigned char c) {
    // The '/' is kept so separators stay readable. Space, '%' and every byte from 128 up are
    // escaped.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

std::string RefusalText(PathRefusal why) {
    switch (why) {
    case PathRefusal::Empty: return LoadResString(zel::IDS_REFUSED_EMPTY);
    case PathRefusal::NotAbsolute: return LoadResString(zel::IDS_REFUSED_NOT_ABSOLUTE);
    case PathRefusal::NotNormalised: return LoadResString(zel::IDS_REFUSED_NOT_NORMALISED);
    case PathRefusal::DotName: return LoadResString(zel::IDS_REFUSED_DOT_NAME);
    case PathRefusal::TooLong: return LoadResString(zel::IDS_REFUSED_TOO_LONG);
    case PathRefusal::NotLocal: return LoadResString(zel::IDS_REFUSED_NOT_LOCAL);
    case PathRefusal::None: break;
    }
    return "";
}

}  // namespace

PathRefusal CheckExternalPath(const std::string& path) {
    // Emptiness is tested before front() is read, which an empty string would not allow.
    if (path.empty()) return PathRefusal::Empty;
    if (path.front() != '/') return PathRefusal::NotAbsolute;
    if (path.find('\0') != std::string::npos) return PathRefusal::NotNormalised;
    if (path.size() > kMaxItemPath) return PathRefusal::TooLong;
    // "/" alone has no name at all and is refused as DotName.
    if (path == "/") return PathRefusal::DotName;
    // Each component between separators must be a real name.
    size_t start = 1;
    // "/a//b" gives the parts "a" and "" and is refused. "/a/" ends on an empty part after the
    // last separator. "/a/.." is a DotName and "/a/../b" is NotNormalised. The loop ends when
    // start passes the size, after the last part.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        const bool last = end == path.size();
        // Doubled separators, and a separator at the end, are not the path's one spelling.
        if (part.empty()) return PathRefusal::NotNormalised;
        if (part == "." || part == "..") return last ? PathRefusal::DotName : PathRefusal::NotNormalised;
        start = end + 1;
    }
    return PathRefusal::None;
}

void ExternalPaths::Add(const std::string& path) {
    const PathRefusal why = CheckExternalPath(path);
    if (why == PathRefusal::None)
        accepted.push_back(path);
    else
        Refuse(path, why);
}

void ExternalPaths::Refuse(const std::string& path, PathRefusal why) {
    refused.push_back(path);
    // Only the first reason is kept; later refusals add just their path.
    if (firstRefusal == PathRefusal::None) firstRefusal = why;
}

ExternalPaths ParseUriList(const QByteArray& uriList) {
    ExternalPaths paths;
    // Lines are split at LF and a trailing CR is dropped, so CRLF and bare LF lists both work.
    for (QByteArray line : uriList.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QByteArray lower = line.left(7).toLower();
        if (lower != "file://") {
            paths.Refuse(line.toStdString(), PathRefusal::NotLocal);
            continue;
        }
        QByteArray rest = line.mid(7);
        if (rest.toLower().startsWith("localhost/")) rest = rest.mid(9);
        if (!rest.startsWith('/')) {
            paths.Refuse(line.toStdString(), PathRefusal::NotLocal);
            continue;
        }
        std::string path;
        // The refused entry is the raw line, since its decoding failed.
        if (!DecodePercent(rest, path)) {
            paths.Refuse(line.toStdString(), PathRefusal::NotNormalised);
            continue;
        }
        paths.Add(path);
    }
    return paths;
}

QByteArray MakeUriList(const std::vector<std::string>& paths) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray list;
    for (const std::string& path : paths) {
        list += "file://";
        for (const char c : path) {
            const auto byte = static_cast<unsigned char>(c);
            if (IsUnreserved(byte)) {
                list += c;
            } else {
                list += '%';
                list += kHex[byte >> 4];
                list += kHex[byte & 15];
            }
        }
        list += "\r\n";
    }
    return list;
}

// "/a/b/|/c|" gives "/a/b" and "/c", and the empty piece after the last "|" is dropped. "/a//"
// keeps its separators, so CheckExternalPath refuses it, and "/" is too short to lose its
// separator.
ExternalPaths SplitHandOverList(const std::string& list) {
    ExternalPaths paths;
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find('|', start), list.size());
        std::string path = list.substr(start, end - start);
        // The file manager's action marks a folder with one separator at its end.
        if (path.size() > 2 && path.back() == '/' && path[path.size() - 2] != '/')
            path.pop_back();
        if (!path.empty())
            paths.Add(path);
        start = end + 1;
    }
    return paths;
}

std::string RefusedPathsText(const ExternalPaths& paths) {
    if (paths.refused.empty()) return {};
    zel::RegisterOrganizerStrings();
    std::string text = FillPlaceholders(LoadResString(zel::IDS_ITEMS_NOT_TAKEN), {RefusalText(paths.firstRefusal)}) + "\n";
    // At most five refused paths are listed; with eight refused, five are shown and the remaining
    // count, 3, goes into the closing text.
    const size_t shown = std::min<size_t>(paths.refused.size(), 5);
    for (size_t i = 0; i < shown; ++i) text += "\n" + paths.refused[i];
    if (paths.refused.size() > shown)
        text += "\n" + FillPlaceholders(LoadResString(zel::IDS_AND_MORE), {std::to_string(paths.refused.size() - shown)});
    return text;
}
