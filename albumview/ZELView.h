#pragma once
// CZELView: the album shown as a book inside the frameless main window. It keeps which page is
// on show (PageSequence), builds that page's objects into the album document from files every
// time the page changes, and draws the page in the skinned layout (PageLayers, PageGeometry)
// through an off-screen image, so a page never flickers while its layers are drawn.
//
// The window's commands, mouse and keys, autoplay and music, and the animated page turn build
// on this class: they move pages with ShowNextPage/ShowPreviousPage, remember the index before
// a turn, set the page-turn flag while a turn draws, and use the page buffer.

#include "albumview/AlbumFrame.h"
#include "albumview/AlbumPageSource.h"
#include "albumview/AlbumToolbar.h"
#include "albumview/AlbumView.h"
#include "albumview/AlbumWindowRules.h"
#include "albumview/BookDrag.h"
#include "albumview/PageSequence.h"
#include "albumview/ZELViewToolHost.h"
#include "core/image/PackedDib.h"
#include "core/ui/SectionView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CZELDoc;
class CPageTurnEngine;
class IMessageSink;

// The view's commands (toolbar buttons, keys) and the two page-turn commands.
enum AlbumCommand : int {
    ID_AUTOPLAY = 1800,
    ID_STOP = 1801,
    ID_FIRST_PAGE = 1802,
    ID_PREVIOUS_PAGE = 1803,
    ID_NEXT_PAGE = 1804,
    ID_LAST_PAGE = 1805,
    ID_ALBUM_SETTING = 1806,
    ID_EXIT_ALBUM = 1807,
    ID_MINIMIZE = 1808,
    ID_EXIT = 1809,
    ID_SIZE = 1810,
    ID_EDIT_PAGE = 1811,
    ID_TURN_NEXT = 32776,
    ID_TURN_PREVIOUS = 32777,
};

// Update hints of the album view besides kHintInvalidateObject.
constexpr long kHintInvalidateView = 0;
constexpr long kHintInvalidateSelection = 2;
constexpr long kHintRemoveAllObjects = 5;

class CZELView : public QWidget, public IAlbumView, public zel::ISectionView {
public:
    // The size of the page buffer; the main frame never makes the client area larger.
    static constexpr int kPageBufferWidth = 1024, kPageBufferHeight = 768;
    // The rectangle a photo is decoded for before it is fitted to the view.
    static constexpr RECT kPhotoDecodeRect{0, 0, 728, 546};

    // The document and the sink (which hears of photos that cannot be read) outlive the view.
    CZELView(CZELDoc& document, std::unique_ptr<IAlbumPageSource> source, IMessageSink& sink,
             QWidget* parent = nullptr);
    ~CZELView() override;

    CZELDoc& GetDocument() const { return m_document; }
    IAlbumPageSource& Source() const { return *m_source; }

    // Pages.
    int GetPageIndex() const { return m_nPageIndex; }
    int GetIndexBeforeTurn() const { return m_nIndexBeforeTurn; }
    // Called as a page command begins, before the index moves.
    void RememberIndexBeforeTurn() { m_nIndexBeforeTurn = m_nPageIndex; }
    void ShowNextPage();
    void ShowPreviousPage();
    void ShowCoverPage();
    void ShowBackPage();
    void AddCoverObject(const std::string& imagePath);
    static bool HasPageFile(const std::string& photoPath, bool& isTiff);

    // Geometry of the current client size.
    RECT GetPageRect() const override;
    RECT GetPhotoRect() const override;
    bool EnlargesPhotos() const override;
    // The view draws in client pixels, so logical and device points are the same; the page
    // tools still convert through these.
    POINT DeviceToLogical(POINT point) const { return point; }
    POINT LogicalToDevice(POINT point) const override { return point; }
    RECT DeviceRectToLogical(RECT rect) const override { return rect; }
    RECT LogicalRectToDevice(const RECT& rect) const;

    // Draws the part `rect` of the page into the painter, through an image of that size.
    void DrawPage(QPainter& target, const QRect& rect);
    // The whole page as it would appear on screen now.
    QImage RenderPage();

    // Document notices and the selection.
    void OnUpdate(IAlbumView* sender, long hint, CDrawObj* hintObject) override;
    void InvalidateObject(CDrawObj* object) override;
    // The area InvalidateObject repaints: the object with its handles when they show, and the
    // pixel around it.
    RECT InvalidationRect(const CDrawObj* object) const;
    bool IsSelected(const CDrawObj* object) const override;
    bool IsSelectionShown() const override { return m_bSelectionShown; }
    void SetSelectionShown(bool shown) { m_bSelectionShown = shown; }
    void Select(CDrawObj* object);
    void RemoveFromSelection(CDrawObj* object) override;
    const std::vector<CDrawObj*>& Selection() const { return m_selection; }

    // Set while a page turn draws the window itself; the view then paints nothing.
    void SetPageTurn(bool running) { m_bPageTurn = running; }
    bool IsPageTurn() const { return m_bPageTurn; }
    // What the turn shows while it runs (its frames over the old page); null for nothing.
    void SetTurnScreen(const QImage* screen) { m_turnScreen = screen; }

    // The page tooltip: one tool per number, each with its text and the rectangle it covers.
    void SetPageTip(const std::string& text, int tool, const RECT& rect, bool activate);
    void ClearPageTips();
    void EnsureToolTip();
    std::string PageTipText(int tool) const;
    bool IsPageTipActive() const { return m_bTipActive; }

    // The page image before a turn and the buffer the turn composes in.
    void CreatePageBuffer();
    QImage& PageBuffer() { return m_pageBuffer; }
    PackedDib m_capturedPage;

    // Loads the header and inside-page pictures and remembers the inside theme.
    void LoadPageImages();
    // Only the inside-page picture, after the album's inside theme was changed.
    void ReloadInsidePageImage();
    // The view became (or stopped being) the one shown: an album that is not open yet opens
    // at its start page.
    void OnActivateView(bool activate);

    // ---- the window: set-up, commands, autoplay, music, backdrop ----

    // The window around the view (the main frame, a player's window); the view keeps it.
    void SetAlbumFrame(std::unique_ptr<IAlbumFrame> frame);
    IAlbumFrame& Frame() const { return *m_frame; }
    // The skin layout file the toolbar is read from (the program folder's "zl_para.ini").
    void SetLayoutIni(std::string path) { m_layoutIni = std::move(path); }

    // Set-up once, when the view is first shown: page buffer, pictures, toolbar, timers.
    void OnInitialUpdate();
    // One command of the table (toolbar, keys, the page tools); false for an unknown id.
    bool OnCommand(int id);
    CPageTurnEngine& Engine();
    const CAlbumToolbar& Toolbar() const { return m_toolbar; }

    bool IsAutoplay() const { return m_bAutoplay; }
    // One tick of the autoplay timer; answers whether it turned a page.
    bool OnAutoplayTick();
    // Music: StartMusic answers whether the file started; StopMusic only acts while it plays.
    bool StartMusic(const std::string& path);
    void StopMusic() override;
    bool IsMusicPlaying() const { return m_bMusicPlaying; }
    void SetBackdropMode(bool on);
    bool IsBackdropShown() const { return m_bBackdropShown; }
    // The window-shape poll: the outline without the header while the mouse is on the page.
    void OnShapePoll();
    // A page's edit in the image editor; answers whether the page changed.
    bool EditPage();
    // Builds the page on show again from its files (after an edit or a theme change).
    void RebuildPage(bool frontCoverFromNotOpen);

    // The client size the size toggle moves to, from the screen width.
    void ToggleSize(int screenWidth);
    // The view stands inside a larger window: the backdrop painted round the book, or the book
    // held within the compositor's area.
    bool IsBookInside() const;
    // A held book gives its window back at the window's own size.
    void LetGoOfArea();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct PageTip {
        std::string text;
        RECT rect{};
    };

    void EmptyPage();
    bool HandleUserMessage(unsigned message, uintptr_t wParam);
    // Stops autoplay (and answers true) or holds the command while a turn runs. The window's
    // buttons and Setting are never spent that way: they act while the album plays, and wait
    // for a turn's end.
    bool CommandGuard(int id);
    // Starts autoplay; `turnNow` turns the first page at once instead of after one interval.
    void StartAutoplay(bool turnNow = true);
    void StopAutoplay();
    void LayoutToolbar();
    void ExitAlbum();
    void Relayout();
    void UpdateCursor(QPoint pos);
    void BeginDrag(DragMode mode, QPoint globalPos);
    void EndDrag(QPoint globalPos);
    QRect ScreenRect() const;
    // Moves the book (the window, or this view inside the painted backdrop) to a new top-left
    // corner on the screen.
    void MoveBookTo(QPoint screenTopLeft);
    void ShowPhotoPage(int index);
    void ShowCurrentPage();
    void RemoveAllObjects();

    CZELDoc& m_document;
    std::unique_ptr<IAlbumPageSource> m_source;
    IMessageSink& m_sink;

    int m_nPageIndex = kPageNotOpen;
    int m_nIndexBeforeTurn = kPageNotOpen;
    PackedDib m_headerImage;
    PackedDib m_insideImage;
    std::string m_insideTheme;
    bool m_bPageImagesLoaded = false;
    QImage m_pageBuffer;
    std::vector<CDrawObj*> m_selection;
    bool m_bSelectionShown = false;
    bool m_bPageTurn = false;
    int m_commandAfterTurn = 0;  // a window button or Setting clicked while a turn ran
    const QImage* m_turnScreen = nullptr;

    std::unique_ptr<IAlbumFrame> m_frame;
    AlbumWindowStyle m_style;
    std::string m_layoutIni;
    bool m_bInitialized = false;
    std::unique_ptr<CPageTurnEngine> m_engine;
    CAlbumToolbar m_toolbar;
    CZELViewToolHost m_toolHost;
    bool m_bAutoplay = false;
    QElapsedTimer m_autoplayClock;
    QTimer m_autoplayTimer;
    QTimer m_shapeTimer;
    bool m_bMusicPlaying = false;
    bool m_bBackdropShown = false;
    // The pointer is over the view. Wayland tells a program where its pointer is only while it
    // is over one of its windows, so a position kept from before it left is no guide.
    bool m_bPointerInside = false;
    QPoint m_pointerPos;  // where it was last seen over the view
    CBookDrag m_drag{*this};  // a move or resize of the book the view runs itself
    QPoint m_pressPoint;

    bool m_bTipCreated = false;
    bool m_bTipActive = false;
    std::vector<PageTip> m_tips;
};
