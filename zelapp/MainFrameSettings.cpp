// The main frame's album settings command: the settings dialog over one of the three records,
// and what a confirmed dialog changes.
#include <QString>

#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "platform/Paths.h"
#include "zelapp/MainFrame.h"

namespace zel {
namespace {

// Compares theme names ignoring case through QString, so "Blue" and "blue" count as the same theme
// and trigger no reload.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Copies the stored record into the dialog's fields; the stored music name is turned into a path
// by MakeMusicPath for the dialog to show.
AlbumSettingsDialogData DialogDataFrom(const AlbumSettings& r, int mode) {
    AlbumSettingsDialogData d;
    d.mode = mode;
    d.coverTheme = r.coverTheme;
    d.insideTheme = r.insideTheme;
    d.musicPath = MakeMusicPath(r.music);
    d.flipSound = r.flipSound;
    // The dialog picks autoplay by a zero-based index while the record stores seconds: 5 seconds
    // shows as index 4, and CopyDialogInto adds the 1 back.
    d.autoplayIndex = r.autoplaySeconds - 1;
    d.flipEffect = r.flipEffect;
    d.flipSpeed = r.flipSpeed;
    d.backdrop = r.backdrop;
    d.backdropColor = r.backdropColor;
    return d;
}

// The music is kept relative to the Background Music folder; a file elsewhere is not stored.
std::string RelativeMusicName(const std::string& musicPath) {
    CZELApp* app = TheApp();
    // A running app is needed, and FileAttrKind must answer 0 for the path, the same answer
    // HelpPagePath accepts for its file; anything else stores no music.
    if (!app || FileAttrKind(musicPath) != 0)
        return {};
    // The folder plus a slash must prefix the path, with at least one character after it: with
    // folder "/m", "/m/a.mp3" gives "a.mp3", while "/m/" and "/music/a.mp3" give empty. An empty
    // folder setting always gives empty.
    const std::string folder = app->m_szMusicDir + "/";
    if (app->m_szMusicDir.empty() || musicPath.size() <= folder.size() ||
        musicPath.compare(0, folder.size(), folder) != 0)
        return {};
    return musicPath.substr(folder.size());
}

// Returns whether the cover theme changed.
bool CopyDialogInto(const AlbumSettingsDialogData& d, AlbumSettings& r) {
    // Computed before the record is overwritten, against its old theme, so a change in letter case
    // alone does not count.
    const bool coverChanged = !SameName(d.coverTheme, r.coverTheme);
    // "User Edited Cover" is a choice of the dialog, never a stored theme.
    if (d.coverTheme != LoadResString(57837))
        r.coverTheme = d.coverTheme;
    r.insideTheme = d.insideTheme;
    r.music = RelativeMusicName(d.musicPath);
    r.flipSound = d.flipSound;
    r.autoplaySeconds = d.autoplayIndex + 1;
    r.flipEffect = d.flipEffect;
    r.flipSpeed = d.flipSpeed;
    r.backdrop = d.backdrop;
    r.backdropColor = d.backdropColor;
    return coverChanged;
}

}  // namespace

// wParam picks the record to edit: 0 is the open album's (the defaults when no album folder is
// open), 1 is the program defaults, and 2 is the organizer's, where lParam carries a window
// pointer handed to the dialog. Any other mode returns at once. A confirmed dialog saves the
// edited record and stores it back into the frame member it belongs to.
LRESULT CMainFrame::ApplyAlbumSettings(WPARAM wParam, LPARAM lParam) {
    const int mode = static_cast<int>(wParam);
    const std::string albumFolder = AlbumFolder();
    AlbumSettings record;
    std::string title, coverPageFile;
    QWidget* windowToShowAgain = nullptr;
    switch (mode) {
        case 0:
            // With no open album the defaults are edited, and in mode 0 the result is kept only in
            // m_WorkingSettings, never written to a file.
            record = albumFolder.empty() ? m_DefaultSettings
                                         : LoadAlbumFolderSettings(albumFolder, m_DefaultSettings);
            title = LoadResString(57820);
            if (!albumFolder.empty())
                coverPageFile = albumFolder + "/qiv_cvpg.x9k";
            break;
        case 1:
            record = m_DefaultSettings;
            title = LoadResString(57821);
            break;
        case 2:
            record = m_OrgSettings;
            title = LoadResString(57819);
            coverPageFile = platform::ProgramFolder() + "qiv_cvpg.x9k";
            windowToShowAgain = reinterpret_cast<QWidget*>(lParam);
            break;
        default:
            return 0;
    }
    AlbumSettingsDialogData dialog = DialogDataFrom(record, mode);
    dialog.title = title;
    dialog.coverPageFile = coverPageFile;
    dialog.windowToShowAgain = windowToShowAgain;

    // When m_settingsDialog is empty or the dialog is cancelled, nothing is saved, but the music
    // restart below still runs.
    if (m_settingsDialog && m_settingsDialog(this, dialog)) {
        // Taken before the copy: mode 2 compares against the organizer record, the other modes
        // against the working settings.
        const std::string oldInside =
            mode == 2 ? m_OrgSettings.insideTheme : m_WorkingSettings.insideTheme;
        const bool coverChanged = CopyDialogInto(dialog, record);
        const bool insideChanged = !SameName(record.insideTheme, oldInside);
        if (mode == 0) {
            if (!albumFolder.empty())
                WriteAlbumSettingsFile(albumFolder + "/qiv_set.dat", record);
            m_WorkingSettings = record;
            // The album view reloads only when it is visible and the cover or inside theme name
            // changed; other edits, such as music, send no reload.
            if ((coverChanged || insideChanged) && IsVisibleAlbumView())
                platform::SendUserMessage(m_pAlbumView, UM_RELOAD_PAGE, 0, 0);
        } else if (mode == 1) {
            WriteAlbumSettingsFile(platform::ProgramFolder() + "album_set.dat", record);
            m_DefaultSettings = record;
        } else {
            m_OrgSettings = record;
            WriteAlbumSettingsFile(platform::ProgramFolder() + "org_set.dat", record);
            // Only an inside theme change reloads the organizer view; a cover change in this mode
            // sends nothing.
            if (insideChanged && m_pOrgView)
                platform::SendUserMessage(m_pOrgView, UM_RELOAD_PAGE, 0, 0);
        }
    }
    // The dialog may have played other music: it restarts after Cancel too.
    if (mode == 0 && IsVisibleAlbumView())
        platform::SendUserMessage(m_pAlbumView, UM_RESTART_MUSIC, 0, 0);
    else if (mode == 2 && m_pOrgView)
        platform::SendUserMessage(m_pOrgView, UM_RESTART_MUSIC, 0, 0);
    return 0;
}

}  // namespace zel
