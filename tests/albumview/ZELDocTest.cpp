/*
 * Tests CZELDoc, which holds an ordered list of drawing objects and a list of views. Added objects
 * get a back pointer to the document, and removing, closing or destroying the document deletes
 * them and tells each registered view to drop them from its selection. Drawing paints every object
 * in order and adds selection handles only for a view that shows its selection, never on a
 * printer. TracedObj writes its deletions and draw calls into counters the fixture owns, and
 * FakeView records drops and update hints, so the tests read ownership and notification from them.
 */
#include "albumview/DrawObj.h"
#include "albumview/ZELDoc.h"
#include "tests/albumview/PageFixtures.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using pagefixture::FakeView;

namespace {

// Counts its deletions and logs its drawing, so order and ownership can be seen.
class TracedObj : public CDrawObj {
public:
    // Places each object at x 10*id, so ids 1 and 2 sit apart at (10,10)-(18,18) and
    // (20,10)-(28,18) inside the 60x40 drawing surface.
    TracedObj(int id, int& deaths, std::vector<int>& drawn)
        : CDrawObj(RECT{10 * id, 10, 10 * id + 8, 18}), m_id(id), m_deaths(deaths), m_drawn(drawn) {}
    // The counter is a reference into the fixture, so a deletion stays visible after the object is
    // gone.
    ~TracedObj() override { ++m_deaths; }
    void Draw(QPainter&) override { m_drawn.push_back(m_id); }
    // Takes the view's photo rectangle, so FitObjectsToView can be checked by comparing positions.
    void FitToView(const IAlbumView& view) override { m_position = view.GetPhotoRect(); }

private:
    int m_id;
    int& m_deaths;
    std::vector<int>& m_drawn;
};

class ZELDocTest : public ::testing::Test {
protected:
    // Objects are made on the heap because the document deletes them; no test frees them itself.
    TracedObj* Make(int id) { return new TracedObj(id, deaths, drawn); }

    // Declared before doc so they outlive it: the document's destructor deletes the TracedObj
    // objects it still holds, and their destructors write here.
    int deaths = 0;
    std::vector<int> drawn;
    CZELDoc doc;
    FakeView first, second;
};

TEST_F(ZELDocTest, AddKeepsOrderAndSetsTheBackPointer) {
    TracedObj* a = Make(1);
    TracedObj* b = Make(2);
    doc.Add(a);
    doc.Add(b);
    EXPECT_EQ(doc.GetObjects(), (std::vector<CDrawObj*>{a, b}));
    EXPECT_EQ(a->m_pDocument, &doc);
    EXPECT_EQ(b->m_pDocument, &doc);
}

// Remove deletes its argument even when it is not in the list and reports it to both views' drop
// lists; the modified flag set beforehand stays set through both removals.
TEST_F(ZELDocTest, RemoveDropsFromEverySelectionAndDeletesEvenWhenNotListed) {
    doc.AddView(&first);
    doc.AddView(&second);
    TracedObj* listed = Make(1);
    TracedObj* stray = Make(2);
    doc.Add(listed);
    doc.SetModifiedFlag(TRUE);

    doc.Remove(stray);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.dropped, std::vector<CDrawObj*>{stray});
    EXPECT_EQ(second.dropped, std::vector<CDrawObj*>{stray});
    EXPECT_EQ(doc.GetObjects().size(), 1u);

    doc.Remove(listed);
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_TRUE(doc.IsModified()) << "removing objects does not touch the modified flag";
}

// Three objects give three deletions and three drops at the one registered view, and the list ends
// empty.
TEST_F(ZELDocTest, CloseDeletesEachObjectOnce) {
    doc.AddView(&first);
    for (int id = 1; id <= 3; ++id) doc.Add(Make(id));
    doc.OnCloseDocument();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(first.dropped.size(), 3u);
    EXPECT_TRUE(doc.GetObjects().empty());
}

// The document lives only inside the block, so its destructor must delete the two objects it still
// holds.
TEST_F(ZELDocTest, DestroyingTheDocumentDeletesWhatIsLeft) {
    {
        CZELDoc local;
        local.Add(Make(1));
        local.Add(Make(2));
    }
    EXPECT_EQ(deaths, 2);
}

// Neither an absent path nor an empty one fails or clears the list; OnNewDocument then succeeds
// and leaves the document unmodified.
TEST_F(ZELDocTest, OpeningAnyPathSucceedsAndChangesNothing) {
    TracedObj* a = Make(1);
    doc.Add(a);
    EXPECT_EQ(doc.OnOpenDocument("/no/such/album.zel"), TRUE);
    EXPECT_EQ(doc.OnOpenDocument(""), TRUE);
    EXPECT_EQ(doc.GetObjects(), std::vector<CDrawObj*>{a});
    EXPECT_EQ(doc.OnNewDocument(), TRUE);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ZELDocTest, FitObjectsToViewFitsEveryObject) {
    TracedObj* a = Make(1);
    TracedObj* b = Make(2);
    doc.Add(a);
    doc.Add(b);
    first.photoRect = RECT{5, 6, 70, 80};
    doc.FitObjectsToView(first);
    EXPECT_TRUE(pagefixture::operator==(a->m_position, first.photoRect));
    EXPECT_TRUE(pagefixture::operator==(b->m_position, first.photoRect));
}

// Changing a pen colour sends one kHintInvalidateObject update, paired with the object, to each
// registered view; after RemoveView the second view gets no more updates.
TEST_F(ZELDocTest, InvalidateReachesEveryViewWithTheObject) {
    doc.AddView(&first);
    doc.AddView(&second);
    TracedObj* a = Make(1);
    doc.Add(a);
    a->SetPenColor(RGB(1, 2, 3));
    ASSERT_EQ(first.updates.size(), 1u);
    EXPECT_EQ(first.updates[0], std::make_pair(kHintInvalidateObject, static_cast<CDrawObj*>(a)));
    EXPECT_EQ(second.updates.size(), 1u);
    doc.RemoveView(&second);
    a->SetBrushColor(RGB(1, 2, 3));
    EXPECT_EQ(first.updates.size(), 2u);
    EXPECT_EQ(second.updates.size(), 1u);
}

// Handles are squares inverted around the corners; white turns black.
int CountBlack(const QImage& surface) {
    // Counts exactly black pixels. The surface is white and TracedObj paints nothing, so any black
    // comes from handles.
    int count = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) count += surface.pixel(x, y) == qRgb(0, 0, 0);
    }
    return count;
}

TEST_F(ZELDocTest, DrawPaintsInOrderAndShowsHandlesOnlyWhenTheViewShowsItsSelection) {
    struct Case {
        bool shown;
        bool selected;
        bool handles;
    };
    // Handles appear only when the view shows its selection and the object is selected; in every
    // case both objects draw in the order they were added.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        CZELDoc local;
        drawn.clear();
        TracedObj* a = Make(1);
        TracedObj* b = Make(2);
        local.Add(a);
        local.Add(b);
        FakeView view;
        view.selectionShown = c.shown;
        if (c.selected) view.selection.insert(b);
        QImage surface = pagefixture::WhiteSurface(60, 40);
        {
            // The painter is scoped so it ends before the surface is read.
            QPainter painter(&surface);
            local.Draw(painter, view);
        }
        EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
        EXPECT_EQ(CountBlack(surface) > 0, c.handles) << c.shown << c.selected;
    }
}

// A printer stand-in that only counts what is painted on it.
class CountingEngine : public QPaintEngine {
public:
    // Each drawing call that reaches the engine adds one, so zero means nothing was painted.
    int paints = 0;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++paints; }
    void drawRects(const QRect*, int) override { ++paints; }
    void drawRects(const QRectF*, int) override { ++paints; }
    void drawPoints(const QPointF*, int) override { ++paints; }
    void drawPoints(const QPoint*, int) override { ++paints; }
    void drawPath(const QPainterPath&) override { ++paints; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++paints; }
    Type type() const override { return QPaintEngine::User; }
};

class PrinterDevice : public QPaintDevice {
public:
    CountingEngine engine;
    // Reports itself as a printer to QPainter and to the code drawing on it.
    int devType() const override { return QInternal::Printer; }
    QPaintEngine* paintEngine() const override { return const_cast<CountingEngine*>(&engine); }

protected:
    // A 600x400 device at 96 dpi with a pixel ratio of 1; the scaled ratio is the scale factor
    // times that ratio.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return 600;
        case PdmHeight: return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// The selected object's Draw runs once, yet nothing reaches the engine, so no handles were added;
// painting the handles directly on the same device then counts.
TEST_F(ZELDocTest, PrintingNeverShowsHandles) {
    TracedObj* a = Make(1);
    doc.Add(a);
    first.selection.insert(a);
    PrinterDevice printer;
    {
        QPainter painter(&printer);
        doc.Draw(painter, first);
    }
    EXPECT_EQ(drawn, std::vector<int>{1});
    EXPECT_EQ(printer.engine.paints, 0);
    // The same device painted on directly does count: the check above can fail.
    {
        QPainter painter(&printer);
        a->DrawSelection(painter, CDrawObj::selected);
    }
    EXPECT_GT(printer.engine.paints, 0);
}

}  // namespace
