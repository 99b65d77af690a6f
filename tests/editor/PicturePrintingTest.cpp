#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <algorithm>

#include "core/account/AccountRecord.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

#include "editor/app/PicturePrinting.h"
#include "editor/document/QivImagerDoc.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"
#include "core/files/MessageFormat.h"
#include "editor/strings/ImagerStrings.h"
#include "tests/create/WhenShown.h"
#include "tests/editor/DocFixtures.h"

namespace {

TEST(PicturePrinting, PlacementKeepsThePhysicalSizeOrShrinksToThePageCentred) {
    const QRect page(0, 0, 4800, 6600);  // A4-ish at 600 dpi
    struct Case {
        QSize picture;
        QSizeF dpi;
        QRect expected;
    } cases[] = {
        // 4 x 2 inches at 300 dpi stay 4 x 2 inches at 600 dpi, centred.
        {{1200, 600}, {300, 300}, QRect(1200, 2700, 2400, 1200)},
        // Too wide for the page: made as wide as the page, proportions kept.
        {{9600, 2400}, {300, 300}, QRect(0, 2700, 4800, 1200)},
        // Too tall: as tall as the page.
        {{1000, 13200}, {300, 300}, QRect(2150, 0, 500, 6600)},
        // No resolution in the file: taken at 96 dpi.
        {{96, 48}, {0, 0}, QRect(2100, 3150, 600, 300)},
        // Different resolutions across and down.
        {{300, 300}, {300, 150}, QRect(2100, 2700, 600, 1200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintedPlacement(c.picture, c.dpi, page, QSizeF(600, 600)), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    EXPECT_TRUE(imager::PrintedPlacement({}, {300, 300}, page, {600, 600}).isEmpty());
    EXPECT_TRUE(imager::PrintedPlacement({10, 10}, {300, 300}, QRect(), {600, 600}).isEmpty());
    // Offset printable areas keep their offset.
    EXPECT_EQ(imager::PrintedPlacement({600, 600}, {600, 600}, QRect(100, 200, 600, 600), {600, 600}),
              QRect(100, 200, 600, 600));
}

// Print to File proposes a PDF beside the photo, whatever the editor's current folder: started
// from ZELapp that is the program folder, which only holds what was installed.
TEST(PicturePrinting, PrintToFileProposesThePhotosFolderNotTheCurrentOne) {
    // Below the home folder, where an installation lives (Qt's dialog proposes the current
    // folder only there).
    const std::string program = std::string(getenv("HOME")) + "/.local/share/mnemora-print";
    std::filesystem::create_directories(program);
    const std::string album = testenv::MakeTempFolder("album");
    const std::string photo = album + "/flower.jpg";
    ASSERT_TRUE(doctest::SavePicture(doctest::Solid(40, 30, Qt::yellow), photo, kImageJpeg));
    CQivImagerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    platform::OverrideProgramFolder(program);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(program)));

    QString proposed = "(no dialog)";
    WhenShown<QPrintDialog>([&proposed](QPrintDialog& dialog) {
        if (auto* name = dialog.findChild<QLineEdit*>("filename"))
            proposed = name->text();
        dialog.reject();
    });
    EXPECT_FALSE(imager::PrintDocument(nullptr, doc));
    QDir::setCurrent(before);
    platform::OverrideProgramFolder("");
    EXPECT_EQ(proposed.toStdString(), album + "/flower.pdf");
}

// Each print dialog shown while `action` runs goes to `answer`, which must close it.
void WithPrintDialogs(const std::function<void()>& action, const std::function<void(QPrintDialog&)>& answer) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
            answer(*dialog);
    });
    poll.start();
    action();
}

// A PDF is no photo to the Photo Protector's walk: printed into it, a locked photo would stay
// readable there for good. Printing one of its photos asks first, before the print dialog, of
// that one photo; the dialog proposes Pictures, and a file placed inside it is refused.
TEST(PicturePrinting, PrintToFileOfAProtectorPhotoAsksFirstAndNeverWritesIntoTheProtector) {
    namespace fs = std::filesystem;
    const std::string root = testenv::MakeHomeFolder("account") + "/Folder-Album";
    const std::string protector = root + "/Photo Protector";
    fs::create_directories(protector + "/Family");
    AccountRecord account;
    account.m_OptionBlock.root = root;
    ASSERT_TRUE(account.SaveOptionBlock());
    const std::string photo = protector + "/Family/Canon_40D.jpg";
    ASSERT_TRUE(doctest::SavePicture(doctest::Solid(40, 30, Qt::yellow), photo, kImageJpeg));
    CQivImagerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    const std::string pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    fs::create_directories(pictures);

    // What the user met, in order: "question", "dialog", "refusal".
    std::vector<std::string> met, asked;
    int answer = IDNO;
    zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t type) {
        const bool question = (type & MB_TYPEMASK) == MB_YESNO;
        met.push_back(question ? "question" : "refusal");
        asked.push_back(text);
        return question ? answer : IDOK;
    });
    // Each dialog: what it proposes is kept, then the file named next is chosen.
    std::vector<std::string> proposed, chosen;
    const auto print = [&] {
        size_t next = 0;
        bool printed = false;
        WithPrintDialogs([&] { printed = imager::PrintDocument(nullptr, doc); },
                         [&](QPrintDialog& dialog) {
                             met.push_back("dialog");
                             auto* name = dialog.findChild<QLineEdit*>("filename");
                             proposed.push_back(name ? name->text().toStdString() : "(no file field)");
                             if (!name || next == chosen.size()) {
                                 dialog.reject();
                                 return;
                             }
                             name->setText(QString::fromStdString(chosen[next++]));
                             dialog.accept();
                         });
        return printed;
    };

    // No to the question: no dialog, nothing written.
    chosen = {pictures + "/Canon_40D.pdf"};
    EXPECT_FALSE(print());
    EXPECT_EQ(met, std::vector<std::string>{"question"});
    ASSERT_EQ(asked.size(), 1u);
    // The question is of the one photo printed, not of an album's photos.
    EXPECT_NE(asked[0].find("This photo is kept in the Photo Protector"), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find("photos"), std::string::npos) << asked[0];
    EXPECT_FALSE(fs::exists(pictures + "/Canon_40D.pdf"));

    // Yes: the dialog proposes a place outside the Photo Protector; a file inside it is refused,
    // and the dialog comes again; the place outside prints, with no second question.
    met.clear();
    asked.clear();
    answer = IDYES;
    chosen = {protector + "/Family/Canon_40D.pdf", pictures + "/Canon_40D.pdf"};
    EXPECT_TRUE(print());
    EXPECT_EQ(met, (std::vector<std::string>{"question", "dialog", "refusal", "dialog"}));
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0], pictures + "/Canon_40D.pdf");
    EXPECT_EQ(proposed[1], pictures + "/Canon_40D.pdf");
    EXPECT_FALSE(fs::exists(protector + "/Family/Canon_40D.pdf"));
    EXPECT_TRUE(fs::exists(pictures + "/Canon_40D.pdf"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find(protector + "/Family/Canon_40D.pdf"), std::string::npos) << asked[1];
    zel::SetZelMessageBoxAnswerer({});
}

// The names in `folder`, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A photo named on an old system ("caf\xe9.jpg", Latin-1) prints to a PDF of its own bytes, where
// the dialog can only show the name with a stand-in; a print that cannot be written says which
// file and why, shows no success, and leaves nothing behind.
TEST(PicturePrinting, PrintToFileWritesTheNameTheUserKeptByItsOwnBytes) {
    const std::string album = testenv::MakeTempFolder("latin1");
    const std::string photo = album + "/caf\xe9.jpg";
    ASSERT_TRUE(doctest::SavePicture(doctest::Solid(40, 30, Qt::yellow), photo, kImageJpeg));
    CQivImagerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    std::vector<std::string> boxes;
    zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
        boxes.push_back(text);
        return IDOK;
    });
    const auto printAs = [&](const std::optional<QString>& typed) {
        bool printed = false;
        WithPrintDialogs([&] { printed = imager::PrintDocument(nullptr, doc); },
                         [&](QPrintDialog& dialog) {
                             auto* name = dialog.findChild<QLineEdit*>("filename");
                             if (name && typed)
                                 name->setText(*typed);
                             dialog.accept();
                         });
        return printed;
    };

    EXPECT_TRUE(printAs(std::nullopt));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Names(album), (std::vector<std::string>{"caf\xe9.jpg", "caf\xe9.pdf"}));
    EXPECT_EQ(testenv::ReadFile(album + "/caf\xe9.pdf").substr(0, 5), "%PDF-");

    // A disk that takes half the printout: no success, and the PDF printed before stays whole.
    const std::string printed = testenv::ReadFile(album + "/caf\xe9.pdf");
    {
        rlimit before {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        rlimit half = before;
        half.rlim_cur = printed.size() / 2;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
        EXPECT_FALSE(printAs(std::nullopt));
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, ignored);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find(album + "/caf"), 0u) << boxes[0];
    EXPECT_EQ(testenv::ReadFile(album + "/caf\xe9.pdf"), printed);
    EXPECT_EQ(Names(album), (std::vector<std::string>{"caf\xe9.jpg", "caf\xe9.pdf"}));
    boxes.clear();

    // A folder typed that is not there.
    const std::string gone = album + "/gone";
    EXPECT_FALSE(printAs(QString::fromStdString(gone + "/caf\xe9.pdf")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find(gone + "/caf"), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("could not be saved"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("No such file or directory"), std::string::npos) << boxes[0];
    EXPECT_EQ(Names(album), (std::vector<std::string>{"caf\xe9.jpg", "caf\xe9.pdf"}));
    zel::SetZelMessageBoxAnswerer({});
}

// The names made in a folder from the watch's start on, in order (a file written unnamed and
// linked at the end counts once, by the name it takes).
class MadeNames {
public:
    explicit MadeNames(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~MadeNames() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Watching() const { return m_fd >= 0; }
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
};

// Print to File of a photo whose name is no valid UTF-8, with the print dialog's own Print
// button: the dialog shows the name with a stand-in, a name of another file. The question about
// replacing is asked about the file that will be written, an unrelated file of the shown name
// is nobody's business, and no file but the printout is made on the way.
TEST(PicturePrinting, PrintToFileOfANameNotUtf8AsksAboutTheFileItWillWrite) {
    const std::string album = testenv::MakeTempFolder("latin1");
    const std::string photo = album + "/caf\xe9.jpg", printout = album + "/caf\xe9.pdf";
    const std::string lookalike = album + "/caf\xef\xbf\xbd.pdf";  // the name as shown
    ASSERT_TRUE(doctest::SavePicture(doctest::Solid(40, 30, Qt::yellow), photo, kImageJpeg));
    CQivImagerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    MadeNames made(album);
    ASSERT_TRUE(made.Watching());

    std::vector<std::string> asked;  // every question and box, ours or Qt's
    std::vector<int> answers;        // ours, in turn; Qt's boxes are answered No
    zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t type) {
        asked.push_back(text);
        if ((type & MB_TYPEMASK) != MB_YESNO || answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // Each time the dialog is there to act on: "print" presses its Print button, "cancel" closes it.
    std::vector<std::string> steps;
    const auto print = [&] {
        bool printed = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked.push_back(box->text().toStdString());
                box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
                return;
            }
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog || !dialog->isVisible())
                return;
            if (steps.empty() || steps.front() == "cancel") {
                dialog->reject();
            } else if (auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
                buttons->button(QDialogButtonBox::Ok)->click();
            }
            if (!steps.empty())
                steps.erase(steps.begin());
        });
        poll.start();
        printed = imager::PrintDocument(nullptr, doc);
        return printed;
    };
    const auto madeNames = [&made] {
        std::vector<std::string> names = made.Take();
        std::erase_if(names, [](const std::string& name) { return name.rfind(platform::kSaveHiddenPrefix, 0) == 0; });
        return names;
    };

    // An earlier printout of the photo: asked about by its own name; No keeps the dialog open and
    // the old printout as it was.
    testenv::WriteFile(printout, "an earlier printout");
    made.Take();
    steps = {"print", "cancel"};
    answers = {IDNO};
    EXPECT_FALSE(print());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], FillPlaceholders(ImagerString(IDS_REPLACE_QUESTION), {printout}));
    EXPECT_EQ(testenv::ReadFile(printout), "an earlier printout");
    EXPECT_EQ(madeNames(), std::vector<std::string>{});

    // Yes replaces it.
    asked.clear();
    steps = {"print"};
    answers = {IDYES};
    EXPECT_TRUE(print());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(testenv::ReadFile(printout).substr(0, 5), "%PDF-");
    EXPECT_EQ(madeNames(), std::vector<std::string>{"caf\xe9.pdf"});

    // A file of the name as shown, and no printout: nothing to ask, and that file stays as it was.
    std::filesystem::remove(printout);
    testenv::WriteFile(lookalike, "somebody else's");
    made.Take();
    asked.clear();
    steps = {"print"};
    EXPECT_TRUE(print());
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_EQ(testenv::ReadFile(printout).substr(0, 5), "%PDF-");
    EXPECT_EQ(testenv::ReadFile(lookalike), "somebody else's");
    EXPECT_EQ(madeNames(), std::vector<std::string>{"caf\xe9.pdf"});
    zel::SetZelMessageBoxAnswerer({});
}

TEST(PicturePrinting, PrintToFileNeverProposesTheProgramFolder) {
    namespace fs = std::filesystem;
    const std::string base = testenv::MakeTempFolder("proposal");
    const std::string program = base + "/mnemora/", album = base + "/album", pictures = base + "/Pictures";
    const std::string protector = base + "/Folder-Album/Photo Protector";
    for (const std::string& folder : {program + "sample folders", album, pictures, protector + "/Family"})
        fs::create_directories(folder);
    fs::create_directory_symlink(program, base + "/linked");
    const std::string home = QDir::homePath().toStdString();
    struct Case {
        const char* what;
        std::string picture, pictures, expected;
    } cases[] = {
        {"a photo of an album", album + "/flower.jpg", pictures, album + "/flower.pdf"},
        {"the organizer's cover in the program folder", program + "qiv_cvpg.x9k", pictures,
         pictures + "/qiv_cvpg.pdf"},
        {"a photo below the program folder", program + "sample folders/tree.tif", pictures, pictures + "/tree.pdf"},
        {"the program folder by a link", base + "/linked/flower.jpg", pictures, pictures + "/flower.pdf"},
        {"a new picture", "", pictures, pictures + "/print.pdf"},
        {"a new picture, no Pictures folder", "", base + "/missing", home + "/print.pdf"},
        {"a photo of the Photo Protector", protector + "/Family/Canon_40D.jpg", pictures,
         pictures + "/Canon_40D.pdf"},
        {"the Photo Protector's own", protector + "/cover.jpg", pictures, pictures + "/cover.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintToFileProposal(c.picture, program, c.pictures, protector), c.expected) << c.what;
    if (geteuid() == 0)
        GTEST_SKIP() << "the row of an album folder the user may not write needs an ordinary user: "
                        "the superuser writes any folder";
    fs::permissions(album, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(imager::PrintToFileProposal(album + "/flower.jpg", program, pictures, protector), pictures + "/flower.pdf");
    fs::permissions(album, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
