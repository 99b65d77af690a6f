/*
 * Checks a selection for the hand-over, keeps its paths in the menu object, and on a command
 * appends them as one text to a value of the shared store. Calls go Initialize, then
 * QueryContextMenu, then InvokeCommand. The write empties the kept paths, so a second command
 * writes nothing. Initialize and InvokeCommand each set m_refusal afresh, which Refusal() answers.
 * The object counts itself in s_objects and deletes itself when its last reference is released.
 */
#include "shellext/ZELctrlMenu.h"

#include <sys/stat.h>

#include "core/files/FileManagerActions.h"
#include "core/files/LogFile.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/HiddenFiles.h"
#include "platform/Registry.h"

namespace zelctrl {
namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Trailing slashes are stripped, keeping a lone /, because lstat on a path ending in / follows the
// link.
bool IsLink(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Uses lstat, not stat, so a link that leads nowhere still exists here and is refused as a link
// rather than as a missing path.
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::atomic<long> CZELctrlMenu::s_objects{0};
std::atomic<long> CZELctrlMenu::s_locks{0};

HandOverRefusal SelectionRefusal(const std::vector<std::string>& selection) {
    using Kind = HandOverRefusal::Kind;
    HandOverRefusal links{Kind::Links, {}};
    // A separator or a bad path ends the check at once, naming that one path. Links are gathered
    // instead, so /a, /l1, /l2 with two links is refused naming both.
    for (const std::string& path : selection) {
        // "|" separates the paths of a hand-over; a name holding it would be read as two.
        if (path.find('|') != std::string::npos)
            return {Kind::NameHoldsSeparator, {path}};
        if (path.empty() || path.front() != '/' || !Exists(path))
            return {Kind::NotAFullPath, {path}};
        if (IsLink(path)) links.paths.push_back(path);
    }
    // A copied link would still lead outside the Folder-Album (or nowhere, once the album is
    // backed up or sent): the user picks what it leads to instead.
    if (!links.paths.empty())
        return links;
    return {};
}

std::string HandOverText(const std::vector<std::string>& selection) {
    std::string text;
    for (const std::string& path : selection) {
        text += path;
        // For example, /p/album and /p/x.jpg give /p/album/|/p/x.jpg|.
        if (IsFolder(path) && path.back() != '/')
            text += '/';
        text += '|';
    }
    return text;
}

CZELctrlMenu::CZELctrlMenu() { ++s_objects; }
CZELctrlMenu::~CZELctrlMenu() { --s_objects; }

unsigned long CZELctrlMenu::AddRef() { return ++m_refs; }

unsigned long CZELctrlMenu::Release() {
    const unsigned long left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CZELctrlMenu::Initialize(const std::vector<std::string>& selection) {
    m_refusal = SelectionRefusal(selection);
    if (m_refusal.kind != HandOverRefusal::Kind::None || selection.empty())
        return E_FAIL;
    m_paths.insert(m_paths.end(), selection.begin(), selection.end());
    return S_OK;
}

HRESULT CZELctrlMenu::QueryContextMenu(unsigned flags) {
    // Offered for flags whose low four bits are clear, or for CMF_EXPLORE without CMF_VERBSONLY;
    // flags 0x6 are not offered.
    const bool plainMenu = (flags & 0xF) == 0;
    const bool explorerMenu = (flags & CMF_EXPLORE) && !(flags & CMF_VERBSONLY);
    if (!(plainMenu || explorerMenu) || m_paths.empty())
        return 0;
    // Only the first selected item decides: a hidden one is not offered.
    const std::string& first = m_paths.front();
    if (!Exists(first) || platform::IsHiddenPath(first))
        return 0;
    return 3;
}

HRESULT CZELctrlMenu::InvokeCommand(unsigned offset) {
    // Cleared first, so Refusal() speaks of this call only.
    m_refusal = {};
    if (offset >= kHandOverValues.size() || m_paths.empty())
        return S_OK;
    return WriteSelectionToRegistry(kHandOverValues[offset]) ? S_OK : E_FAIL;
}

bool CZELctrlMenu::WriteSelectionToRegistry(const char* valueName) {
    const std::string text = HandOverText(m_paths);
    // Emptied before the write, so the paths are handed over at most once, even when the write
    // fails.
    m_paths.clear();
    const platform::RegStatus status = platform::Registry::User().ModifyValue(
        kSharedKeyRoot, kSharedKeyPath, valueName,
        [&text](const std::optional<platform::RegValue>& old) {
            // Appends to what is already there: /a| already stored plus /b| gives /a|/b|.
            return platform::RegValue::String((old ? old->AsString() : std::string()) + text);
        },
        platform::KeyDisposition::CreateWithParents);
    if (status == platform::RegStatus::Ok)
        return true;
    m_refusal = {HandOverRefusal::Kind::StoreNotWritten, {}};
    AppendLogLine("Can't write the hand-over value %s", valueName);
    return false;
}

}  // namespace zelctrl
