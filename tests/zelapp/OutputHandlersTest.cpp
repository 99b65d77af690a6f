// The main frame's output handlers and the Create chooser's dispatch, through the real frame:
// what each backup holds, and what reaches each output from the organizer.

#include "zelapp/OutputHandlers.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/files/MarkedFileJournal.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/RunFolderRemoval.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"
#include "create/AlbumExeDlg.h"
#include "create/AutorunCdDlg.h"
#include "create/BackupZipDlg.h"
#include "create/CreateChooserDlg.h"
#include "create/CreateStrings.h"
#include "create/DestinationSpace.h"
#include "create/EmailAlbumDlg.h"
#include "create/PhotoVcdDlg.h"
#include "create/ScreenSaverDlg.h"
#include "create/SetAlbumPasswordDlg.h"
#include "create/WallpaperDlg.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/XScreenSaver.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/SolidPhoto.h"
#include "tests/create/WhenShown.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// Every entry of an archive with its bytes.
std::map<std::string, std::string> Entries(const std::string& zipPath) {
    std::map<std::string, std::string> entries;
    CZipReader reader;
    if (!reader.Open(zipPath))
        return entries;
    for (int64_t i = 0; i < reader.EntryCount(); ++i) {
        std::string bytes;
        reader.ReadEntry(i, bytes);
        entries[reader.EntryName(i)] = bytes;
    }
    return entries;
}

// Lets `act` work on the first dialog of type T that shows within a few seconds, whatever shows
// before it (a progress window, a question). The watch ends with `owner` when none shows.
template <typename T>
void WhenShownLater(QObject* owner, std::function<void(T&)> act) {
    auto* timer = new QTimer(owner);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->isVisible()) {
                timer->deleteLater();
                act(*dialog);
                return;
            }
        }
        if (++*tries > 1000)
            timer->deleteLater();
    });
    timer->start(10);
}

// The album program's archive of a built program: its package's entry names and the archive.
struct BuiltAlbum {
    std::vector<std::string> entries;
    std::string archive;
};
BuiltAlbum ReadBuiltAlbum(const std::string& program) {
    BuiltAlbum built;
    CAlbumPackage package;
    if (package.ReadDirectory(program) != kAlbumPackageDone)
        return built;
    for (int i = 0; i < package.Count(); ++i) built.entries.push_back(package.Entry(i).GetName());
    const std::string unpacked = testenv::MakeTempFolder("unpacked");
    if (package.ExtractEntryFrom(program, package.Count() - 1, unpacked) == kAlbumPackageDone)
        built.archive = unpacked + "/$$$tmp";
    return built;
}

// A Folder-Album with a logged-in Photo Protector user, the main frame and its output handlers.
class OutputHandlers : public testing::Test {
protected:
    void SetUp() override {
        app.OpenSkinArchive();
        const std::string root = testenv::MakeTempFolder("root") + "/Folder-Album";
        app.m_Account.m_OptionBlock.root = root;
        app.m_Account.m_OptionBlock.userName = "alice";
        app.m_Account.m_szPassword = "correct horse";
        app.m_Account.m_bLoggedIn = 1;
        app.m_szOrganizerDir = root + "/Photo Organizer";
        app.m_szProtectorDir = root + "/Photo Protector";
        app.m_szMusicDir = root + "/Background Music";
        fs::create_directories(app.m_szMusicDir);
        // Two photos whose names differ only in case, and deciphered photos of the Protector.
        ASSERT_TRUE(WriteFile(app.m_szOrganizerDir + "/Trip/Pic.jpg", "the upper photo"));
        ASSERT_TRUE(WriteFile(app.m_szOrganizerDir + "/Trip/pic.jpg", "the lower photo"));
        ASSERT_TRUE(WriteFile(app.m_szProtectorDir + "/Family/secret.jpg", "private photo"));
        ASSERT_TRUE(WriteFile(app.m_szProtectorDir + "/Family/Later/more.jpg", "private too"));
        frame = std::make_unique<CMainFrame>([](CMainFrame& f) { return new QWidget(&f); }, ViewFactory{});
        InstallOutputHandlers(*frame);
        destination = testenv::MakeTempFolder("backups");
    }

    // The entries of an archive that hold a Protector photo in the clear.
    static std::vector<std::string> PlainProtectorEntries(const std::map<std::string, std::string>& entries) {
        std::vector<std::string> plain;
        for (const auto& [name, bytes] : entries)
            if (name.size() < 4 || name.substr(name.size() - 4) != ".ejp" ||
                bytes.find("private") != std::string::npos)
                plain.push_back(name);
        return plain;
    }

    // What the album programs need in the program folder: the package lists and the players'
    // settings files, the players, the skin's pages and page-turn sound; the album has music.
    void MakeProgramFolderBuild() {
        ASSERT_TRUE(WriteFile(program + "qivdata.dat", "selfexe.ini\r\nbkimage/btn.bmp\r\n"));
        ASSERT_TRUE(WriteFile(program + "minidata.dat", "miniexe.ini\r\n"));
        ASSERT_TRUE(WriteFile(program + "selfexe.ini", "[attrib]\r\n"));
        ASSERT_TRUE(WriteFile(program + "miniexe.ini", "[attrib]\r\n"));
        ASSERT_TRUE(WriteFile(program + "zelcab", "PLAYER-STAND-IN"));
        ASSERT_TRUE(WriteFile(program + "pocketreel", "POCKET-PLAYER-STAND-IN"));
        const AlbumSettings& settings = frame->m_DefaultSettings;
        CZipWriter skin;
        ASSERT_TRUE(skin.Create(program + "bkimage2.dat"));
        // Pictures, since the e-mail album converts them.
        const std::string scratch = testenv::MakeTempFolder("skin");
        const auto picture = [&scratch](const char* format) {
            const std::string path = scratch + "/picture." + format;
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::blue);
            image.save(QString::fromStdString(path), format);
            return ReadFile(path);
        };
        skin.AddBuffer(picture("jpg"), "coverpg/" + settings.coverTheme + ".jpg");
        skin.AddBuffer(picture("jpg"), "backpg/" + settings.coverTheme + ".jpg");
        skin.AddBuffer(picture("bmp"), "insidepg/" + settings.insideTheme + ".bmp");
        skin.AddBuffer("RIFF flip", "bksound/Page.wav");
        skin.AddBuffer("button", "bkimage/btn.bmp");
        ASSERT_TRUE(skin.Close());
        ASSERT_TRUE(app.OpenSkinArchive());
        frame->m_DefaultSettings.flipSound = "Page";
        frame->m_DefaultSettings.music = "song.mid";
        ASSERT_TRUE(WriteFile(app.m_szMusicDir + "/song.mid", "MThd the album's music"));
    }

    // The album outputs as a user makes them into a folder: the dialog filled in and confirmed,
    // the completion box closed. Each answers as its handler.
    int MakeAlbumProgram(const std::string& folder) {
        WhenShown<CAlbumExeDlg>([folder](CAlbumExeDlg& dialog) {
            dialog.SetDestinationText(folder + "/Family.exe");
            if (dialog.OnOk())
                dialog.done(QDialog::Accepted);
        });
        WhenShownLater<CAlbumExeDoneDlg>(frame.get(), [](CAlbumExeDoneDlg& done) { done.accept(); });
        return static_cast<int>(frame->CreateAlbumExe(0, 0));
    }
    int MakeCd(const std::string& folder) {
        WhenShown<CAutorunCdDlg>([folder](CAutorunCdDlg& dialog) {
            dialog.SetDestination(folder + "/CD_Folder");
            dialog.OnOK();
        });
        return CreateAutorunCD(*frame);
    }
    // With `measureThenCancel` the user has the size evaluated, then cancels.
    int MakeEmailAlbum(const std::string& folder, bool measureThenCancel = false) {
        WhenShownLater<CEmailAlbumDlg>(frame.get(), [folder, measureThenCancel](CEmailAlbumDlg& dialog) {
            dialog.SetDestination(folder + "/Email_Album.zip");
            if (!measureThenCancel) {
                dialog.OnOK();
                return;
            }
            dialog.OnEvaluate();
            dialog.reject();
        });
        return CreateEmailAlbum(*frame);
    }

    std::string program = zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    CZELApp app;
    zeltest::ScriptedMessageBoxes boxes{IDOK};
    std::unique_ptr<CMainFrame> frame;
    std::string destination;
};

}  // namespace

TEST_F(OutputHandlers, BackupsHoldEveryPhotoAndNoProtectorPhotoInTheClear) {
    struct Row {
        const char* what;
        std::string folder;
        std::map<std::string, std::string> plainEntries;  // exactly these, and nothing else plain
        size_t enciphered;
    };
    const Row rows[] = {
        {"album with names differing in case", app.m_szOrganizerDir + "/Trip",
         {{"Trip/Pic.jpg", "the upper photo"}, {"Trip/pic.jpg", "the lower photo"}}, 0},
        {"Protector sub-folder", app.m_szProtectorDir + "/Family", {}, 2},
        {"Protector sub-sub-folder", app.m_szProtectorDir + "/Family/Later/", {}, 1},
        {"Protector root", app.m_szProtectorDir, {}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BackupZipCounts counts;
        ASSERT_EQ(StartBackupZip(*frame, row.folder, "backup", destination, false, counts), 0);
        EXPECT_EQ(counts.failed, 0u);
        EXPECT_EQ(counts.enciphered, static_cast<int>(row.enciphered));
        const std::map<std::string, std::string> entries = Entries(destination + "/backup.zip");
        EXPECT_EQ(entries.size(), row.plainEntries.size() + row.enciphered);
        for (const auto& [name, bytes] : row.plainEntries) {
            ASSERT_TRUE(entries.count(name)) << name;
            EXPECT_EQ(entries.at(name), bytes) << name;
        }
        if (row.enciphered > 0) {
            EXPECT_EQ(PlainProtectorEntries(entries), std::vector<std::string>{});
        }
    }

    // The whole Folder-Album backup: every photo of the organizer, none of the Protector plain;
    // the empty music folder of a new user does not stop it.
    ASSERT_EQ(CreateBackupFolder(*frame, destination + "/Whole"), 0);
    EXPECT_FALSE(fs::exists(destination + "/Whole/Background Music.zip"));
    EXPECT_NE(boxes.shown.back().text.find("Background Music is empty"), std::string::npos);
    const auto organizer = Entries(destination + "/Whole/Photo Organizer.zip");
    EXPECT_EQ(organizer.at("Photo Organizer/Trip/Pic.jpg"), "the upper photo");
    EXPECT_EQ(organizer.at("Photo Organizer/Trip/pic.jpg"), "the lower photo");
    const auto protector = Entries(destination + "/Whole/Photo Protector.zip");
    EXPECT_EQ(protector.size(), 2u);
    EXPECT_EQ(PlainProtectorEntries(protector), std::vector<std::string>{});
    // And the enciphered copies open with the account that made them.
    const std::string restored = testenv::MakeTempFolder("restored");
    ASSERT_TRUE(WriteFile(restored + "/secret.jpg.ejp", protector.at("Photo Protector/Family/secret.jpg.ejp")));
    ASSERT_TRUE(DecryptToFile(app.m_Account, restored + "/secret.jpg.ejp", restored + "/secret.jpg"));
    EXPECT_EQ(ReadFile(restored + "/secret.jpg"), "private photo");
}

// What the chooser sends each output: the selected photo to the wallpaper, the tree's folder
// to the backup; the album outputs need pages, the backups take a folder of albums.
// The Create windows show an album's path as the tree shows it: the working folder under the
// language's name, whatever its name on the disk.
TEST_F(OutputHandlers, TheCreateWindowsShowAnAlbumsPathUnderTheTreesNames) {
    const std::string german = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(WriteFile(german, "language\tde\n57833\tFotoorganisator\n57834\tFotoschutz\n62269\tPfad: %s\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(german));
    frame->m_PageList = {QString::fromStdString(app.m_szOrganizerDir + "/Trip/Pic.jpg")};
    EXPECT_EQ(AlbumHeaderOf(*frame).path, "Fotoorganisator/Trip");
    const auto shownPath = [](QDialog& dialog) {
        auto* path = dialog.findChild<QLabel*>("1045");
        return path ? path->text().toStdString() : std::string("no path");
    };
    std::vector<std::string> shown;
    for (const std::string& folder : {app.m_szProtectorDir + "/Family/Later", app.m_szOrganizerDir + "/"}) {
        WhenShown<CBackupZipDlg>([&](CBackupZipDlg& dialog) {
            shown.push_back(shownPath(dialog));
            dialog.reject();
        });
        CreateBackupZip(*frame, folder);
    }
    WhenShown<CPhotoVcdDlg>([&](CPhotoVcdDlg& dialog) {
        shown.push_back(shownPath(dialog));
        dialog.reject();
    });
    CreatePhotoVcd(*frame);
    EXPECT_EQ(shown, (std::vector<std::string>{"Pfad: Fotoschutz/Family/Later", "Pfad: Fotoorganisator",
                                               "Pfad: Fotoorganisator/Trip"}));
    platform::StringTable::DropLanguage();
}

TEST_F(OutputHandlers, ChooserSendsEachOutputWhatTheOrganizerSelected) {
    std::map<unsigned, std::string> received;
    for (unsigned message : {UM_CREATE_WALLPAPER, UM_CREATE_BACKUP_ZIP, UM_CREATE_ALBUM_EXE, UM_CREATE_EMAIL_ALBUM})
        frame->SetMessageHandler(message, [&received, message](WPARAM, LPARAM lParam) -> LRESULT {
            received[message] = lParam ? reinterpret_cast<const char*>(lParam) : "(none)";
            return 0;
        });
    bool noticeShown = false;
    const auto choose = [&](int output, const std::string& selected, const std::string& treeFolder) {
        received.clear();
        noticeShown = false;
        WhenShown<CCreateChooserDlg>([output, &noticeShown](CCreateChooserDlg& chooser) {
            chooser.Choose(output);
            chooser.accept();
            // The notice, should one follow, is answered too.
            WhenShown<COpenAlbumFirstDlg>([&noticeShown](COpenAlbumFirstDlg& notice) {
                noticeShown = true;
                notice.reject();
            });
        });
        frame->OnCreateChooser(selected, treeFolder);
    };
    const std::string trip = app.m_szOrganizerDir + "/Trip";
    frame->m_PageList = {QString::fromStdString(trip + "/Pic.jpg"), QString::fromStdString(trip + "/pic.jpg")};

    choose(CCreateChooserDlg::kWallpaper, trip + "/pic.jpg", trip);
    EXPECT_EQ(received, (std::map<unsigned, std::string>{{UM_CREATE_WALLPAPER, trip + "/pic.jpg"}}));
    choose(CCreateChooserDlg::kBackupZip, trip + "/pic.jpg", trip);
    EXPECT_EQ(received, (std::map<unsigned, std::string>{{UM_CREATE_BACKUP_ZIP, trip}}));
    choose(CCreateChooserDlg::kAlbumExe, trip + "/pic.jpg", trip);
    EXPECT_EQ(received, (std::map<unsigned, std::string>{{UM_CREATE_ALBUM_EXE, "(none)"}}));

    // A folder of albums: no pages of its own.
    frame->m_PageList.clear();
    choose(CCreateChooserDlg::kBackupZip, "", app.m_szOrganizerDir);
    EXPECT_EQ(received, (std::map<unsigned, std::string>{{UM_CREATE_BACKUP_ZIP, app.m_szOrganizerDir}}));
    EXPECT_FALSE(noticeShown);
    choose(CCreateChooserDlg::kEmailAlbum, "", app.m_szOrganizerDir);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(noticeShown) << "the notice that an album must be opened first";
}

// A CD that could not be made leaves no folder of its making: not empty, not half-filled.
// A destination without room for the album is refused before anything is made or packed: proc
// is a file system with no free byte.
TEST_F(OutputHandlers, ACdOnAFullDiskIsRefusedBeforeAnythingIsPacked) {
    frame->m_PageList = {QString::fromStdString(app.m_szOrganizerDir + "/Trip/Pic.jpg")};
    const std::string cd = "/proc/CD_Folder";
    WhenShown<CAutorunCdDlg>([&cd](CAutorunCdDlg& dialog) {
        dialog.SetDestination(cd);
        dialog.accept();
    });
    EXPECT_LT(CreateAutorunCD(*frame), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, NotEnoughSpaceText(cd));
    EXPECT_NE(boxes.shown.back().text.find("[/proc]"), std::string::npos) << boxes.shown.back().text;
    EXPECT_FALSE(fs::exists(program + kInsidePageFile)) << "the album's pages were being made";
}

TEST_F(OutputHandlers, AFailedCdLeavesNoFolderBehindAndSaysWhy) {
    const std::string trip = app.m_szOrganizerDir + "/Trip";
    frame->m_PageList = {QString::fromStdString(trip + "/Pic.jpg")};
    const std::string cd = destination + "/CD_Folder";
    WhenShown<CAutorunCdDlg>([&cd](CAutorunCdDlg& dialog) {
        dialog.SetDestination(cd);
        dialog.accept();
    });
    EXPECT_LT(CreateAutorunCD(*frame), 0) << "this program folder has no player";
    EXPECT_FALSE(fs::exists(cd));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().caption, "Warning!");
}

// The CD's start files cannot be written (a folder stands at autorun.sh's name): the box names
// the system's reason in the language file's words.
TEST_F(OutputHandlers, ACdWhoseStartFilesCannotBeWrittenSaysWhyInTheLanguage) {
    MakeProgramFolderBuild();
    const std::string trip = app.m_szOrganizerDir + "/Trip";
    createtest::SavePicture(trip + "/Pic.jpg", 64, 48, Qt::red);
    frame->m_PageList = {QString::fromStdString(trip + "/Pic.jpg")};
    const std::string cd = testenv::MakeTempFolder("cd");
    ASSERT_TRUE(fs::create_directories(cd + "/CD_Folder/autorun.sh/inside"));
    const std::string language = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(language, "language\tde\n62659\tIst ein Verzeichnis\n") &&
                platform::StringTable::LoadLanguageFile(language));
    WhenShown<CAutorunCdDlg>([&cd](CAutorunCdDlg& dialog) {
        dialog.SetDestination(cd + "/CD_Folder");
        dialog.accept();  // the dialog's own check would refuse a folder that holds something
    });
    const int made = CreateAutorunCD(*frame);
    platform::StringTable::DropLanguage();
    EXPECT_LT(made, 0);
    ASSERT_FALSE(boxes.shown.empty());
    const std::string text = boxes.shown.back().text;
    EXPECT_NE(text.find("autorun.sh"), std::string::npos) << text;
    EXPECT_NE(text.find("Ist ein Verzeichnis"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::strerror(EISDIR)), std::string::npos) << text;
}

// An album program, a CD or an e-mail album of a Photo Protector album carries its photos out of
// the Protector. Before anything is made the user is told so; the album program and the CD offer
// their own password, which enciphers the album's archive; the e-mail album, which cannot have
// one, is made only when the user still wants it.
TEST_F(OutputHandlers, AnAlbumOfTheProtectorAsksBeforeItsPhotosLeaveIt) {
    MakeProgramFolderBuild();

    struct Output {
        const char* name;
        std::function<int(const std::string& destination)> make;
        std::string program;  // the album program made, below the destination
    };
    const Output outputs[] = {
        {"album program", [this](const std::string& folder) { return MakeAlbumProgram(folder); }, "Family.exe"},
        {"autorun CD", [this](const std::string& folder) { return MakeCd(folder); }, "CD_Folder/Album_CD.exe"},
    };
    const std::string family = app.m_szProtectorDir + "/Family";
    createtest::SavePicture(family + "/secret.jpg", 64, 48, Qt::red);  // deciphered, as while logged in
    for (const Output& output : outputs) {
        for (int answer : {IDCANCEL, IDNO, IDYES}) {
            SCOPED_TRACE(std::string(output.name) + " answered " + std::to_string(answer));
            frame->m_PageList = {QString::fromStdString(family + "/secret.jpg")};
            const std::string made = testenv::MakeTempFolder("made");
            std::vector<std::string> questions;
            zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t type) {
                questions.push_back(text);
                if ((type & 0xF) != MB_YESNOCANCEL)
                    return IDOK;
                if (answer == IDYES)
                    WhenShown<CSetAlbumPasswordDlg>([](CSetAlbumPasswordDlg& password) {
                        password.PasswordEdit()->setText("family-secret");
                        password.ConfirmEdit()->setText("family-secret");
                        password.accept();
                    });
                return answer;
            });
            const int code = output.make(made);
            ASSERT_FALSE(questions.empty());
            EXPECT_NE(questions[0].find("Photo Protector"), std::string::npos) << questions[0];
            EXPECT_NE(questions[0].find("password"), std::string::npos) << questions[0];
            const BuiltAlbum built = ReadBuiltAlbum(made + "/" + output.program);
            if (answer == IDCANCEL) {
                EXPECT_LT(code, 0);
                EXPECT_TRUE(fs::is_empty(made)) << "nothing is made";
                continue;
            }
            ASSERT_EQ(code, 0) << (questions.empty() ? "" : questions.back());
            ASSERT_FALSE(built.archive.empty());
            // The photo is in the archive under a page's name: plain, or enciphered with the rest.
            CZipReader archive;
            ASSERT_TRUE(archive.Open(built.archive));
            const auto photoEntries = [&archive] {
                int found = 0;
                for (int64_t i = 0; i < archive.EntryCount(); ++i) {
                    std::string bytes;
                    QImage page;
                    if (archive.ReadEntry(i, bytes) &&
                        page.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
                        found += qRed(page.pixel(page.width() / 2, page.height() / 2)) > 200;
                }
                return found;
            };
            if (answer == IDNO) {
                EXPECT_EQ(built.entries, std::vector<std::string>{"$$$tmp"});
                EXPECT_EQ(photoEntries(), 1) << "plain, as the user chose";
            } else {
                EXPECT_EQ(built.entries.size(), 2u) << "the password file first";
                for (int64_t i = 0; i < archive.EntryCount(); ++i)
                    EXPECT_TRUE(archive.IsEncryptedEntry(i)) << archive.EntryName(i);
                EXPECT_EQ(photoEntries(), 0);
                ASSERT_TRUE(archive.SetPassword("family-secret"));
                EXPECT_EQ(photoEntries(), 1);
            }
        }
    }

    // The e-mail album: told before its dialog opens; No makes nothing.
    std::vector<std::string> questions;
    bool dialogShown = false;
    zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
        questions.push_back(text);
        return IDNO;
    });
    WhenShown<CEmailAlbumDlg>([&dialogShown](CEmailAlbumDlg& dialog) {
        dialogShown = true;
        dialog.reject();
    });
    EXPECT_EQ(CreateEmailAlbum(*frame), -3);
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Photo Protector"), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("cannot"), std::string::npos) << "it says what it can do: " << questions[0];

    // An album of the Photo Organizer asks nothing of the kind.
    questions.clear();
    frame->m_PageList = {QString::fromStdString(app.m_szOrganizerDir + "/Trip/Pic.jpg")};
    WhenShown<CEmailAlbumDlg>([](CEmailAlbumDlg& dialog) { dialog.reject(); });
    EXPECT_EQ(CreateEmailAlbum(*frame), -3);
    EXPECT_TRUE(questions.empty());
}

namespace {

// The entries of the suite's temp folder that were not there before: what runs left. Its logs and
// the folder this process's own marked-file journal holds while it lives are no run's leftovers.
std::vector<std::string> TempFolderEntries(const std::set<std::string>& earlier = {}) {
    const std::string journal = fs::path(MarkedFileJournalFolder()).filename().string();
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(platform::TempFolder().value(), error)) {
        const std::string name = entry.path().filename().string();
        if (name != "zel_log" && name != "qiv_log" && name != journal && !earlier.count(name))
            names.push_back(name);
    }
    return names;
}

// What the temp folder holds as a test starts, for TempFolderEntries to leave out.
std::set<std::string> TempFolderAtStart() {
    const std::vector<std::string> names = TempFolderEntries();
    return {names.begin(), names.end()};
}

// Every file of a folder below it with its bytes; links are listed as links, never followed.
std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder, error).string();
        if (it->is_symlink(error))
            files[relative] = "link to " + fs::read_symlink(it->path(), error).string();
        else if (it->is_directory(error))
            files[relative + "/"] = "";
        else
            files[relative] = ReadFile(it->path().string());
    }
    return files;
}

// What became of a folder since its snapshot, a line for each name: "made", "changed", "gone".
std::vector<std::string> ChangesSince(const std::map<std::string, std::string>& before, const std::string& folder) {
    std::vector<std::string> changes;
    const std::map<std::string, std::string> after = FolderSnapshot(folder);
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end())
            changes.push_back("made " + name);
        else if (was->second != bytes)
            changes.push_back("changed " + name);
    }
    for (const auto& [name, bytes] : before)
        if (!after.count(name))
            changes.push_back("gone " + name);
    return changes;
}

// Puts the folder back as its snapshot holds it, so the next case starts from there.
void RestoreFolder(const std::map<std::string, std::string>& snapshot, const std::string& folder) {
    std::error_code error;
    for (const auto& [name, bytes] : FolderSnapshot(folder))
        if (!snapshot.count(name))
            fs::remove_all(fs::path(folder) / name, error);
    for (const auto& [name, bytes] : snapshot)
        if (name.back() != '/' && ReadFile(folder + "/" + name) != bytes)
            WriteFile(folder + "/" + name, bytes);
}

}  // namespace

// The album programs make their page files, their settings file and their archive in a folder
// of the run's own, removed at its end: the program folder holds afterwards exactly what it held
// before, and the temp folder nothing of the run, whether
// the program was made, the build failed, or the e-mail album was measured and then cancelled.
// The album here is one of the Photo Protector, made without a password.
TEST_F(OutputHandlers, AlbumProgramsLeaveNothingOfTheAlbumInTheProgramFolder) {
    const std::set<std::string> earlier = TempFolderAtStart();
    MakeProgramFolderBuild();
    const std::string family = app.m_szProtectorDir + "/Family";
    createtest::SavePicture(family + "/secret.jpg", 64, 48, Qt::red);
    frame->m_PageList = {QString::fromStdString(family + "/secret.jpg")};
    zel::SetZelMessageBoxAnswerer([](const std::string&, const std::string&, uint32_t type) {
        // No password for the album program and the CD; yes, the e-mail album all the same.
        return (type & 0xF) == MB_YESNOCANCEL ? IDNO : (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    });

    enum class End { Made, Failed, Cancelled };
    struct Row {
        const char* what;
        End end;
        std::function<int(const std::string& destination)> make;
        std::string program{};  // the album program made, below the destination
    };
    const auto albumProgram = [this](const std::string& folder) { return MakeAlbumProgram(folder); };
    const auto cd = [this](const std::string& folder) { return MakeCd(folder); };
    const auto email = [this](bool measureThenCancel) {
        return [this, measureThenCancel](const std::string& folder) { return MakeEmailAlbum(folder, measureThenCancel); };
    };
    const Row rows[] = {
        {"album program made", End::Made, albumProgram, "Family.exe"},
        {"CD made", End::Made, cd, "CD_Folder/Album_CD.exe"},
        {"e-mail album made", End::Made, email(false)},
        {"e-mail album measured, then cancelled", End::Cancelled, email(true)},
        {"album program without its player", End::Failed, albumProgram},
        {"CD without its player", End::Failed, cd},
        {"e-mail album without its player", End::Failed, email(false)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.end == End::Failed) {
            fs::remove(program + "zelcab");
            fs::remove(program + "pocketreel");
        }
        const std::map<std::string, std::string> before = FolderSnapshot(program);
        const std::string made = testenv::MakeTempFolder("made");
        const int code = row.make(made);
        if (row.end == End::Made)
            EXPECT_EQ(code, 0);
        else
            EXPECT_NE(code, 0);
        EXPECT_EQ(ChangesSince(before, program), std::vector<std::string>{});
        EXPECT_EQ(TempFolderEntries(earlier), std::vector<std::string>{}) << "the run's own folder is gone too";
        RestoreFolder(before, program);
        if (!row.program.empty()) {
            // What was made in the run's folder travels in the program all the same.
            const std::map<std::string, std::string> entries =
                Entries(ReadBuiltAlbum(made + "/" + row.program).archive);
            EXPECT_EQ(entries.at(kFlipSoundFile), "RIFF flip");
            EXPECT_EQ(entries.at(kMusicFile), "MThd the album's music");
            EXPECT_EQ(entries.at("bkimage/btn.bmp"), "button");
            for (const char* page : {kCoverPageFile, kBackPageFile, kInsidePageFile})
                EXPECT_TRUE(entries.count(page)) << page;
            EXPECT_NE(entries.at("selfexe.ini").find("bkcolor="), std::string::npos) << "the album's keys";
        }
    }
}

// Every output that takes photos out of the Photo Protector asks first, in the same words and
// under the same caption, both from the string table: a language file reaches them. Declining
// makes nothing. The outputs that cannot have a password ask whether to make it without one; the
// album program and the CD offer one, and Cancel makes nothing there.
TEST_F(OutputHandlers, EveryOutputOfTheProtectorAsksFirstAndDecliningMakesNothing) {
    const std::string family = app.m_szProtectorDir + "/Family";
    const std::string photo = createtest::SavePicture(family + "/secret.jpg", 64, 48, Qt::red);
    // Each dialog, should it show, is filled in and confirmed: an output that does not ask
    // goes on to make something.
    struct Row {
        const char* what;
        int decline;
        std::function<int(const std::string& destination)> make;
    };
    const Row rows[] = {
        {"video disc", IDNO,
         [this](const std::string& destination) {
             WhenShown<CPhotoVcdDlg>([destination](CPhotoVcdDlg& dialog) {
                 dialog.SetOutputPath(destination + "/Photo_VCD.mpg");
                 dialog.OnOK();
             });
             return CreatePhotoVcd(*frame);
         }},
        {"screen saver", IDNO,
         [this](const std::string& destination) {
             WhenShown<CScreenSaverDlg>([destination](CScreenSaverDlg& dialog) {
                 dialog.SetDestination(destination + "/Album.scr");
                 dialog.OnOK();
             });
             return CreateScreenSaver(*frame);
         }},
        {"wallpaper", IDNO,
         [this, photo](const std::string& destination) {
             WhenShown<CWallpaperDlg>([destination](CWallpaperDlg& dialog) {
                 dialog.SetDestination(destination + "/Wallpaper.bmp");
                 dialog.SetChoices(false, false, 0, false);
                 dialog.OnOK();
                 if (dialog.isVisible())
                     dialog.reject();  // declined: the dialog stays for another photo
             });
             return CreateWallpaper(*frame, photo);
         }},
        {"e-mail album", IDNO, [this](const std::string& folder) { return MakeEmailAlbum(folder); }},
        {"album program", IDCANCEL, [this](const std::string& folder) { return MakeAlbumProgram(folder); }},
        {"CD", IDCANCEL, [this](const std::string& folder) { return MakeCd(folder); }},
    };
    const std::string question = LoadResString(IDS_QUESTION_CAPTION);
    ASSERT_FALSE(question.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame->m_PageList = {QString::fromStdString(photo)};
        std::vector<zeltest::ScriptedMessageBoxes::Shown> asked;
        zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string& caption, uint32_t type) {
            const bool protector = text.find("Photo Protector") != std::string::npos;
            if (protector)
                asked.push_back({text, caption, type});
            return protector ? row.decline : (type & 0xF) == MB_OK ? IDOK : IDYES;
        });
        const std::string made = testenv::MakeTempFolder("made");
        EXPECT_NE(row.make(made), 0);
        EXPECT_TRUE(fs::is_empty(made)) << "nothing is made";
        EXPECT_EQ(asked.size(), 1u);
        for (const auto& box : asked) {
            EXPECT_EQ(box.caption, question);
            EXPECT_EQ(box.type & MB_ICONQUESTION, static_cast<uint32_t>(MB_ICONQUESTION));
        }
    }

    // The same question in the words of a language file.
    const std::string language = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(WriteFile(language, std::to_string(IDS_PROTECTOR_PLAIN_QUESTION) +
                                        "\tDie Fotos im Photo Protector: %s ohne Kennwort?\n" +
                                        std::to_string(IDS_OUTPUT_NAME_VCD) + "\tZedaz-EDE-Datei\n" +
                                        std::to_string(IDS_QUESTION_CAPTION) + "\tFrage!\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(language));
    std::vector<zeltest::ScriptedMessageBoxes::Shown> asked;
    zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string& caption, uint32_t type) {
        asked.push_back({text, caption, type});
        return IDNO;
    });
    EXPECT_NE(rows[0].make(testenv::MakeTempFolder("made")), 0);
    platform::StringTable::DropLanguage();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Die Fotos im Photo Protector: Zedaz-EDE-Datei ohne Kennwort?");
    EXPECT_EQ(asked[0].caption, "Frage!");

    // A photo of the Photo Organizer leaves without a word.
    const std::string trip = app.m_szOrganizerDir + "/Trip";
    const std::string plain = createtest::SavePicture(trip + "/beach.jpg", 64, 48, Qt::green);
    frame->m_PageList = {QString::fromStdString(plain)};
    asked.clear();
    const std::string made = testenv::MakeTempFolder("made");
    WhenShown<CWallpaperDlg>([made](CWallpaperDlg& dialog) {
        dialog.SetDestination(made + "/Wallpaper.bmp");
        dialog.SetChoices(false, false, 0, false);
        dialog.OnOK();
    });
    EXPECT_EQ(CreateWallpaper(*frame, plain), 0);
    EXPECT_TRUE(fs::exists(made + "/Wallpaper.bmp"));
    for (const auto& box : asked) EXPECT_EQ(box.text.find("Photo Protector"), std::string::npos) << box.text;
}

namespace {

constexpr char kKilledRunVariable[] = "MNEMORA_TEST_KILLED_RUN";
constexpr int kKilledRunPhotos = 8;
constexpr int kChildEndLimitMs = 60000;

// Every name below `folder` whose mode is not private (0700 for folders, 0600 for the rest),
// with its mode.
std::vector<std::string> OpenToOthers(const std::string& folder) {
    std::vector<std::string> open;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        struct stat status {};
        if (lstat(it->path().c_str(), &status) != 0)
            continue;
        const mode_t wanted = S_ISDIR(status.st_mode) ? 0700 : 0600;
        if ((status.st_mode & 07777) != wanted)
            open.push_back(fs::relative(it->path(), folder).string() + " " + std::to_string(status.st_mode & 07777));
    }
    return open;
}

// The files below `folder` named like a JPEG.
int JpegFilesBelow(const std::string& folder) {
    int count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        count += it->is_regular_file(error) && it->path().extension() == ".jpg";
    return count;
}

// The files below `folder` that are pictures showing a red photo of the test: the photo, a
// converted copy or a page of it. Those in `earlier` are other tests' photos, there before it began.
std::vector<std::string> RedPicturesBelow(const std::string& folder, const std::set<std::string>& earlier = {}) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || earlier.count(it->path().string()))
            continue;
        QImage picture;
        if (picture.load(QString::fromStdString(it->path().string())) &&
            qRed(picture.pixel(picture.width() / 2, picture.height() / 2)) > 200 &&
            qBlue(picture.pixel(picture.width() / 2, picture.height() / 2)) < 100)
            found.push_back(it->path().string());
    }
    return found;
}

}  // namespace

// An output killed in the middle of its run (SIGKILL, or a power cut) cannot remove its folder:
// what it wrote there is private, a start meanwhile leaves the folder of the run that is still
// alive, and the start after the kill removes it, so no copy of a Protector photo stays behind.
// Each output runs in a child process of this test, stopped once it has converted the photos.
TEST_F(OutputHandlers, AStartAfterAnOutputWasKilledLeavesNoRunFolderAndNoCopyOfAPhoto) {
    const std::set<std::string> earlier = TempFolderAtStart();
    std::map<std::string, std::set<std::string>> earlierRed;
    for (const char* place : {"TMPDIR", "HOME"})
        for (const std::string& path : RedPicturesBelow(std::getenv(place)))
            earlierRed[place].insert(path);
    const std::string family = app.m_szProtectorDir + "/Family";
    std::string pages;
    for (int i = 0; i < kKilledRunPhotos; ++i)
        pages += (pages.empty() ? "" : ":") +
                 createtest::SavePicture(family + "/photo" + std::to_string(i) + ".jpg", 1600, 1200, Qt::red);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const char* output : {"album program", "CD", "e-mail album"}) {
        SCOPED_TRACE(output);
        const std::string ready = testenv::MakeTempFolder("ready") + "/ready";
        testenv::ChildProgram child(
            self,
            {"--gtest_filter=OutputHandlers.DISABLED_KilledRunChild", "--gtest_also_run_disabled_tests"},
            {std::string(kKilledRunVariable) + "=" + output + "|" + getenv("TMPDIR") + "|" +
             app.m_szProtectorDir + "|" + ready + "|" + pages});
        ASSERT_TRUE(child.Started());
        for (int i = 0; i < 24000 && !fs::exists(ready) && !child.WaitForEnd(0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(ready)) << "the run never got to its photos:\n" << child.Output();
        const std::string childSandbox = ReadFile(ready);

        const std::vector<std::string> running = TempFolderEntries(earlier);
        ASSERT_EQ(running.size(), 1u) << "the run's folder";
        const std::string runFolder = platform::TempFolder().value() + running[0];
        EXPECT_EQ(RemoveLeftRunFolders(), 0);
        EXPECT_TRUE(fs::is_directory(runFolder)) << "a start while the run is alive leaves its folder";

        child.Signal(SIGKILL);
        ASSERT_TRUE(child.WaitForEnd(kChildEndLimitMs));
        EXPECT_EQ(JpegFilesBelow(runFolder + "/zeltmp00"), kKilledRunPhotos) << "the converted copies were left";
        EXPECT_EQ(OpenToOthers(runFolder), std::vector<std::string>{});

        EXPECT_EQ(RemoveLeftRunFolders(), 1);
        EXPECT_EQ(TempFolderEntries(earlier), std::vector<std::string>{});
        fs::remove_all(childSandbox);
        for (const char* place : {"TMPDIR", "HOME"})
            EXPECT_EQ(RedPicturesBelow(std::getenv(place), earlierRed[place]), std::vector<std::string>{}) << place;
    }
}

// The child of the test above: makes the output it is told from the photos it is told, in the
// parent's temp folder, and once the run has converted them all, stops its window's thread (so
// the run can neither go on packing nor remove anything) and tells the parent, which kills it.
TEST_F(OutputHandlers, DISABLED_KilledRunChild) {
    const char* given = std::getenv(kKilledRunVariable);
    if (!given)
        GTEST_SKIP();
    std::vector<std::string> parts;
    for (std::stringstream fields(given); parts.size() < 5;) {
        std::string field;
        std::getline(fields, field, parts.size() < 4 ? '|' : '\n');
        parts.push_back(field);
    }
    const std::string output = parts[0], ready = parts[3];
    setenv("TMPDIR", parts[1].c_str(), 1);
    MakeProgramFolderBuild();
    app.m_szProtectorDir = parts[2];
    frame->m_PageList.clear();
    for (std::stringstream pages(parts[4]); !pages.eof();) {
        std::string page;
        std::getline(pages, page, ':');
        frame->m_PageList << QString::fromStdString(page);
    }
    zel::SetZelMessageBoxAnswerer([](const std::string&, const std::string&, uint32_t type) {
        return (type & 0xF) == MB_YESNOCANCEL ? IDNO : (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    });
    const std::string temp = platform::TempFolder().value();
    auto* watch = new QTimer(frame.get());
    QObject::connect(watch, &QTimer::timeout, [&] {
        std::error_code error;
        for (const fs::directory_entry& run : fs::directory_iterator(temp, error)) {
            const std::string build = run.path().string() + "/zeltmp00";
            if (!fs::is_directory(build, error))
                continue;
            // The run waits on this thread from its next step on; its converters go on.
            while (JpegFilesBelow(build) < kKilledRunPhotos)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            WriteFile(ready + ".part", testenv::SandboxRoot());
            fs::rename(ready + ".part", ready, error);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    watch->start(1);
    const std::string made = testenv::MakeTempFolder("made");
    if (output == "album program")
        MakeAlbumProgram(made);
    else if (output == "CD")
        MakeCd(made);
    else
        MakeEmailAlbum(made);
    ADD_FAILURE() << "the run ended before its photos were converted";
}

namespace {

// The words of the recorded boxes that no language file reaches: a caption without a mark, and
// each line of a text that carries no mark and is no path (a value a box names). A numbered
// text of several lines shows as one mark, so every other line is English glued around it.
std::vector<std::string> WordsWithoutMark(const std::vector<testenv::RecordedBoxes::Box>& boxes) {
    std::vector<std::string> words;
    for (const testenv::RecordedBoxes::Box& box : boxes) {
        if (!testenv::IsMarked(box.caption))
            words.push_back("caption: " + box.caption);
        std::istringstream lines(box.text);
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '/' || testenv::IsMarked(line))
                continue;
            words.push_back(line);
        }
    }
    return words;
}

}  // namespace

// Every box the outputs show, the completion box as well as each refusal, takes its words from
// the string table: under a language file that gives every number a mark, no box shows English
// of its own.
TEST_F(OutputHandlers, EveryResultAndRefusalBoxTakesItsWordsFromTheLanguageFile) {
    MakeProgramFolderBuild();
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const std::string trip = app.m_szOrganizerDir + "/Trip";
    const QStringList tripPages = {QString::fromStdString(trip + "/Pic.jpg")};
    createtest::SavePicture(trip + "/Pic.jpg", 64, 48, Qt::red);
    const std::string emptyAlbum = testenv::MakeTempFolder("no-photos");
    std::string fileDialogTitle;

    struct Row {
        const char* what;
        std::function<void()> drive;
        // What is this program's own: every box; or the last only, when the album builder
        // speaks before it (the e-mail album's build warns of the files this test's thin skin
        // lacks, the video disc's estimate); or of the last box only its caption and headline,
        // when the note is the output's own (the wallpaper's).
        enum Checked { kAllBoxes, kLastBox, kLastHeadline } checked = kAllBoxes;
        int answer = IDOK;  // of every box
    };
    const Row rows[] = {
        {"backup folder made",
         [&] { EXPECT_EQ(CreateBackupFolder(*frame, destination + "/Whole"), 0); }},
        {"album backup made",
         [&] {
             WhenShown<CBackupZipDlg>([&](CBackupZipDlg& dialog) {
                 dialog.SetDestination(destination + "/Trip.zip");
                 dialog.accept();
             });
             EXPECT_EQ(CreateBackupZip(*frame, trip), 0);
         }},
        {"backup folder without a login",
         [&] {
             app.m_Account.m_bLoggedIn = 0;
             EXPECT_EQ(RunBackupFolderOutput(*frame), -4);
             app.m_Account.m_bLoggedIn = 1;
         }},
        {"e-mail album made",
         [&] {
             frame->m_PageList = tripPages;
             EXPECT_EQ(MakeEmailAlbum(testenv::MakeTempFolder("mail")), 0);
         },
         Row::kLastBox},
        {"autorun CD made",
         [&] {
             frame->m_PageList = tripPages;
             EXPECT_EQ(MakeCd(testenv::MakeTempFolder("cd")), 0);
         }},
        {"album program without its player",
         [&] {
             frame->m_PageList = tripPages;
             fs::rename(program + "zelcab", program + "zelcab.away");
             EXPECT_LT(MakeAlbumProgram(testenv::MakeTempFolder("exe")), 0);
             fs::rename(program + "zelcab.away", program + "zelcab");
         }},
        {"wallpaper made",
         [&] {
             const std::string made = testenv::MakeTempFolder("wallpaper");
             WhenShown<CWallpaperDlg>([made](CWallpaperDlg& dialog) {
                 dialog.SetDestination(made + "/Wallpaper.bmp");
                 dialog.SetChoices(false, false, 0, false);
                 dialog.OnOK();
             });
             EXPECT_EQ(CreateWallpaper(*frame, trip + "/Pic.jpg"), 0);
         },
         Row::kLastHeadline},
        {"screen saver without its saver program",
         [&] {
             frame->m_PageList = tripPages;
             const std::string made = testenv::MakeTempFolder("saver");
             WhenShown<CScreenSaverDlg>([made](CScreenSaverDlg& dialog) {
                 dialog.SetDestination(made + "/Album.scr");
                 dialog.OnOK();
             });
             EXPECT_EQ(CreateScreenSaver(*frame), -3);
         }},
        {"video disc without the MPEG libraries",
         [&] {
             frame->m_PageList = tripPages;
             const std::string made = testenv::MakeTempFolder("vcd");
             WhenShown<CPhotoVcdDlg>([made](CPhotoVcdDlg& dialog) {
                 dialog.SetOutputPath(made + "/Photo_VCD.mpg");
                 dialog.OnOK();
             });
             CreatePhotoVcd(*frame);
         },
         Row::kLastBox, IDYES},
        {"album chosen for Create holds no photos",
         [&] {
             frame->m_PageList.clear();
             WhenShown<QFileDialog>([&](QFileDialog& dialog) {
                 fileDialogTitle = dialog.windowTitle().toStdString();
                 dialog.selectFile(QString::fromStdString(emptyAlbum));
                 static_cast<QDialog&>(dialog).accept();  // QFileDialog's own is protected
             });
             frame->OnCreateChooser();
         }},
        {"output this frame cannot make",
         [&] {
             CMainFrame bare([](CMainFrame& f) { return new QWidget(&f); }, ViewFactory{});
             bare.m_PageList = tripPages;
             WhenShown<CCreateChooserDlg>([](CCreateChooserDlg& chooser) {
                 chooser.Choose(CCreateChooserDlg::kScreenSaver);
                 chooser.accept();
             });
             bare.OnCreateChooser();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testenv::RecordedBoxes boxes(row.answer);
        row.drive();
        if (boxes.Boxes().empty()) {
            ADD_FAILURE() << "no box";
            continue;
        }
        std::vector<testenv::RecordedBoxes::Box> checked = boxes.Boxes();
        if (row.checked != Row::kAllBoxes)
            checked = {boxes.Boxes().back()};
        if (row.checked == Row::kLastHeadline)
            checked.back().text = checked.back().text.substr(0, checked.back().text.find('\n'));
        EXPECT_EQ(WordsWithoutMark(checked), std::vector<std::string>{});
    }
    EXPECT_TRUE(testenv::IsMarked(fileDialogTitle)) << fileDialogTitle;
    platform::StringTable::DropLanguage();
}

// The notes of the outputs whose dialogs a test cannot finish here (the screen saver).
TEST(OutputNotes, TakeTheirWordsFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const auto& [asked, installed] : {std::pair{false, false}, {true, false}, {true, true}}) {
        const std::string note = ScreenSaverDoneNote(asked, installed, {});
        EXPECT_TRUE(testenv::IsMarked(note)) << note;
        EXPECT_EQ(note.find("Note"), std::string::npos) << note;
    }
    platform::StringTable::DropLanguage();
}

// Each way the saver's install can fail is worded by the language file, the system's reason
// included; only the path it names stays as it is.
TEST(OutputNotes, SaverInstallFailuresNameTheirCauseInTheLanguageFilesWords) {
    // The marked file with the note's and reasons' placeholders kept, so the path and the
    // system's reason show up in the note.
    std::string lines = "language\ten\n";
    for (uint32_t n = 57000; n <= 62999; ++n) {
        std::string text = "\u2039" + std::to_string(n) + "\u203A";
        if (n == 62063 || n == 62096)
            text += " %s";
        if (n == 62097 || n == 62098)
            text += " %s %s";
        lines += std::to_string(n) + "\t" + text + "\n";
    }
    const std::string language = testenv::MakeTempFolder("marked") + "/marked.lang";
    ASSERT_TRUE(testenv::WriteFile(language, lines));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(language).has_value());
    const std::string tools = testenv::MakeTempFolder("tools");
    ASSERT_TRUE(testenv::WriteFile(tools + "/xscreensaver", "#!/bin/sh\n"));
    chmod((tools + "/xscreensaver").c_str(), 0755);
    const std::string saver = tools + "/saver";
    ASSERT_TRUE(testenv::WriteFile(saver, "SAVER"));
    const std::string notAFolder = tools + "/plain file";
    ASSERT_TRUE(testenv::WriteFile(notAFolder, "x"));
    const std::string takenData = testenv::MakeTempFolder("data");
    std::filesystem::create_directories(takenData + "/mnemora/screensaver/mnemora-album-saver/x");
    const std::string oldPath = std::getenv("PATH");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = oldData ? oldData : "";
    struct Case {
        const char* what;
        std::string path, data, saver;
        std::string named;  // the path the note names
    };
    const std::string quoted = testenv::MakeTempFolder("data") + "/it's mine";
    for (const Case& c : {Case{"no xscreensaver", "/nonexistent", takenData, saver, ""},
                          Case{"a path it cannot be given", tools, quoted, saver,
                               quoted + "/mnemora/screensaver/mnemora-album-saver"},
                          Case{"a data folder under a file", tools, notAFolder + "/data", saver,
                               notAFolder + "/data/mnemora/screensaver"},
                          Case{"no saver program", tools, takenData, tools + "/gone", tools + "/gone"},
                          Case{"a folder where the saver goes", tools, takenData, saver,
                               takenData + "/mnemora/screensaver/mnemora-album-saver"}}) {
        SCOPED_TRACE(c.what);
        setenv("PATH", c.path.c_str(), 1);
        setenv("XDG_DATA_HOME", c.data.c_str(), 1);
        platform::SaverInstallFailure whyNot;
        const bool installed = platform::InstallXScreenSaver(c.saver, &whyNot);
        setenv("PATH", oldPath.c_str(), 1);
        EXPECT_FALSE(installed);
        const std::string note = ScreenSaverDoneNote(true, installed, whyNot);
        EXPECT_TRUE(testenv::IsMarked(note, {c.named})) << note;
        EXPECT_EQ(note.find("%s"), std::string::npos) << note;
        if (!c.named.empty()) {
            EXPECT_NE(note.find(c.named), std::string::npos) << note;
        }
    }
    setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    if (!oldData)
        unsetenv("XDG_DATA_HOME");
    platform::StringTable::DropLanguage();
}
