#pragma once
// CQivImagerApp: the image editor program: start-up (settings, the two kept pieces, the main
// frame, the command line), the application's commands and shut-down.

#include <memory>
#include <string>
#include <vector>

#include "core/ui/WindowSurfaceWarmUp.h"
#include "editor/document/EditorSettings.h"
#include "editor/image/Raster.h"

namespace imager {
class CMainFrame;
}

class CQivImagerApp {
public:
    CQivImagerApp();
    ~CQivImagerApp();

    // TRUE to run the event loop. `arguments` is the command line without the program.
    bool InitInstance(const std::vector<std::string>& arguments);
    int ExitInstance(int exitCode);

    // The open dialog starts in the active picture's folder, else the one of the picture
    // opened last, else Pictures: never the program folder, the current folder when ZELapp
    // starts the editor, where the organizer's cover page lies too.
    void OnFileOpen();
    // A picture of that folder was opened: the open dialog starts there from now on.
    void NoteOpened(const std::string& folder);
    // Asks about every document with unsaved changes first; false when the user cancelled.
    bool OnCloseAll();
    void OnAppAbout();
    // Opens the manual in the program folder's help with the desktop's viewer.
    void OnHelpManual();

    // The program folder with its trailing '/'.
    const std::string& ProgramFolder() const { return m_programFolder; }
    EditorSettings& Settings() { return m_settings; }
    bool SaveSettings() { return m_settings.Save(); }

    std::unique_ptr<CRaster> m_paster;
    std::unique_ptr<CRaster> m_backPaster;

    imager::CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    std::string m_programFolder;
    std::string m_lastOpenedFolder;
    EditorSettings m_settings;
    std::unique_ptr<imager::CMainFrame> m_frame;
    std::unique_ptr<CWindowSurfaceWarmUp> m_surfaceWarmUp;  // of m_frame's surface: gone before it
};
