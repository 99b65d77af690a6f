#include "zelapp/MainFrame.h"
#include "zelapp/MainFrameSearch.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/ThemeTables.h"
#include "core/image/DibPainters.h"
#include "core/ui/QtRect.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "albumview/BookFrameGeometry.h"
#include "albumview/BookFrameSkin.h"
#include "albumview/ZELView.h"
#include "zelapp/MainFrameAlbum.h"
#include "zelapp/MainFrameAlbumSettings.h"

namespace zel {
namespace {

constexpr int kLargeScreenWidth = 1024;

// The organizer's pane until the organizer view is part of the program: it covers the frame's
// client area so the skin shows through, and follows the frame's size.
class CEmptyOrganizerPane : public QWidget {
public:
    explicit CEmptyOrganizerPane(CMainFrame* frame) : QWidget(frame), m_frame(*frame) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Enter shows the first album of the Photo Organizer folder, as the organizer's Album View
    // button does for the folder on show.
    void keyPressEvent(QKeyEvent* event) override {
        CZELApp* app = TheApp();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && app) {
            const std::string album = FirstAlbumBelow(app->m_szOrganizerDir);
            if (!album.empty())
                OpenFolderAsAlbum(m_frame, album);
            return;
        }
        QWidget::keyPressEvent(event);
    }

    bool event(QEvent* event) override {
        if (event->type() == platform::CUserMessageEvent::EventType()) {
            auto* message = static_cast<platform::CUserMessageEvent*>(event);
            if (message->Message() == UM_RELAYOUT && parentWidget())
                setGeometry(parentWidget()->rect());
            return true;
        }
        return QWidget::event(event);
    }

private:
    CMainFrame& m_frame;
};

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : kLargeScreenWidth;
}

}  // namespace

std::string GetFlipIniPath(int effect, int speed, int direction) {
    CZELApp* app = TheApp();
    if (!app)
        return {};
    return app->ExtractSkinImage("flip\\qiv" + std::to_string(effect) + std::to_string(speed) +
                                 std::to_string(direction) + ".ini");
}

namespace {

// The frame's skin at `width`, from the program's skin archive (undecorated without one).
// Safe on any thread: the archive reads under its own lock and the drawing is on images only.
FrameSkin ComposeSkinFor(CZELApp* app, int width) {
    PackedDib body, header;
    if (app) {
        body = app->LoadSkinDib(kFrameBodyEntry);
        header = app->LoadSkinDib(kFrameHeaderEntry);
    }
    return ComposeFrameSkin(width, body, header);
}

}  // namespace

bool DisplayChangeNeedsRestart(bool largeScreenAtStart, int newScreenWidth) {
    return largeScreenAtStart != (newScreenWidth >= kLargeScreenWidth);
}

CMainFrame::CMainFrame(ViewFactory organizerView, ViewFactory albumView)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_albumViewFactory(std::move(albumView)) {
    m_bLargeScreen = ScreenWidth() >= kLargeScreenWidth;
    setWindowTitle(QString::fromStdString(LoadResString(128)));
    // Before the views: the organizer's cover and pages are drawn from these settings.
    LoadFrameSettings();
    // The skin is composed on a worker while the views are built; OnCreate takes it from there.
    PrepareFrameSkin(StartWidth());
    m_pOrgView = organizerView ? organizerView(*this) : nullptr;
    if (!m_pOrgView)
        m_pOrgView = new CEmptyOrganizerPane(this);
    m_pOrgView->setGeometry(rect());
    m_bookStage.SetBook(m_pOrgView);
    InstallSearchHandler(*this);
    SetAlbumSettingsDialog(RunAlbumSettingsDialog);
    OnCreate();
    InstallCreateHandlers();
}

CMainFrame::~CMainFrame() {
    DestroyWindow();
}

void CMainFrame::OnCreate() {
    RECT rect = m_rcWindow;
    UpdateFrameRegion(1, rect);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(0, 0), size());
        centred.moveCenter(screen->availableGeometry().center());
        m_rcWindow = m_bookStage.WithinAvailableArea(ToRECT(centred));
        move(m_rcWindow.left, m_rcWindow.top);
    }
    WatchScreen();
}

void CMainFrame::WatchScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    connect(screen, &QScreen::geometryChanged, this,
            [this](const QRect& geometry) { OnDisplayChange(geometry.width()); });
}

int CMainFrame::StartWidth() {
    const RECT opening{0, 0, kDefaultWidth, kDefaultHeight};
    return ApplyFrameSizeRule(opening, opening).Width();
}

void CMainFrame::PrepareFrameSkin(int width) {
    CZELApp* app = TheApp();
    m_preparedSkinWidth = width;
    // The program may have begun it before the window: it is the window's first wait.
    if (app && app->Parts().startFrameSkin)
        m_preparedSkin = app->Parts().startFrameSkin(width);
    if (!m_preparedSkin.valid())
        m_preparedSkin = std::async(std::launch::async, [app, width] { return ComposeSkinFor(app, width); });
}

void CMainFrame::RenderFrameSkin(RECT& rect) {
    FrameSkin skin;
    const bool prepared = m_preparedSkin.valid() && m_preparedSkinWidth == rect.Width();
    if (m_preparedSkin.valid())
        skin = m_preparedSkin.get();
    if (!prepared)
        skin = ComposeSkinFor(TheApp(), rect.Width());
    rect.bottom = rect.top + SkinHeightForWidth(rect.Width());
    m_pSkinDib = std::move(skin.dib);
    m_nSkinLeft = skin.skinLeft;
}

void CMainFrame::UpdateFrameRegion(int form, RECT& rect) {
    if (m_pSkinDib.IsNull() || rect.Width() != m_rcWindow.Width() ||
        rect.Height() != m_rcWindow.Height()) {
        m_pSkinDib.Reset();
        rect = ApplyFrameSizeRule(rect, m_rcWindow);
        RenderFrameSkin(rect);
        rect = m_bookStage.WithinAvailableArea(rect);
        m_bookStage.Place(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
        m_rcWindow = rect;
        update();
    }
    QRegion& kept = form == 1 ? m_hRgnFull : m_hRgnNoHeader;
    kept = FrameRegionFromSkin(m_pSkinDib, form);
    // Without the header the album's buttons stay (in the view's coordinates, the book's own).
    if (form != 1)
        if (const auto* album = dynamic_cast<const CZELView*>(ShownView()))
            kept += album->Toolbar().Outline();
    m_bookStage.Shape(kept);
    m_nRegionForm = form;
    if (QWidget* view = ShownView())
        platform::SendUserMessage(view, UM_RELAYOUT, static_cast<WPARAM>(form), 0);
}

int CMainFrame::SwitchSection(int which) {
    QWidget* show = nullptr;
    QWidget* hide = nullptr;
    if (which == 0) {
        if (m_nSection == 1)
            return 0;
        show = m_pOrgView;
        hide = m_pAlbumView;
        m_nSection = 1;
    } else {
        if (m_nSection == 2 || m_PageList.isEmpty())
            return 0;
        m_WorkingSettings = LoadAlbumFolderSettings(AlbumFolder(), m_DefaultSettings);
        // A grown organizer held within the compositor's area gives the window back at its own
        // size first: the album opens as from the organizer at that size, and grows on its own.
        if (m_bookStage.IsHeld()) {
            const QSize own = m_bookStage.OwnSize();
            RECT rect{m_rcWindow.left, m_rcWindow.top, m_rcWindow.left + own.width(),
                      m_rcWindow.top + own.height()};
            m_bookStage.Resize(false, [&] { UpdateFrameRegion(1, rect); });
        }
        if (!m_pAlbumView) {
            if (!m_albumViewFactory)
                return 0;  // the album view is not part of this program
            m_pAlbumView = m_albumViewFactory(*this);
            if (!m_pAlbumView)
                return 0;
            m_pAlbumView->setGeometry(m_pOrgView ? m_pOrgView->geometry() : rect());
        }
        show = m_pAlbumView;
        hide = m_pOrgView;
        m_nSection = 2;
    }
    m_bookStage.SetBook(show);
    if (hide)
        hide->hide();
    show->show();
    show->setFocus();
    if (m_nSection == 1) {
        platform::SendUserMessage(show, UM_RELAYOUT, 0, 0);
        platform::SendUserMessage(show, UM_RESTART_MUSIC, 0, 0);
        platform::SendUserMessage(show, UM_REFRESH_PREVIEW, 0, 0);
    } else {
        platform::SendUserMessage(show, UM_RELAYOUT, 0, 0);
    }
    return 1;
}

std::string CMainFrame::AlbumFolder() const {
    if (m_PageList.isEmpty())
        return {};
    std::string folder = GetParentFolder(m_PageList.front().toStdString());
    TrimRightChars(folder, '/');
    return folder;
}

void CMainFrame::LoadFrameSettings() {
    const FrameSettingsRecords records = LoadFrameSettingsRecords(platform::ProgramFolder());
    m_DefaultSettings = records.defaults;
    m_WorkingSettings = records.working;
    m_OrgSettings = records.organizer;
}

void CMainFrame::SaveFrameSettings() {
    // A record that cannot be written is skipped without a message, as the settings stay in use.
    SaveFrameSettingsRecords(
        platform::ProgramFolder(),
        FrameSettingsRecords{m_DefaultSettings, m_WorkingSettings, m_OrgSettings});
}

int CMainFrame::GetFlipSoundPath(std::string& path, int which) {
    path.clear();
    const AlbumSettings& record = which == 1 ? m_OrgSettings : m_WorkingSettings;
    if (record.flipSound.empty())
        return 0;
    const std::string entry = "bksound/" + record.flipSound + ".wav";
    std::string candidate =
        platform::ProgramFolder() + CSkinArchive::kScratchFolderName + "/" + entry;
    if (FileAttrKind(candidate) != 0) {
        CZELApp* app = TheApp();
        candidate = app ? app->ExtractSkinImage(entry) : std::string();
        if (candidate.empty() || FileAttrKind(candidate) != 0)
            return 0;
    }
    path = candidate;
    return 1;
}

PackedDib CMainFrame::LoadInsidePageImage() {
    CZELApp* app = TheApp();
    if (!app)
        return {};
    return app->LoadSkinDib("insidepg\\" + m_WorkingSettings.insideTheme + ".bmp");
}

COLORREF CMainFrame::GetInsideThemeColor() const {
    return GetThemeColor(m_WorkingSettings.insideTheme);
}

void CMainFrame::OnDisplayChange(int newScreenWidth) {
    if (!DisplayChangeNeedsRestart(m_bLargeScreen, newScreenWidth))
        return;
    for (QWidget* view : {m_pOrgView, m_pAlbumView}) {
        if (auto* musical = dynamic_cast<ISectionView*>(view))
            musical->StopMusic();
    }
    ZelMessageBox(this, LoadResString(57775), LoadResString(57812), MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::DestroyWindow() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    SaveFrameSettings();
    if (m_pBackdrop)
        m_pBackdrop->close();
}

void CMainFrame::SetMessageHandler(unsigned message, MessageHandler handler) {
    m_handlers[message] = std::move(handler);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() != platform::CUserMessageEvent::EventType())
        return QWidget::event(event);
    auto* message = static_cast<platform::CUserMessageEvent*>(event);
    if (message->Message() == UM_ALBUM_SETTINGS) {
        message->SetResult(ApplyAlbumSettings(message->WParam(), message->LParam()));
    } else if (auto handler = m_handlers.find(message->Message()); handler != m_handlers.end()) {
        message->SetResult(handler->second(message->WParam(), message->LParam()));
    }
    return true;
}

void CMainFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_bookStage.ClipToOutline(painter);
    DrawDibAt(painter, m_pSkinDib, 0, 0);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With the book inside a larger window (the backdrop painted round it, or held within the
    // compositor's area) the window is not the book: the stage keeps the album view at the
    // book's place and size.
    if (m_bookStage.SizesTheWindow())
        return;
    for (QWidget* view : {m_pOrgView, m_pAlbumView}) {
        if (view)
            view->setGeometry(rect());
    }
    // Where the window manager resizes the window itself (a drag on an edge it runs), the size
    // it gave still follows the size rule, once the resize has settled.
    if (event->size() != QSize(m_rcWindow.Width(), m_rcWindow.Height())) {
        QTimer::singleShot(0, this, [this] {
            if (m_bookStage.SizesTheWindow() || size() == QSize(m_rcWindow.Width(), m_rcWindow.Height()))
                return;
            RECT given{x(), y(), x() + width(), y() + height()};
            UpdateFrameRegion(m_nRegionForm, given);
        });
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    DestroyWindow();
    event->accept();
}

}  // namespace zel
