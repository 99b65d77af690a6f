// The organizer's preview boxes under the file list: the selected photo, and the album page it
// makes (its edited page file, or the album's inside page with the photo on it), with the
// description panel and the file name beside them in the Photo and Album Page modes.

#include "organizer/OrgView.h"

#include "albumview/DrawPicture.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "core/ui/LatestOnWorker.h"
#include "core/ui/QtRect.h"
#include "organizer/DescriptionWnd.h"
#include "organizer/DirTree.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/OrgLayout.h"
#include "organizer/PreviewPictures.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// A missing object never contains the point, so callers can pass a box that has not been built
// yet.
bool Contains(const CDrawObj* object, QPoint p) {
    return object && object->m_position.Contains(POINT{p.x(), p.y()});
}

// Gives everything after the last '/', or the whole path when there is none: "a/b/c.jpg" gives
// "c.jpg".
std::string NameWithExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Mode 0 hides the description panel; other modes place it from the splitter, the list's bottom
// and right, and the tree's bottom. The preview is rebuilt after OnSplitterMoved, so its boxes
// come from the new mode's layout.
void COrgView::SetPreviewMode(int mode) {
    m_nPreviewMode = mode;
    if (mode == 0) {
        m_description->hide();
    } else {
        const RECT list = ListRect(), tree = TreeRect();
        m_description->setGeometry(
            ToQRect(DescriptionPanelRect(m_nSplitterPos, list.bottom, list.right, tree.bottom)));
        m_description->show();
    }
    OnSplitterMoved(m_nSplitterPos);
    OnRefreshPreview();
    update();
}

// Each object's old rectangle is repainted 3 px wider on every side before the object is dropped.
// This covers the 2-px green hover frame that DrawPreviewBoxes draws outside the box.
void COrgView::ClearPreviewObjects() {
    for (std::unique_ptr<CDrawObj>* object : {&m_pPhotoObj, &m_pPageFileObj, &m_pPageBackObj}) {
        if (*object) {
            const RECT r = (*object)->m_position;
            update(ToQRect(r).adjusted(-3, -3, 3, 3));
        }
        object->reset();
    }
}

void COrgView::OnRefreshPreview() {
    // Runs while the old objects still exist, so a box whose hover flag changes is repainted
    // before the objects go.
    UpdatePreviewHover(QPoint(0, 0));
    m_szPreviewPhoto.clear();
    ClearPreviewObjects();
    if (m_previewMaker)
        m_previewMaker->Forget();
    setToolTip(QString());
    const int row = m_list->FirstSelectedRow();
    const CFileItem* item = row >= 0 ? m_list->ItemAt(row) : nullptr;
    // Only a file whose category is organizer photos or protector photos, and which is not a
    // video, gets a preview. Anything else leaves m_szPreviewPhoto empty and clears the
    // description.
    if (!item || item->IsFolder() != 0 ||
        (item->GetCategory() != kCategoryOrganizerPhotos && item->GetCategory() != kCategoryProtectorPhotos) ||
        IsVideoFile(item->GetPath(), FALSE)) {
        SetDescriptionText("", "");
        update();
        return;
    }
    m_szPreviewPhoto = item->GetPath();
    BuildPreview();
}

// Only the file text's rectangle is repainted; DrawPreviewLabels paints m_strFileText there.
void COrgView::SetDescriptionText(const std::string& description, const std::string& fileText) {
    m_strFileText = fileText;
    m_description->SetDescription(description);
    const RECT list = ListRect(), tree = TreeRect();
    update(ToQRect(FileTextRect(m_nSplitterPos, list.bottom, list.right, tree.bottom)));
}

void COrgView::BuildPreview() {
    const RECT list = ListRect();
    const PreviewBoxes boxes = ComputePreviewBoxes(m_nPreviewMode, m_nSplitterPos, list.bottom, list.right);
    m_rcPhotoBox = boxes.photo;
    m_rcPageBox = boxes.page;
    // Stays false until ShowPreview, so mode 2 draws no page over the empty box meanwhile.
    m_bPageFileShown = false;
    // Until the pictures come the boxes stay empty, and the description is not another photo's.
    if (m_nPreviewMode != 0)
        SetDescriptionText("", NameWithExtension(m_szPreviewPhoto));
    // The request holds copies of the path, mode, boxes and theme, so the work reads none of the
    // view's members while it runs.
    PreviewRequest request{m_szPreviewPhoto, m_nPreviewMode, m_rcPhotoBox, m_rcPageBox, m_host.Skin(),
                           m_host.WorkingInsideTheme()};
    if (!m_previewMaker)
        m_previewMaker = std::make_unique<CLatestOnWorker>();
    // Decoding a camera photo takes longer than a frame: the window answers meanwhile, and a
    // photo passed over on the way to another is never shown.
    m_previewMaker->Ask([this, request = std::move(request)]() -> std::function<void()> {
        // The pictures go into a shared_ptr because the returned std::function must be copyable,
        // and PreviewPictures holds unique_ptr objects.
        auto made = std::make_shared<PreviewPictures>(MakePreviewPictures(request));
        return [this, made] { ShowPreview(std::move(*made)); };
    });
}

void COrgView::ShowPreview(PreviewPictures made) {
    // In modes 1 and 2 the panel shows the photo's description, or string 57661 when none was
    // read.
    if (m_nPreviewMode != 0)
        SetDescriptionText(made.descriptionRead ? made.description : LoadResString(57661),
                           NameWithExtension(m_szPreviewPhoto));
    m_pPhotoObj = std::move(made.photo);
    m_pPageFileObj = std::move(made.pageFile);
    m_pPageBackObj = std::move(made.pageBack);
    // m_PageFileTime and m_nPageFileSize are kept so OnRecheckFiles can stat the page file and ask
    // for a new preview when its time or size differs.
    m_bPageFileShown = m_pPageFileObj != nullptr;
    m_PageFileTime = made.pageFileTime;
    m_nPageFileSize = made.pageFileSize;
    update();
}

bool COrgView::PreviewPending() const { return m_previewMaker && m_previewMaker->Pending(); }

std::string COrgView::PhotoObjectPath() const {
    const auto* picture = dynamic_cast<const CDrawPicture*>(m_pPhotoObj.get());
    // Empty when there is no photo object or when it is not a CDrawPicture.
    return picture ? picture->GetPath() : std::string();
}

void COrgView::UpdatePreviewHover(QPoint point) {
    if (!m_pPhotoObj && !m_pPageBackObj)
        return;
    bool photo = Contains(m_pPhotoObj.get(), point);
    bool page = Contains(m_pPageBackObj.get(), point);
    // Mode 1 shows only the photo box and mode 2 only the page box, so the other box never counts
    // as hovered.
    if (m_nPreviewMode == 1)
        page = false;
    if (m_nPreviewMode == 2)
        photo = false;
    // Repaints a box 2 px wider on every side, which is exactly the green frame's width.
    auto ring = [this](const CDrawObj* object) { update(ToQRect(object->m_position).adjusted(-2, -2, 2, 2)); };
    if (page != m_bHoverPage && m_pPageBackObj) {
        m_bHoverPage = page;
        ring(m_pPageBackObj.get());
    }
    if (photo != m_bHoverPhoto && m_pPhotoObj) {
        m_bHoverPhoto = photo;
        ring(m_pPhotoObj.get());
    }
    // The tooltip tells what a double-click on the box does.
    if (m_bHoverPage)
        setToolTip(QString::fromStdString(LoadResString(57724) + " (*.x9k)"));
    else if (m_bHoverPhoto)
        setToolTip(QString::fromStdString(LoadResString(57723)));
    else
        setToolTip(QString());
}

namespace {

// The same font is used to measure and to draw, so the measured width matches the drawn label.
QFont PreviewLabelFont() {
    QFont font("Arial");
    font.setPixelSize(12);
    return font;
}

}  // namespace

// Gives 0 before the controls are made; otherwise it gives the pixel width of string 57746, which
// ClampSplitterPos uses to keep room for that label.
int COrgView::FolderAlbumLabelWidth() const {
    if (!m_built)
        return 0;
    return QFontMetrics(PreviewLabelFont()).horizontalAdvance(QString::fromStdString(LoadResString(57746)));
}

void COrgView::DrawPreviewLabels(QPainter& painter) {
    painter.setFont(PreviewLabelFont());
    painter.setPen(Qt::black);
    const RECT tree = TreeRect(), list = ListRect();
    const int X = m_nSplitterPos, Lb = list.bottom, Lr = list.right;
    auto text = [&](int x, int y, uint32_t id) {
        // The y argument is the top of the text: drawText takes a baseline, so the font's ascent
        // is added.
        painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), QString::fromStdString(LoadResString(id)));
    };
    text(tree.left + 5, tree.top - 20, 57746);
    m_tree->DrawFolderCaption(painter, X + 5, list.top - 20, 325, 20);
    // Beside its box, broken over lines where its words need more room than the line has.
    auto label = [&](int x, int y, uint32_t id, const RECT& box) {
        const PreviewLabelPlace place =
            PlacePreviewLabel(painter.font(), QString::fromStdString(LoadResString(id)), x, y, box);
        painter.save();
        painter.setFont(place.font);
        painter.drawText(place.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromStdString(LoadResString(id)));
        painter.restore();
    };
    if (m_nPreviewMode == 0) {
        // Each mode-0 label is drawn only when it has room. For example, with the splitter at 200
        // and the photo box at 300 the gap is 100, which is at least 88, so the label goes at x
        // 206. The page label needs 128 px between the two boxes.
        if (m_rcPhotoBox.left - X >= 88)
            label(X + 6, Lb + 49, 57727, m_rcPhotoBox);
        if (m_rcPageBox.left - m_rcPhotoBox.right >= 128)
            label(X + 246, Lb + 49, 57728, m_rcPageBox);
        return;
    }
    if (m_nPreviewMode == 1)
        label(X + 6, Lb + 16, 57729, m_rcPhotoBox);
    else
        label(X + 6, Lb + 16, 57731, m_rcPageBox);
    // The "File:" label is skipped when x + 330 would reach the list's right edge.
    if (X + 330 < Lr)
        text(X + 330, Lb + 16, 57730);
    painter.drawText(ToQRect(FileTextRect(X, Lb, Lr, tree.bottom)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(m_strFileText));
    painter.drawText(ToQRect(DescriptionLabelRect(X, Lb, Lr, tree.bottom)), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(LoadResString(57732)));
}

void COrgView::DrawPreviewBoxes(QPainter& painter) {
    // Without its edited page file, the page box shows the photo on the album's inside page.
    auto photoOnPage = [&](int dx, int dy) {
        if (!m_pPhotoObj || !m_pPageBackObj)
            return;
        const RECT photo = m_pPhotoObj->m_position, back = m_pPageBackObj->m_position;
        const int w = photo.right - photo.left, h = photo.bottom - photo.top;
        const int left = back.left + (back.right - back.left - w) / 2 + dx;
        const int top = back.top + (back.bottom - back.top - h) / 2 + dy;
        m_pPhotoObj->DrawAt(painter, left, top, left + w, top + h);
    };
    switch (m_nPreviewMode) {
    case 0:
        if (m_pPageBackObj) m_pPageBackObj->Draw(painter);
        if (m_pPageFileObj) m_pPageFileObj->Draw(painter);
        if (m_pPhotoObj) m_pPhotoObj->Draw(painter);
        if (!m_pPageFileObj)
            photoOnPage(8, -1);
        break;
    case 1:
        if (m_pPhotoObj) m_pPhotoObj->Draw(painter);
        break;
    default:
        if (m_pPageBackObj) m_pPageBackObj->Draw(painter);
        if (m_pPageFileObj) m_pPageFileObj->Draw(painter);
        // m_bPageFileShown equals m_pPageFileObj != nullptr after ShowPreview, and it is false
        // from BuildPreview until then.
        if (!m_bPageFileShown)
            photoOnPage(7, 0);
        break;
    }
    // QRect's right() and bottom() are inclusive, so +1 starts each band just outside the box. The
    // top and bottom bands are width + 4 wide, so they cover the corners too.
    auto frame = [&](const CDrawObj* object) {
        const QRect r = ToQRect(object->m_position);
        const QColor green(0, 255, 0);
        painter.fillRect(QRect(r.left() - 2, r.top() - 2, r.width() + 4, 2), green);
        painter.fillRect(QRect(r.left() - 2, r.bottom() + 1, r.width() + 4, 2), green);
        painter.fillRect(QRect(r.left() - 2, r.top(), 2, r.height()), green);
        painter.fillRect(QRect(r.right() + 1, r.top(), 2, r.height()), green);
    };
    if (m_bHoverPage && m_pPageBackObj)
        frame(m_pPageBackObj.get());
    if (m_bHoverPhoto && m_pPhotoObj)
        frame(m_pPhotoObj.get());
}

void COrgView::EditPageInImageEditor(QPoint point) {
    // Does nothing unless a preview photo is set and FileAttrKind gives 0 for it.
    if (m_szPreviewPhoto.empty() || FileAttrKind(m_szPreviewPhoto) != 0)
        return;
    // The page box is tested first. The photo box is ignored in mode 2, where it is not drawn.
    if (Contains(m_pPageBackObj.get(), point)) {
        m_host.EditAlbumPage(m_szPreviewPhoto);
        // The recheck compares the rows and the page file against what is shown, so an edit's
        // result reaches the preview.
        platform::PostUserMessage(this, UM_RECHECK_FILES);
    } else if (Contains(m_pPhotoObj.get(), point) && m_nPreviewMode != 2) {
        m_host.EditPhoto(m_szPreviewPhoto);
        platform::PostUserMessage(this, UM_RECHECK_FILES);
    }
}
