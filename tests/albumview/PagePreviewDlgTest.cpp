#include "albumview/PagePreviewDlg.h"

#include "albumview/CoverTitle.h"

#include "albumview/PageGeometry.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/ScreenScale.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Holds the skin's reads until the test opens it (or the wait limit passes, so that a panel that
// waits for the read cannot hang the test).
class ReadLatch {
public:
    ~ReadLatch() { Open(); }
    void Pass() {
        std::unique_lock lock(m_mutex);
        m_opened.wait_for(lock, std::chrono::milliseconds(testenv::kEventLimitMs),
                          [this] { return m_open; });
        m_passed = true;
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    bool Passed() {
        std::lock_guard lock(m_mutex);
        return m_passed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    bool m_passed = false;
};

class StubHost : public IPagePreviewHost {
public:
    std::string userCover;
    std::string organizerTheme = "Dream Sky";
    std::string defaultTheme = "Snowy Day";
    std::string skinFolder;
    std::string flipIni;
    std::vector<std::string> extracted;
    int turnFilesAsked = 0;
    ReadLatch* hold = nullptr;

    std::string UserCoverPageFile() const override { return userCover; }
    std::string OrganizerCoverTheme() const override { return organizerTheme; }
    void SetOrganizerCoverTheme(const std::string& theme) override { organizerTheme = theme; }
    std::string DefaultCoverTheme() const override { return defaultTheme; }
    bool ReadSkinEntry(const std::string& entry, std::string& bytes) override {
        if (hold)
            hold->Pass();
        extracted.push_back(entry);
        std::optional<std::string> read = platform::ReadTextFile(skinFolder + "/cover.jpg");
        bytes = read.value_or("");
        return read.has_value();
    }
    PageTurnFiles OrganizerTurnFiles() override {
        ++turnFilesAsked;
        return PageTurnFiles{flipIni, ""};
    }
};

// The organizer view stand-in: counts the start-up message.
class OwnerView : public QWidget {
public:
    int startups = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == platform::CUserMessageEvent::EventType()) {
            if (static_cast<platform::CUserMessageEvent*>(event)->Message() == UM_ORG_STARTUP)
                ++startups;
            return true;
        }
        return QWidget::event(event);
    }
};

class PagePreviewDlgTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("preview");
        host.skinFolder = folder;
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/cover.jpg", 60, 40, Qt::yellow));
        host.flipIni = folder + "/qiv001.ini";
        ASSERT_TRUE(testenv::WriteFile(host.flipIni, "[SETTING]\nTOTAL=4\nSLEEP=5\nSWING=10\n"));
        owner.resize(400, 300);
        owner.show();
        panel = std::make_unique<CPagePreviewDlg>(owner, host);
    }

    // The panel as the window paints it.
    QImage Painted() { return panel->grab().toImage(); }

    bool WaitForEnd() {
        return QTest::qWaitFor([this] { return !panel->IsTurnRunning(); }, testenv::kEventLimitMs);
    }

    std::string folder;
    StubHost host;
    OwnerView owner;
    std::unique_ptr<CPagePreviewDlg> panel;
};

}  // namespace

TEST_F(PagePreviewDlgTest, CoversThePageAreaWithTheOrganizerTheme) {
    panel->LoadCover();
    ASSERT_TRUE(panel->HasCover());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(host.extracted, std::vector<std::string>{"coverpg\\Dream Sky.jpg"});
    const RECT page = ComputePageGeometry(400, 300).page;
    EXPECT_EQ(panel->geometry(),
              QRect(page.left - 1, page.top - 1, page.Width() + 1, page.Height() + 2));

    // The picture: a dark grey frame at the left, top and bottom around the stretched cover.
    const QImage picture = panel->RenderCover(panel->size());
    EXPECT_EQ(picture.pixel(0, 10), qRgb(102, 102, 102));
    EXPECT_EQ(picture.pixel(10, 0), qRgb(102, 102, 102));
    EXPECT_TRUE(pagefixture::Near(picture.pixel(10, 10), Qt::yellow));
    EXPECT_TRUE(pagefixture::Near(picture.pixel(picture.width() - 2, 10), Qt::yellow));
}

// The skin stores the cover page with an empty plate: the panel writes the title and the
// theme's name on the picture it decodes, so the cover a user clicks open carries them.
TEST_F(PagePreviewDlgTest, TheCoverCarriesItsTitleOnItsPlate) {
    const QColor cream(0xfb, 0xf3, 0xe1);
    // A cream page whose plate has a dark frame along its top: the words take its ink.
    QImage page(978, 622, QImage::Format_RGB32);
    page.fill(cream);
    for (int x = 319; x < 749; ++x)
        for (int y = 224; y < 229; ++y)
            page.setPixelColor(x, y, QColor(0x40, 0x20, 0x10));
    ASSERT_TRUE(page.save(QString::fromStdString(folder + "/cover.jpg"), "JPG", 95));
    panel->LoadCover();
    ASSERT_TRUE(panel->HasCover());
    // The page at its own size inside the panel's one-pixel frame.
    const QImage picture = panel->RenderCover(QSize(980, 624));
    int rowsWithLetters = 0;
    for (int y = 232; y < 395; ++y) {
        bool plain = true;
        for (int x = 330; x < 750 && plain; ++x)
            plain = pagefixture::Near(picture.pixel(x, y), cream, 12);
        rowsWithLetters += plain ? 0 : 1;
    }
    EXPECT_GT(rowsWithLetters, 40) << "the title and the theme's name are written on the plate";
    EXPECT_TRUE(pagefixture::Near(picture.pixel(100, 100), cream, 12)) << "and nothing outside it";
}

// On a screen scaled by 2 the plate's words are drawn at the screen's pixels: the panel shows
// them as sharp as words written on a cover of twice the size, not the words of the cover's own
// size enlarged.
TEST_F(PagePreviewDlgTest, TheCoversWordsAreDrawnAtTheScreensScale) {
    if (!testenv::OnDoubleScaleScreen()) return;
    const QColor cream(0xfb, 0xf3, 0xe1);
    QImage cover(978, 622, QImage::Format_RGB32);
    cover.fill(cream);
    for (int x = 319; x < 749; ++x)
        for (int y = 224; y < 229; ++y) cover.setPixelColor(x, y, QColor(0x40, 0x20, 0x10));
    ASSERT_TRUE(cover.save(QString::fromStdString(folder + "/cover.jpg"), "JPG", 95));
    cover = QImage(QString::fromStdString(folder + "/cover.jpg")).convertToFormat(QImage::Format_RGB32);
    owner.resize(1000, 700);
    panel->LoadCover();
    ASSERT_TRUE(panel->HasCover());
    const QImage shown = Painted();
    ASSERT_EQ(shown.size(), panel->size() * 2);

    // The cover lies inside the panel's one-pixel frame; the plate, scaled with it.
    const QSize inside = panel->size() - QSize(2, 2);
    const QRect plate(2 + 319 * 2 * inside.width() / 978, 2 + 226 * 2 * inside.height() / 622,
                      430 * 2 * inside.width() / 978, 170 * 2 * inside.height() / 622);
    const auto words = [](QImage page) {
        EXPECT_TRUE(WriteCoverWords("coverpg\\Dream Sky.jpg", page));
        return page;
    };
    const QImage sharp = words(cover.scaled(inside * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage small = words(cover.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The mean difference per channel over the plate.
    const auto distance = [&](const QImage& drawn) {
        double sum = 0;
        for (int y = plate.top(); y <= plate.bottom(); ++y)
            for (int x = plate.left(); x <= plate.right(); ++x) {
                const QRgb a = shown.pixel(x, y), b = drawn.pixel(x - 2, y - 2);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        return sum / (3.0 * plate.width() * plate.height());
    };
    const double toSharp = distance(sharp);
    const double toEnlarged = std::min(distance(small.scaled(inside * 2)),
                                       distance(small.scaled(inside * 2, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation)));
    EXPECT_LT(toSharp * 2, toEnlarged) << "to the sharp words " << toSharp << ", to the enlarged " << toEnlarged;
}

TEST_F(PagePreviewDlgTest, WhichCoverItShows) {
    // The user-edited cover wins: the theme is neither consulted nor changed.
    host.userCover = folder + "/qiv_cvpg.x9k";
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(host.userCover, 50, 30, Qt::green));
    host.organizerTheme = "User Edited Cover";
    panel->LoadCover();
    EXPECT_TRUE(host.extracted.empty());
    EXPECT_EQ(host.organizerTheme, "User Edited Cover");
    EXPECT_TRUE(pagefixture::Near(panel->RenderCover(QSize(40, 30)).pixel(20, 15), Qt::green));

    // Without its file, "User Edited Cover" gives way to the default album cover.
    std::filesystem::remove(host.userCover);
    host.organizerTheme = "user edited cover";
    panel->LoadCover();
    EXPECT_EQ(host.organizerTheme, "Snowy Day");
    Painted();
    EXPECT_EQ(host.extracted.back(), "coverpg\\Snowy Day.jpg");

    // No theme at all is the default one too.
    host.organizerTheme = "Autumn Brown";
    panel->LoadCover();
    Painted();
    host.organizerTheme.clear();
    panel->LoadCover();
    Painted();
    EXPECT_EQ(host.extracted.back(), "coverpg\\Snowy Day.jpg");
}

TEST_F(PagePreviewDlgTest, RelayoutsKeepTheCoverUntilItsSourceChanges) {
    // The window paints between its relayouts.
    panel->LoadCover();
    Painted();
    panel->LoadCover();
    Painted();
    EXPECT_EQ(host.extracted.size(), 1u) << "the same cover is not taken from the skin again";
    host.organizerTheme = "Autumn Brown";
    panel->LoadCover();
    Painted();
    EXPECT_EQ(host.extracted.back(), "coverpg\\Autumn Brown.jpg");

    // The user's cover file rewritten under the same name is shown at the next relayout.
    host.userCover = folder + "/qiv_cvpg.x9k";
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(host.userCover, 50, 30, Qt::green));
    platform::SendUserMessage(panel.get(), UM_RELAYOUT);
    EXPECT_TRUE(pagefixture::Near(panel->RenderCover(QSize(40, 30)).pixel(20, 15), Qt::green));
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(host.userCover, 64, 48, Qt::blue));
    platform::SendUserMessage(panel.get(), UM_RELAYOUT);
    EXPECT_TRUE(pagefixture::Near(panel->RenderCover(QSize(40, 30)).pixel(20, 15), Qt::blue));
}

TEST_F(PagePreviewDlgTest, ACoverStartedEarlyIsTakenOnceAndADamagedUserCoverGivesWayToTheTheme) {
    host.userCover = folder + "/qiv_cvpg.x9k";
    ASSERT_TRUE(testenv::WriteFile(host.userCover, "no picture"));
    // The decode runs while the owner builds its other windows; nothing shows before it is taken.
    panel->StartLoadingCover();
    EXPECT_FALSE(panel->isVisible());
    panel->LoadCover();
    ASSERT_TRUE(panel->HasCover());
    EXPECT_TRUE(panel->isVisible());
    // The damaged file is found out when the cover is taken, at the first paint.
    EXPECT_TRUE(pagefixture::Near(Painted().pixel(20, 15), Qt::yellow));
    EXPECT_EQ(host.extracted, std::vector<std::string>{"coverpg\\Dream Sky.jpg"});
    panel->LoadCover();
    EXPECT_TRUE(pagefixture::Near(Painted().pixel(20, 15), Qt::yellow));
    EXPECT_EQ(host.extracted.size(), 1u);
}

// The skin's page was read but is no picture: the owner kept the panel, which has nothing to
// show; it goes at once and the owner's start goes on, whether it is painted or clicked first.
TEST_F(PagePreviewDlgTest, ACoverThatCannotBeDecodedOpensAtOnce) {
    ASSERT_TRUE(testenv::WriteFile(folder + "/cover.jpg", "no picture"));
    const std::vector<std::pair<const char*, std::function<void(CPagePreviewDlg&)>>> firsts = {
        {"painted", [](CPagePreviewDlg& p) { p.grab(); }},
        {"clicked",
         [](CPagePreviewDlg& p) { QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(20, 20)); }},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        owner.startups = 0;
        panel = std::make_unique<CPagePreviewDlg>(owner, host);
        panel->LoadCover();
        EXPECT_TRUE(panel->HasCover()) << "the page was found";
        first(*panel);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return owner.startups == 1; }, testenv::kEventLimitMs));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(panel->HasCover());
        platform::SendUserMessage(panel.get(), UM_RELAYOUT);
        EXPECT_FALSE(panel->isVisible()) << "it does not come back";
    }
}

// The window is laid out and shown while the cover is still read and decoded on its worker: the
// panel's first paint takes the cover, so the window never shows the panel without it.
TEST_F(PagePreviewDlgTest, TheRelayoutDoesNotWaitForTheCoverButItsFirstPaintShowsIt) {
    ReadLatch latch;
    host.hold = &latch;
    panel->StartLoadingCover();
    platform::SendUserMessage(panel.get(), UM_RELAYOUT);
    EXPECT_FALSE(latch.Passed()) << "the relayout waited for the cover";
    EXPECT_TRUE(panel->isVisible());
    latch.Open();
    const QImage shown = Painted();
    EXPECT_EQ(shown.pixel(0, 10), qRgb(102, 102, 102));
    EXPECT_TRUE(pagefixture::Near(shown.pixel(10, 10), Qt::yellow));
    EXPECT_TRUE(pagefixture::Near(shown.pixel(shown.width() - 2, shown.height() / 2), Qt::yellow));
}

TEST_F(PagePreviewDlgTest, OneTurnThenTheOrganizerStarts) {
    panel->LoadCover();
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(panel->IsTurnStarted());
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, QPoint(20, 20));  // does nothing
    ASSERT_TRUE(WaitForEnd());
    QTest::qWait(20);  // the last queued steps
    EXPECT_EQ(host.turnFilesAsked, 1);
    EXPECT_EQ(panel->FramesShown(), 4);
    EXPECT_EQ(owner.startups, 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->HasCover());

    // A later size change of the organizer does not bring the cover back.
    platform::SendUserMessage(panel.get(), UM_RELAYOUT);
    EXPECT_FALSE(panel->isVisible());
}

// A turn with nothing to draw in (a panel of no size, frames that cannot be made) still opens
// the cover: the organizer starts.
TEST_F(PagePreviewDlgTest, ATurnThatCannotBeDrawnStillStartsTheOrganizer) {
    panel->LoadCover();
    panel->resize(0, 0);
    panel->StartTurn();
    ASSERT_TRUE(QTest::qWaitFor([this] { return owner.startups == 1; }, testenv::kEventLimitMs))
        << "the cover stays and the organizer never starts";
    EXPECT_FALSE(panel->IsTurnRunning());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PagePreviewDlgTest, FramesWhenTheFlipFileHasNoCount) {
    ASSERT_TRUE(testenv::WriteFile(host.flipIni, "[SETTING]\nSLEEP=1\nSWING=10\n"));
    panel->LoadCover();
    panel->StartTurn();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(panel->FramesShown(), CPagePreviewDlg::kDefaultFrames);
}

TEST_F(PagePreviewDlgTest, StopRequestHidesWithoutStartingTheOrganizer) {
    ASSERT_TRUE(testenv::WriteFile(host.flipIni, "[SETTING]\nTOTAL=20\nSLEEP=50\nSWING=10\n"));
    panel->LoadCover();
    panel->StartTurn();
    QTest::qWait(60);
    panel->RequestStop();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_LT(panel->FramesShown(), 20);
    EXPECT_EQ(owner.startups, 0);
    EXPECT_FALSE(panel->isVisible());
}
