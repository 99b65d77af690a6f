#pragma once
// COrgView: the organizer, ZELapp's first section and its hub. It owns every control of the
// organizer: the folder tree on the left, the file list of the open folder on the right, the
// splitter bar between them, the description panel and the preview boxes under the list, the
// skin buttons and the organizer's music. The frame is frameless, so the view paints the skin
// and lets the user move and resize the window by dragging inside it.
//
// Commands (the skin buttons' ids, the view menu's) all pass through OnCommand; parts of the
// organizer built elsewhere attach theirs with SetCommandHandler. User messages arrive as
// platform::CUserMessageEvent; SetMessageHandler adds handlers for more of them. Messages name
// folders by path, never by a tree or list item that the next fill frees: UM_OPEN_FOLDER is sent
// with a `const char*` path in lParam (the category in wParam); UM_GOTO_FOLDER is posted with
// a `new std::string` path in lParam, which the view deletes.

#include "albumview/BookDrag.h"
#include "core/ui/SectionView.h"
#include "organizer/FolderWatch.h"
#include "organizer/OrgButtons.h"
#include "organizer/OrganizerHost.h"
#include "platform/Messages.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDescriptionWnd;
class CPagePreviewDlg;
class CDirTree;
class CDrawObj;
class CLatestOnWorker;
class CFileList;
class CImageButton;
class COrgSplitterBar;
class QTimer;
struct PreviewPictures;

// Command ids of the skin buttons and the view menu.
enum OrgCommand : int {
    kCmdAlbumView = 1830,
    kCmdRotate = 1831,
    kCmdEditPhoto = 1832,
    kCmdSearch = 1833,
    kCmdCreate = 1834,
    kCmdOptions = 1835,
    kCmdMinimize = 1836,
    kCmdExit = 1837,
    kCmdNewFolder = 1838,
    kCmdDeleteFolder = 1839,
    kCmdItemUp = 1840,
    kCmdItemDown = 1841,
    kCmdViewMenu = 1842,
    kCmdRefresh = 1843,
    kCmdToggleSize = 1844,
    kCmdFileIcons = 32801,  // .. 32804 the four view modes
    kCmdNormalPreview = 32819,  // .. 32821 the three preview modes
};

class COrgView : public QWidget, public zel::ISectionView {
public:
    // The view makes its skin buttons and the cover panel at once. The tree, list and
    // description (the tree filled, the first run's sample album opened) and the timers follow
    // once the cover has been painted, so that the user sees the window without waiting for
    // them; without a cover panel they are made at once.
    COrgView(IOrganizerHost& host, QWidget* frame);
    ~COrgView() override;

    // ISectionView
    void StopMusic() override;

    void OnCommand(int command);
    using CommandHandler = std::function<void()>;
    void SetCommandHandler(int command, CommandHandler handler);
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(unsigned message, MessageHandler handler);

    // The photos of the open folder in Index order (no folders, music or video) become the
    // frame's page list.
    void BuildPageList();
    // The one selected row's photo (a JPEG or TIFF file of a photo folder); empty otherwise.
    std::string GetSelectedPhoto() const;
    bool StartMusic(const std::string& path);
    void SetPreviewMode(int mode);
    // The finish of the start-up once the user has opened the cover: the command buttons,
    // the music and the notices.
    void ShowStartupNotices();

    // Whether the tree, list and description exist; anything that reaches them through the
    // view's commands or messages makes them first.
    bool IsBuilt() const { return m_buildDone; }
    // Runs `step` once the tree, list and description exist (at once when they do).
    void WhenBuilt(std::function<void()> step);

    CDirTree* Tree() const { return m_tree; }
    CFileList* List() const { return m_list; }
    CDescriptionWnd* DescriptionPanel() const { return m_description; }
    CImageButton* Button(int slot) const { return m_buttons[static_cast<size_t>(slot)]; }
    int SplitterPos() const { return m_nSplitterPos; }
    int PreviewMode() const { return m_nPreviewMode; }
    const std::string& PreviewPhoto() const { return m_szPreviewPhoto; }
    const std::string& OpenFolder() const { return m_lastOpened; }
    const RECT& PhotoBox() const { return m_rcPhotoBox; }
    const RECT& PageBox() const { return m_rcPageBox; }
    bool HasPhotoObject() const { return m_pPhotoObj != nullptr; }
    bool HasPageFileObject() const { return m_pPageFileObj != nullptr; }
    bool HasPageBackObject() const { return m_pPageBackObj != nullptr; }
    // The photo the preview box shows; empty while none is shown.
    std::string PhotoObjectPath() const;
    // The selected photo's preview is still being made on its worker.
    bool PreviewPending() const;
    // The cover panel that lies over the organizer until the user opens it; null without one.
    CPagePreviewDlg* PagePreview() const { return m_pagePreview; }
    // Runs every 2 seconds: the hand-over of files from the file manager.
    void SetShellPoll(std::function<void()> poll) { m_shellPoll = std::move(poll); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LRESULT OnUserMessage(unsigned message, WPARAM wParam, LPARAM lParam);
    void OnInitialUpdate();
    void ShowCover();
    // Makes the tree, list and description behind the cover; once. After the first paint the
    // steps run one an event-loop turn (BuildNextStep); a command or message that reaches the
    // controls before runs what is left at once.
    void BuildOrganizer();
    void BuildNextStep();
    bool RunBuildStep();  // false once built, or while a step runs
    bool RunBuildStep(int which);
    void MakeControls();
    // The tree's picture of the open folder follows the files its list shows.
    void FollowListedFiles();
    void ShowControls();
    // The first run opens the sample album; later runs take the last run's view modes.
    void OpenAsLastLeft();
    void BuildAfterThisPaint();
    void StartTimers();
    void CreateOrgButtons(std::vector<OrgButtonPictures> pictures);
    void RelayoutControls();
    void OnSplitterMoved(int x);
    void OnRelayout();
    void OnViewMenu();
    void OnAlbumView();
    void OnRefresh();
    void OnOpenFolder(const std::string& path, int category);
    // The folders the list shows as rows.
    std::vector<std::string> ListedFolders() const;
    // Whether the path is the Photo Protector's folder or lies in it while it is locked.
    bool IsInsideLockedProtector(const std::string& path) const;
    void OnToggleSize();
    void OnExit();
    void OnEditDescription();
    void OnGotoFolder(const std::string& path);
    void InvalidateFolderCaption();
    bool PagePreviewShown() const;

    // Preview boxes.
    void OnRefreshPreview();
    void BuildPreview();
    void ShowPreview(PreviewPictures made);
    void ClearPreviewObjects();
    void SetDescriptionText(const std::string& description, const std::string& fileText);
    void UpdatePreviewHover(QPoint point);
    void DrawPreviewLabels(QPainter& painter);
    // How wide the Folder-Album label above the tree is in the language's words; 0 until the
    // organizer is built (the fonts load on a worker until then).
    int FolderAlbumLabelWidth() const;
    void DrawPreviewBoxes(QPainter& painter);
    void EditPageInImageEditor(QPoint point);
    RECT ListRect() const;
    RECT TreeRect() const;

    // Start-up, timers and shut-down.
    void OnRecheckFiles();
    void OnRestartMusic();
    void SaveState();

    // The watch over the working folders and the open folder.
    std::vector<std::string> WorkingFolders() const;
    void StartFolderWatch();
    void WatchShownFolders();
    void OnFoldersGone(const std::vector<std::string>& gone);
    // Another program put a file into the open folder or took one out: the list follows.
    void OnOpenFolderChanged();
    // A working folder that came back, or lost its guard file, is guarded again.
    void RenewFolderGuards();
    void RemakeWorkingFolders(const std::vector<std::string>& folders);

    // Window dragging.
    void StartWindowDrag(int mode, QPoint globalPoint);
    void EndWindowDrag(QPoint globalPoint);
    RECT ClientOnScreen() const;

    IOrganizerHost& m_host;
    CDirTree* m_tree = nullptr;
    CFileList* m_list = nullptr;
    COrgSplitterBar* m_splitter = nullptr;
    CDescriptionWnd* m_description = nullptr;
    CPagePreviewDlg* m_pagePreview = nullptr;
    std::array<CImageButton*, 20> m_buttons{};
    std::array<QPoint, 20> m_buttonFilePlaces{};
    std::map<int, CommandHandler> m_commands;
    std::map<unsigned, MessageHandler> m_messages;
    std::function<void()> m_shellPoll;

    int m_nSplitterPos = 200;
    int m_nPreviewMode = 0;
    std::string m_lastOpened;
    int m_lastOpenedCategory = 0;
    bool m_built = false;  // the controls exist (made in the build's first step)
    bool m_buildDone = false;
    bool m_buildAsked = false;
    bool m_inBuildStep = false;
    int m_buildStep = 0;
    std::vector<std::function<void()>> m_whenBuilt;
    bool m_startupDone = false;
    bool m_stateSaved = false;

    // Preview state.
    std::string m_szPreviewPhoto;
    std::unique_ptr<CDrawObj> m_pPhotoObj;
    std::unique_ptr<CDrawObj> m_pPageFileObj;
    std::unique_ptr<CDrawObj> m_pPageBackObj;
    std::unique_ptr<CLatestOnWorker> m_previewMaker;  // made with the first preview
    RECT m_rcPhotoBox{};
    RECT m_rcPageBox{};
    bool m_bPageFileShown = false;
    time_t m_PageFileTime = 0;
    int64_t m_nPageFileSize = 0;
    bool m_bHoverPhoto = false;
    bool m_bHoverPage = false;
    std::string m_strFileText;
    QImage m_pInsideStrip;  // the organizer's inside-page strip, loaded on the first paint

    // Music.
    struct Music;
    std::unique_ptr<Music> m_pMusic;

    QTimer* m_pollTimer = nullptr;     // 2 s: the shell hand-over
    QTimer* m_recheckTimer = nullptr;  // 5 s: the shown files changed on disk
    std::unique_ptr<CFolderWatch> m_folderWatch;
    std::unique_ptr<CFolderChanges> m_openFolderChanges;

    // A drag of the window the organizer runs itself (zones as OrgDragZoneAt numbers them).
    CBookDrag m_drag{*this};
    QPoint m_ptPress;
    bool m_pressed = false;
};
