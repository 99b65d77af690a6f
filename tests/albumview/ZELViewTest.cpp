/*
 * Exercises the album view end to end: each case builds a view over a FakeSource whose pictures
 * are written into a temporary folder, opens it as the main frame does, then steps through pages
 * and checks the page index, the single drawing object the document holds, the page tip, the
 * selection and the rendered pixels. The fake source fills every layer with its own flat colour
 * (skin, two header halves, inside strip, page colour), so one pixel read from a render tells
 * which layer lies there. Open must come before any view member is used; calling it again replaces
 * the view but keeps the same document and sink.
 */
#include "albumview/ZELView.h"

#include "albumview/DrawCover.h"
#include "albumview/DrawPhoto.h"
#include "albumview/PageSequence.h"
#include "albumview/ZELDoc.h"
#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using pagefixture::Near;

// One flat colour per layer, each distinct from the others and from the test pictures' colours, so
// a read pixel names its layer.
const QColor kSkin(40, 40, 40), kHeaderLeft(200, 0, 200), kHeaderRight(0, 0, 200);
const QColor kStrip(250, 200, 0), kPage(230, 240, 250);

// A 24-bit packed bitmap of one colour, the form in which the source hands over its pictures.
PackedDib Solid(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return BitmapToDib(image, BI_RGB, 24);
}

// The album and pictures as the main frame would hand them over.
class FakeSource : public IAlbumPageSource {
public:
    std::vector<std::string> pages;
    int start = kPageNotOpen;
    std::string cover, back;
    // The skin has the full design size, 1008 x 701, so every pixel outside the page reads kSkin.
    PackedDib skin = Solid(1008, 701, kSkin);

    int PageCount() const override { return static_cast<int>(pages.size()); }
    std::string PagePath(int index) const override { return pages.at(index); }
    int StartPage() const override { return start; }
    // 0 asks for the front cover and anything else for the back; with covers off in Open, both
    // paths stay empty.
    std::string CoverPageFile(int which) override { return which == 0 ? cover : back; }
    std::string InsideTheme() const override { return "Blue"; }
    PackedDib LoadInsidePageImage() override { return Solid(90, 622, kStrip); }
    COLORREF InsideThemeColor() const override { return RGB(kPage.red(), kPage.green(), kPage.blue()); }
    PackedDib LoadHeaderImage() override {
        QImage image(1008, 64, QImage::Format_RGB32);
        image.fill(kHeaderLeft);
        // The rightmost 110 columns (898 to 1007) get the second colour, so a read at x 1000 tells
        // the header's right end from its left.
        for (int y = 0; y < 64; ++y)
            for (int x = 898; x < 1008; ++x) image.setPixel(x, y, kHeaderRight.rgb());
        return BitmapToDib(image, BI_RGB, 24);
    }
    const PackedDib* FrameSkin() const override { return &skin; }
    int SkinLeft() const override { return 0; }
};

class ZELViewTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("album");
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/cover.jpg", 200, 150, Qt::yellow));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/back.jpg", 200, 150, Qt::cyan));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/red.jpg", 400, 300, Qt::red));
        ASSERT_TRUE(pagefixture::WriteSolidTiff(folder + "/green.tif", 300, 400, Qt::green));
        // Written under a photo's name but with content that holds no picture, so loading it must
        // fail.
        ASSERT_TRUE(testenv::WriteFile(folder + "/damaged.jpg", "\xFF\xD8\xFF\xE0 not a photo"));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/composed.jpg", 400, 300, Qt::red));
        // Same base name as composed.jpg with another extension; the view takes it as that photo's
        // album page file.
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/composed.x9k", 300, 200, Qt::magenta));
    }

    // A view of 1008 x 701, the design size, opened like the main frame opens it.
    CZELView& Open(std::vector<std::string> names, int start = kPageNotOpen, bool covers = true) {
        auto fake = std::make_unique<FakeSource>();
        for (const std::string& name : names) fake->pages.push_back(folder + "/" + name);
        fake->start = start;
        if (covers) {
            fake->cover = folder + "/cover.jpg";
            fake->back = folder + "/back.jpg";
        }
        // Assigning destroys any view left from an earlier Open in the same case.
        view = std::make_unique<CZELView>(document, std::move(fake), sink);
        view->resize(1008, 701);
        document.AddView(view.get());
        // Activation opens the album at `start`, or at the front cover when start is kPageNotOpen.
        view->OnActivateView(true);
        return *view;
    }

    // The class name of the one object the page holds.
    std::string PageObject() const {
        // Any count other than one comes back as a text the name comparisons fail on, so a stray
        // or missing object shows up in the failure message.
        if (document.GetObjects().size() != 1)
            return "objects: " + std::to_string(document.GetObjects().size());
        return document.GetObjects().front()->GetRuntimeClass()->m_lpszClassName;
    }

    void SaveWhenAsked(const QImage& image, const char* name) {
        // Pages are saved as PNG only when this environment variable names a folder; otherwise
        // nothing is written.
        if (const char* where = std::getenv("MNEMORA_PAGE_PNG_FOLDER"))
            image.save(QString::fromStdString(std::string(where) + "/" + name));
    }

    std::string folder;
    CZELDoc document;
    CCollectingSink sink;
    std::unique_ptr<CZELView> view;
};

TEST_F(ZELViewTest, OpensAtTheFrontCoverOrDirectlyAtTheStartPhoto) {
    CZELView& cover = Open({"red.jpg", "green.tif"});
    EXPECT_EQ(cover.GetPageIndex(), kPageFrontCover);
    ASSERT_EQ(PageObject(), "CDrawCover");
    // The front cover spans the view's whole page rectangle.
    EXPECT_TRUE(pagefixture::operator==(document.GetObjects()[0]->m_position, cover.GetPageRect()));

    // With a start index of 1 the album opens straight at the second photo, the TIFF, skipping the
    // cover.
    CZELView& started = Open({"red.jpg", "green.tif"}, 1);
    EXPECT_EQ(started.GetPageIndex(), 1);
    ASSERT_EQ(PageObject(), "CDrawTiff");
    auto* photo = static_cast<CDrawPhoto*>(document.GetObjects()[0]);
    EXPECT_TRUE(photo->IsFramed());
    // 300 x 400 fits the 728 x 546 photo area unenlarged, centred in it.
    EXPECT_TRUE(pagefixture::operator==(photo->m_position, RECT{399, 176, 699, 576}));
    // Opening again does nothing: the album is open.
    started.OnActivateView(true);
    EXPECT_EQ(started.GetPageIndex(), 1);
}

TEST_F(ZELViewTest, OnePhotoAlbumRingsThroughItsPagesWithOneObjectEach) {
    CZELView& v = Open({"red.jpg"});
    std::vector<std::pair<int, std::string>> seen{{v.GetPageIndex(), PageObject()}};
    for (int i = 0; i < 3; ++i) {
        // A selected object goes with its page.
        v.Select(document.GetObjects().front());
        v.ShowNextPage();
        EXPECT_TRUE(v.Selection().empty());
        seen.emplace_back(v.GetPageIndex(), PageObject());
    }
    v.ShowPreviousPage();
    seen.emplace_back(v.GetPageIndex(), PageObject());
    v.ShowPreviousPage();
    seen.emplace_back(v.GetPageIndex(), PageObject());
    // Forward, the ring runs front cover, photo 0, back cover, then wraps to the front; backward
    // from the front cover it wraps to the back cover and then reaches photo 0.
    const std::vector<std::pair<int, std::string>> expected{
        {kPageFrontCover, "CDrawCover"}, {0, "CDrawJpeg"},   {kPageBackCover, "CDrawCover"},
        {kPageFrontCover, "CDrawCover"}, {kPageBackCover, "CDrawCover"}, {0, "CDrawJpeg"}};
    EXPECT_EQ(seen, expected);
    // The tip numbers photos from 1 while the page index counts from 0.
    EXPECT_EQ(v.PageTipText(0), "Index: 1\r\nPhoto: red.jpg");
    EXPECT_TRUE(v.IsPageTipActive());
}

TEST_F(ZELViewTest, SelectedObjectsRepaintWithTheirHandlesOnlyWhileTheSelectionShows) {
    CZELView& v = Open({"red.jpg"}, 0);
    CDrawObj* photo = document.GetObjects().front();
    photo->m_position = RECT{300, 200, 100, 50};  // given the wrong way round
    using pagefixture::operator==;
    // The rectangle given right-left and bottom-top is normalised to 100,50 to 300,200 and grown
    // by one pixel on each side.
    EXPECT_TRUE(v.InvalidationRect(photo) == (RECT{99, 49, 301, 201}));
    v.Select(photo);
    EXPECT_TRUE(v.InvalidationRect(photo) == (RECT{99, 49, 301, 201}));
    v.SetSelectionShown(true);
    // With the selection shown, the handles widen the normalised rectangle by 5 left, 6 up, 6
    // right and 5 down.
    EXPECT_TRUE(v.InvalidationRect(photo) == (RECT{95, 44, 306, 205}));
    // The document's removal drops the object from the selection.
    v.OnUpdate(nullptr, kHintRemoveAllObjects, nullptr);
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_TRUE(v.Selection().empty());
}

TEST_F(ZELViewTest, EmptyAlbumHasOnlyItsCovers) {
    CZELView& v = Open({});
    EXPECT_EQ(v.GetPageIndex(), kPageFrontCover);
    // With no photos, the next page after the front cover is the back cover.
    v.ShowNextPage();
    EXPECT_EQ(v.GetPageIndex(), kPageBackCover);
    EXPECT_EQ(PageObject(), "CDrawCover");
    // No photo page means no tip.
    EXPECT_FALSE(v.IsPageTipActive());
}

TEST_F(ZELViewTest, PhotoWithAnAlbumPageFileShowsThatPageOverTheWholePage) {
    CZELView& v = Open({"composed.jpg"}, 0);
    ASSERT_EQ(PageObject(), "CDrawCover");
    auto* page = static_cast<CDrawCover*>(document.GetObjects()[0]);
    // The object drawn is the .x9k page file, not the photo itself.
    EXPECT_EQ(page->GetPath(), folder + "/composed.x9k");
    EXPECT_TRUE(page->HasPicture());
    EXPECT_TRUE(pagefixture::operator==(page->m_position, v.GetPageRect()));
    EXPECT_EQ(v.PageTipText(0), "Index:  1\r\nPhoto:  composed.jpg\r\nAlbum Page: composed.x9k");
    const QImage image = v.RenderPage();
    EXPECT_TRUE(Near(image.pixel(500, 400), Qt::magenta));
    // The page file covers the inside strip too.
    EXPECT_TRUE(Near(image.pixel(60, 300), Qt::magenta));
}

TEST_F(ZELViewTest, PhotoPageDrawsEveryLayerInItsPlace) {
    CZELView& v = Open({"red.jpg"}, 0);
    const QImage image = v.RenderPage();
    SaveWhenAsked(image, "photo-page.png");
    EXPECT_EQ(QColor(image.pixel(50, 10)), kHeaderLeft);
    EXPECT_EQ(QColor(image.pixel(1000, 10)), kHeaderRight);
    EXPECT_EQ(QColor(image.pixel(1004, 698)), kSkin);  // outside the page: the frame's skin
    EXPECT_EQ(QColor(image.pixel(5, 300)), kSkin);
    EXPECT_EQ(QColor(image.pixel(60, 300)), kStrip);  // the inside strip at the page's left
    EXPECT_EQ(QColor(image.pixel(150, 670)), kPage);  // page below the photo area
    // 549,376 is the photo area's centre, the midpoint of the 399..699 by 176..576 placement
    // checked in the first case.
    EXPECT_TRUE(Near(image.pixel(549, 376), Qt::red));
    // The photo's light grey frame lies just outside the photo (400 x 300 centred).
    EXPECT_EQ(QColor(image.pixel(348, 300)), QColor(192, 192, 192));
}

TEST_F(ZELViewTest, CoversAreStretchedOverThePageWithoutTheStrip) {
    CZELView& v = Open({"red.jpg"});
    QImage front = v.RenderPage();
    SaveWhenAsked(front, "front-cover.png");
    EXPECT_TRUE(Near(front.pixel(500, 400), Qt::yellow));
    // Near the left edge and below the 64-pixel header, the cover's colour still shows, so the
    // cover stretches over the whole page.
    EXPECT_TRUE(Near(front.pixel(20, 70), Qt::yellow));
    EXPECT_EQ(QColor(front.pixel(50, 10)), kHeaderLeft);
    // Previous from the front cover wraps round to the back cover.
    v.ShowPreviousPage();
    const QImage back = v.RenderPage();
    SaveWhenAsked(back, "back-cover.png");
    EXPECT_TRUE(Near(back.pixel(60, 300), Qt::cyan));
}

TEST_F(ZELViewTest, MissingCoversAndADamagedPhotoLeaveThePageInItsColour) {
    CZELView& v = Open({"damaged.jpg"}, kPageNotOpen, false);
    QImage cover = v.RenderPage();
    // With no cover files, the cover is just the page colour.
    EXPECT_EQ(QColor(cover.pixel(500, 400)), kPage);
    EXPECT_EQ(QColor(cover.pixel(60, 300)), kPage);  // no strip on a cover
    EXPECT_TRUE(sink.Messages().empty());            // a missing skin picture is no error

    v.ShowNextPage();
    ASSERT_EQ(PageObject(), "CDrawJpeg");
    // The damaged file still yields a photo object, only without a picture, and the load failure
    // reaches the sink.
    EXPECT_FALSE(static_cast<CDrawPhoto*>(document.GetObjects()[0])->HasPicture());
    EXPECT_FALSE(sink.Messages().empty());
    EXPECT_EQ(v.PageTipText(0), "Index: 1\r\nPhoto: damaged.jpg");
    const QImage page = v.RenderPage();
    EXPECT_EQ(QColor(page.pixel(549, 376)), kPage);
    EXPECT_EQ(QColor(page.pixel(60, 300)), kStrip);
    v.ShowNextPage();
    // The damaged page still steps on to the back cover like any other page.
    EXPECT_EQ(v.GetPageIndex(), kPageBackCover);
}

TEST_F(ZELViewTest, DrawingAPartDrawsWhatTheWholePageHasThere) {
    CZELView& v = Open({"red.jpg"}, 0);
    const QImage whole = v.RenderPage();
    // The part is painted onto white, so anything DrawPage touches outside `area` would show up
    // against it.
    QImage part(whole.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    const QRect area(300, 50, 400, 300);
    {
        QPainter painter(&part);
        v.DrawPage(painter, area);
    }
    // Inside the area the part must match the full render, and the pixel just outside it, at
    // 299,49, must stay white.
    EXPECT_EQ(part.copy(area), whole.copy(area));
    EXPECT_EQ(QColor(part.pixel(299, 49)), QColor(Qt::white));
}

}  // namespace
