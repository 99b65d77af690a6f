/*
 * Runs the album settings dialog over one AlbumSettingsDialogData record: the fields are copied
 * in, the dialog runs modally, and only on acceptance are the editable choices written back. When
 * the parent is the main frame, its default settings and original cover theme are given too. When
 * an application exists, skin images, the music folder and cover-page editing are wired through
 * it.
 */
#include "zelapp/MainFrameAlbumSettings.h"

#include "albumview/AlbumSettingsDlg.h"
#include "platform/SoundPlayer.h"
#include "zelapp/MainFrameAlbum.h"
#include "zelapp/ZELApp.h"

bool RunAlbumSettingsDialog(QWidget* frame, zel::AlbumSettingsDialogData& data) {
    CAlbumSettingsDlg dialog(frame);
    dialog.m_nMode = data.mode;
    dialog.m_szCaption = data.title;
    dialog.m_szCover = data.coverTheme;
    dialog.m_szInside = data.insideTheme;
    dialog.m_szMusic = data.musicPath;
    dialog.m_szFlipSound = data.flipSound;
    dialog.m_nSeconds = data.autoplayIndex;
    dialog.m_nEffect = data.flipEffect;
    dialog.m_nSpeed = data.flipSpeed;
    dialog.m_bBackdrop = data.backdrop;
    dialog.m_crBackdrop = data.backdropColor;
    dialog.m_szCoverPageFile = data.coverPageFile;
    dialog.m_pOwner = data.windowToShowAgain;
    // If frame is not a main frame, the dialog keeps its own defaults and the cover-page editor
    // does nothing.
    auto* mainFrame = dynamic_cast<zel::CMainFrame*>(frame);
    if (mainFrame) {
        dialog.m_Defaults = mainFrame->m_DefaultSettings;
        // The defaults' music entry is turned into a path with MakeMusicPath before the dialog
        // sees it.
        dialog.m_Defaults.music = zel::MakeMusicPath(dialog.m_Defaults.music);
        dialog.m_szOrgCover = mainFrame->m_OrgSettings.coverTheme;
    }
    dialog.m_musicSource = MakeFileListSource();
    zel::CZELApp* app = zel::TheApp();
    if (app) {
        dialog.m_szMusicFolder = app->m_szMusicDir;
        dialog.loadSkinImage = [app](const std::string& entry) {
            return app->m_SkinArchive.LoadSkinImage(entry);
        };
        dialog.editCoverPage = [app, mainFrame](const std::string& pageFile, const std::string& theme) {
            const std::string background = app->ExtractSkinImage("coverpg\\" + theme + ".jpg");
            if (mainFrame)
                EditPageInImageEditor(*mainFrame, pageFile, {}, background);
        };
    }
    // Being static, one player lives across dialog runs and is reached from the lambda without a
    // capture.
    static platform::SoundPlayer tester;
    dialog.playSound = [app](const std::string& name) {
        if (app)
            tester.Play(app->ExtractSkinImage("bksound\\" + name + ".wav"));
    };
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Mode, title, cover page file and owner window are only read by the dialog and are never
    // copied back.
    data.coverTheme = dialog.m_szCover;
    data.insideTheme = dialog.m_szInside;
    data.musicPath = dialog.m_szMusic;
    data.flipSound = dialog.m_szFlipSound;
    data.autoplayIndex = dialog.m_nSeconds;
    data.flipEffect = dialog.m_nEffect;
    data.flipSpeed = dialog.m_nSpeed;
    data.backdrop = dialog.m_bBackdrop;
    data.backdropColor = dialog.m_crBackdrop;
    return true;
}

