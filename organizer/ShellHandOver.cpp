/*
 * Takes the path lists and the command line that other programs leave in the shared registry key,
 * checks them, and hands the accepted files to the view's copy action for the matching working
 * folder. PollShellCommands drives each step. Take reads one value, deletes it and drops it when
 * it is too long. AcceptedPaths splits the value and warns about refused entries.
 * CheckDropCategory or AllEncryptedFiles then decide whether the copy runs. The m_polling flag
 * stops a nested poll, and refresh runs once at the end, and only after a copy into a folder the
 * view shows.
 */
#include "organizer/ShellHandOver.h"

#include <QString>
#include <filesystem>

#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/MediaTypes.h"
#include "organizer/ExternalPaths.h"
#include "organizer/OrganizerStrings.h"
#include "platform/CaseFold.h"
#include "platform/HiddenFiles.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace {

// A .dat file counts only when its name without the extension is "qiv_set": for "qiv_set.dat" the
// extension ".dat" is 4 of the name's 11 characters, which leaves "qiv_set".
bool IsEncryptedOrSettings(const std::string& path) {
    const std::string extension = GetFileExtension(path);
    if (platform::EqualsNoCase(extension, ".ejp")) return true;
    const std::string name = GetFileName(path);
    return platform::EqualsNoCase(extension, ".dat") &&
           platform::EqualsNoCase(name.substr(0, name.size() - extension.size()), "qiv_set");
}

// Never enters a linked folder: the copy skips links.
bool EntriesAllEncrypted(const std::vector<std::string>& paths, bool inside) {
    // An empty list, or one whose paths are all missing or hidden, answers true.
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status link = fs::symlink_status(path, ec);
        // A path whose status cannot be read is skipped, like a missing one, and does not make the
        // answer false.
        if (ec || !fs::exists(link)) continue;
        const bool isLink = fs::is_symlink(link);
        // is_directory follows links, so a linked folder named in the list itself is searched;
        // only links met inside a folder are skipped.
        if (fs::is_directory(path, ec)) {
            if (inside && isLink) continue;
            std::vector<std::string> entries;
            // A listing error ends the listing quietly; the entries read before it are still
            // tested.
            for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
                entries.push_back(it->path().string());
            if (!EntriesAllEncrypted(entries, true)) return false;
            continue;
        }
        // Hidden files are passed over whatever their extension.
        if (platform::IsHiddenPath(path)) continue;
        if (!IsEncryptedOrSettings(path)) return false;
    }
    return true;
}

}  // namespace

CShellHandOver::CShellHandOver(HandOverActions actions) : m_actions(std::move(actions)) {
    zel::RegisterOrganizerStrings();
    // Without a take action of its own, the poll reads the real registry key.
    if (!m_actions.take) m_actions.take = TakeControlValue;
}

std::optional<std::string> CShellHandOver::TakeControlValue(const std::string& name) {
    const std::optional<platform::RegValue> value = platform::Registry::User().TakeValue(
        platform::RootKey::LocalMachine, kSharedKeyPath, name);
    if (!value) return std::nullopt;
    std::string text = value->AsString();
    // An empty value counts as none, so the poll skips it.
    if (text.empty()) return std::nullopt;
    return text;
}

bool CShellHandOver::AllEncryptedFiles(const std::vector<std::string>& paths) {
    return EntriesAllEncrypted(paths, false);
}

std::optional<std::string> CShellHandOver::Take(const std::string& name) {
    std::optional<std::string> text = m_actions.take(name);
    // The value has already been deleted by take, so dropping it here also clears it from the key.
    if (text && text->size() > kMaxValueBytes) {
        AppendLogLine("Hand-over value %s of %d bytes dropped", name.c_str(),
                      static_cast<int>(text->size()));
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::string>> CShellHandOver::AcceptedPaths(const std::string& list) {
    const ExternalPaths paths = SplitHandOverList(list);
    // Refused paths are warned about even when others are accepted and copied.
    if (!paths.refused.empty()) m_actions.warn(RefusedPathsText(paths));
    if (paths.accepted.empty()) return std::nullopt;
    return paths.accepted;
}

void CShellHandOver::PollShellCommands() {
    // A tick that fires inside a copy's or a warning's modal loop returns here, and the outer
    // poll's flag stays set until it ends.
    if (m_polling) return;
    m_polling = true;
    bool changed = false;

    if (const auto list = Take("cpline")) {
        if (const auto paths = AcceptedPaths(*list)) {
            if (CheckDropCategory(*paths, kCategoryOrganizerPhotos)) {
                m_actions.copy(*paths, m_actions.organizerDir);
                changed = true;
            } else {
                m_actions.warn(LoadResString(57785));
            }
        }
    }
    if (const auto list = Take("encline")) {
        if (const auto paths = AcceptedPaths(*list)) {
            // Before login, only enciphered files are copied into the protector folder.
            if (!m_actions.loggedIn()) {
                // Enciphered files wait there until the next login deciphers the folder; the
                // locked folder shows nothing, so nothing needs refreshing.
                if (AllEncryptedFiles(*paths))
                    m_actions.copy(*paths, m_actions.protectorDir);
                else
                    m_actions.warn(LoadResString(57722));
            } else if (CheckDropCategory(*paths, kCategoryProtectorPhotos)) {
                m_actions.copy(*paths, m_actions.protectorDir);
                changed = true;
            } else if (AllEncryptedFiles(*paths)) {
                m_actions.ejpDropHint();
            } else {
                m_actions.warn(LoadResString(57785));
            }
        }
    }
    if (const auto list = Take("musicline")) {
        if (const auto paths = AcceptedPaths(*list)) {
            if (CheckDropCategory(*paths, kCategoryMusic)) {
                m_actions.copy(*paths, m_actions.musicDir);
                changed = true;
            } else {
                m_actions.warn(LoadResString(57786));
            }
        }
    }
    if (const auto command = Take("cmdline")) {
        m_actions.showWindow();
        // The command is trimmed and compared without case, so " Uninstall\n" also shows the
        // warning.
        if (QString::fromStdString(*command).trimmed().compare("uninstall", Qt::CaseInsensitive) == 0)
            m_actions.warn(LoadResString(57776));
    }
    // A single refresh covers all three copies of one poll.
    if (changed) m_actions.refresh();
    m_polling = false;
}
