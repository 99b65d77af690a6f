/*
 * Builds the album page on show out of drawing objects in the shared document and paints it. A
 * page change empties the page, which clears the tooltips and removes every object, then steps the
 * index and adds the new page's cover or photo object. Painting goes through an off-screen image:
 * page layers first, then the document's objects. While a page turn runs, only the turn's screen
 * is copied. Tooltips are kept per tool number and answered in event(). Activation opens an album
 * whose index is still kPageNotOpen.
 */
#include "albumview/ZELView.h"

#include "albumview/AlbumPageFiles.h"
#include "albumview/DrawCover.h"
#include "albumview/DrawJpeg.h"
#include "albumview/DrawTiff.h"
#include "albumview/PageGeometry.h"
#include "albumview/PageLayers.h"
#include "albumview/PageSequence.h"
#include "albumview/ZELDoc.h"
#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"

#include "core/files/MessageSink.h"
#include "platform/Messages.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Grows the rectangle by the given amounts on each side.
RECT Inflated(RECT r, int left, int top, int right, int bottom) {
    // Expects a normalized rectangle; for example, {10,10,20,20} grown by 1 on each side gives
    // {9,9,21,21}.
    r.left -= left;
    r.top -= top;
    r.right += right;
    r.bottom += bottom;
    return r;
}

}  // namespace

// m_frame starts as a plain IAlbumFrame, so frame calls work before SetAlbumFrame. The tool host
// reads the autoplay flag and stops autoplay through ID_STOP.
CZELView::CZELView(CZELDoc& document, std::unique_ptr<IAlbumPageSource> source, IMessageSink& sink,
                   QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_source(std::move(source)),
      m_sink(sink),
      m_frame(std::make_unique<IAlbumFrame>()),
      m_toolHost(
          *this, [this] { return m_bAutoplay; }, [this] { OnCommand(ID_STOP); }) {
    // The page is drawn whole, through its own image: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse move events arrive even without a button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The timer only polls every 500 ms; OnAutoplayTick measures the page interval in whole
    // seconds.
    m_autoplayTimer.setInterval(500);
    connect(&m_autoplayTimer, &QTimer::timeout, this, [this] { OnAutoplayTick(); });
    m_shapeTimer.setInterval(200);
    connect(&m_shapeTimer, &QTimer::timeout, this, [this] { OnShapePoll(); });
}

CZELView::~CZELView() {
    StopMusic();
    // The engine was built with a reference to this view, so it goes before the rest of the view.
    m_engine.reset();
    // Once the view is detached, Remove no longer calls back into it; RemoveAllObjects clears the
    // selection itself.
    m_document.RemoveView(this);
    RemoveAllObjects();
}

// ---- pages ----

void CZELView::EmptyPage() {
    ClearPageTips();
    OnUpdate(nullptr, kHintRemoveAllObjects, nullptr);
}

void CZELView::ShowNextPage() {
    // The old objects must be gone first: the new page appends to the document, and ShowPhotoPage
    // reads back().
    EmptyPage();
    m_nPageIndex = NextPageIndex(m_nPageIndex, m_source->PageCount());
    ShowCurrentPage();
}

void CZELView::ShowPreviousPage() {
    EmptyPage();
    m_nPageIndex = PreviousPageIndex(m_nPageIndex, m_source->PageCount());
    ShowCurrentPage();
}

void CZELView::ShowCurrentPage() {
    switch (PageKindOf(m_nPageIndex, m_source->PageCount())) {
    case PageKind::FrontCover: ShowCoverPage(); break;
    case PageKind::BackCover: ShowBackPage(); break;
    case PageKind::Photo: ShowPhotoPage(m_nPageIndex); break;
    }
    update();
}

void CZELView::ShowCoverPage() { AddCoverObject(m_source->CoverPageFile(0)); }

void CZELView::ShowBackPage() { AddCoverObject(m_source->CoverPageFile(1)); }

void CZELView::AddCoverObject(const std::string& imagePath) {
    // A cover that cannot be found leaves the page in its theme colour; the object stays so the
    // page still has its page image object for the tools that look for one.
    CSilentSink quiet;
    // Only an empty path is silenced; a named cover that fails to load still reaches m_sink.
    IMessageSink& sink = imagePath.empty() ? static_cast<IMessageSink&>(quiet) : m_sink;
    m_document.Add(new CDrawCover(imagePath, GetPageRect(), sink));
}

bool CZELView::HasPageFile(const std::string& photoPath, bool& isTiff) {
    // The :: prefix reaches the free function, which this member's name hides.
    return ::HasPageFile(photoPath, isTiff);
}

void CZELView::ShowPhotoPage(int index) {
    const std::string photo = m_source->PagePath(index);
    bool isTiff = false;
    // isTiff is set here even when there is no page file, and it picks the decoder below.
    const bool pageFile = HasPageFile(photo, isTiff);
    CDrawObj* object = nullptr;
    if (pageFile) {
        AddCoverObject(AlbumPageFileName(photo, isTiff));
        // The cover object just appended is the last one, since the page was emptied before.
        object = m_document.GetObjects().back();
    } else {
        CDrawPhoto* picture = nullptr;
        if (isTiff)
            picture = new CDrawTiff(photo, kPhotoDecodeRect);
        else
            picture = new CDrawJpeg(photo, kPhotoDecodeRect, m_sink);
        // The photo is decoded for kPhotoDecodeRect, then fitted to the current view before the
        // document takes it over.
        picture->SetFrame(true);
        picture->FitToView(*this);
        m_document.Add(picture);
        object = picture;
    }
    // Tool 0 covers the page object's rectangle and is active at once.
    SetPageTip(PhotoPageTipText(index, photo, pageFile, isTiff), 0, object->m_position, true);
}

// ---- geometry and drawing ----

RECT CZELView::GetPageRect() const { return ComputePageGeometry(width(), height(), m_source->Layout()).page; }

RECT CZELView::GetPhotoRect() const { return ComputePageGeometry(width(), height(), m_source->Layout()).photo; }

bool CZELView::EnlargesPhotos() const { return m_source->Layout() == PageLayout::Compact; }

RECT CZELView::LogicalRectToDevice(const RECT& rect) const { return NormalizedRect(rect); }

void CZELView::DrawPage(QPainter& target, const QRect& rect) {
    // An empty area would make a zero-size image.
    if (rect.isEmpty())
        return;
    QImage buffer(rect.size(), QImage::Format_RGB32);
    // Black shows wherever the layers leave the buffer uncovered.
    buffer.fill(Qt::black);
    {
        QPainter painter(&buffer);
        // View coordinates land inside the buffer; for rect (100,50) 200x100, view point (100,50)
        // draws at buffer (0,0).
        painter.translate(-rect.topLeft());
        painter.setClipRect(rect);
        PageLayerPictures pictures;
        pictures.frameSkin = m_source->FrameSkin();
        pictures.skinLeft = m_source->SkinLeft();
        pictures.pageColor = m_source->InsideThemeColor();
        pictures.header = &m_headerImage;
        pictures.headerCaption = m_source->HeaderHasCaption();
        pictures.insideStrip = &m_insideImage;
        pictures.layout = m_source->Layout();
        DrawPageLayers(painter, width(), height(), pictures, m_nPageIndex >= 0);
        // Objects draw after the layers, so they lie on top. The inner scope ends the painter
        // before the buffer is copied.
        m_document.Draw(painter, *this);
    }
    target.drawImage(rect.topLeft(), buffer);
}

QImage CZELView::RenderPage() {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // The whole client area, drawn the same way as a paint.
    DrawPage(painter, image.rect());
    return image;
}

void CZELView::paintEvent(QPaintEvent* event) {
    // During a turn the view draws no page; with no turn screen set, it paints nothing at all.
    if (m_bPageTurn) {
        if (m_turnScreen) {
            QPainter painter(this);
            painter.drawImage(event->rect(), *m_turnScreen, event->rect());
        }
        return;
    }
    QPainter painter(this);
    DrawPage(painter, event->rect());
}

void CZELView::CreatePageBuffer() {
    // Created once, at the fixed size; later calls keep the existing buffer.
    if (m_pageBuffer.isNull())
        m_pageBuffer = QImage(kPageBufferWidth, kPageBufferHeight, QImage::Format_RGB32);
}

// ---- document notices and selection ----

void CZELView::OnUpdate(IAlbumView* sender, long hint, CDrawObj* hintObject) {
    (void)sender;
    // Unknown hints are ignored.
    switch (hint) {
    case kHintInvalidateView: update(); break;
    case kHintInvalidateObject:
        if (hintObject)
            InvalidateObject(hintObject);
        break;
    case kHintInvalidateSelection: {
        // A copy, so the loop does not depend on the selection staying unchanged.
        const std::vector<CDrawObj*> selection = m_selection;
        for (CDrawObj* object : selection) InvalidateObject(object);
        break;
    }
    case kHintRemoveAllObjects: RemoveAllObjects(); break;
    default: break;
    }
}

void CZELView::RemoveAllObjects() {
    while (!m_document.GetObjects().empty()) m_document.Remove(m_document.GetObjects().front());
    // Cleared here as well, because Remove reaches only attached views.
    m_selection.clear();
}

RECT CZELView::InvalidationRect(const CDrawObj* object) const {
    // For example, selected {10,10,50,40} with handles shown grows to {6,5,55,44}, then to
    // {5,4,56,45}.
    RECT rect = NormalizedRect(object->m_position);
    // The handles of a selected object reach outside its rectangle.
    if (m_bSelectionShown && IsSelected(object))
        rect = Inflated(rect, 4, 5, 5, 4);
    return Inflated(rect, 1, 1, 1, 1);
}

void CZELView::InvalidateObject(CDrawObj* object) { update(ToQRect(InvalidationRect(object))); }

bool CZELView::IsSelected(const CDrawObj* object) const {
    return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

void CZELView::Select(CDrawObj* object) {
    // Null objects and duplicates are not added.
    if (object && !IsSelected(object))
        m_selection.push_back(object);
}

void CZELView::RemoveFromSelection(CDrawObj* object) { std::erase(m_selection, object); }

// ---- page tooltip ----

void CZELView::EnsureToolTip() {
    if (m_bTipCreated)
        return;
    m_bTipCreated = true;
    // The tip starts inactive the first time only.
    m_bTipActive = false;
}

void CZELView::SetPageTip(const std::string& text, int tool, const RECT& rect, bool activate) {
    // Empty text or a negative tool number is ignored.
    if (text.empty() || tool < 0)
        return;
    EnsureToolTip();
    // Grows as needed; tool 2 on an empty list gives three slots, and tools 0 and 1 stay empty.
    if (static_cast<int>(m_tips.size()) < tool + 1)
        m_tips.resize(tool + 1);
    m_tips[tool] = PageTip{text, rect};
    m_bTipActive = activate;
}

void CZELView::ClearPageTips() {
    EnsureToolTip();
    // The slots stay; only their contents are emptied.
    for (PageTip& tip : m_tips) tip = PageTip{};
    m_bTipActive = false;
    QToolTip::hideText();
}

std::string CZELView::PageTipText(int tool) const {
    // An out-of-range tool gives empty text.
    return tool >= 0 && tool < static_cast<int>(m_tips.size()) ? m_tips[tool].text : std::string();
}

bool CZELView::event(QEvent* event) {
    // Frame messages arrive as a custom event; each one is answered with 0.
    if (event->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        HandleUserMessage(message->Message(), message->WParam());
        message->SetResult(0);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The first tip with text whose rectangle holds the pointer is shown, with Windows line
        // breaks turned into newlines.
        if (m_bTipActive && !m_bPageTurn) {
            for (const PageTip& tip : m_tips) {
                const QRect area = ToQRect(tip.rect);
                if (!tip.text.empty() && area.contains(help->pos())) {
                    QString text = QString::fromStdString(tip.text);
                    text.replace("\r\n", "\n");
                    QToolTip::showText(help->globalPos(), text, this, area);
                    return true;
                }
            }
        }
        // No tip applies: any shown tip is hidden, and the event counts as handled.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

// ---- set-up and activation ----

void CZELView::LoadPageImages() {
    m_headerImage = m_source->LoadHeaderImage();
    m_insideImage = m_source->LoadInsidePageImage();
    m_insideTheme = m_source->InsideTheme();
    // OnActivateView uses the flag and the theme to decide whether to reload.
    m_bPageImagesLoaded = true;
}

void CZELView::ReloadInsidePageImage() {
    m_insideImage = m_source->LoadInsidePageImage();
    m_insideTheme = m_source->InsideTheme();
}

void CZELView::OnActivateView(bool activate) {
    if (!activate)
        return;
    if (m_frame->BackdropMode()) {
        if (!m_bBackdropShown)
            SetBackdropMode(true);
    } else {
        SetBackdropMode(false);
    }
    // The rest runs only while no album is open.
    if (m_nPageIndex != kPageNotOpen)
        return;
    // An album is being opened.
    if (!m_bMusicPlaying)
        m_bMusicPlaying = StartMusic(m_frame->MusicPath());
    CreatePageBuffer();
    // ShowNextPage steps on from this index.
    m_nPageIndex = OpeningIndex(m_source->StartPage());
    // Themes are compared without regard to case.
    if (!m_bPageImagesLoaded || !platform::EqualsNoCase(m_insideTheme, m_source->InsideTheme()))
        LoadPageImages();
    ShowNextPage();
    if (CImageButton* edit = m_toolbar.Button(CAlbumToolbar::kEditSlot))
        edit->setEnabled(m_source->PageCount() > 0);
    m_shapeTimer.start();
}

void CZELView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_document.AddView(this);
    // Set-up runs on the first show only.
    if (!m_bInitialized)
        OnInitialUpdate();
    OnActivateView(true);
}

void CZELView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_document.RemoveView(this);
}

void CZELView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every page object keeps its place in the page as the view grows or shrinks.
    m_document.FitObjectsToView(*this);
}
