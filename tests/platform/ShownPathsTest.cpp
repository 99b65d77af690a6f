#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ShownPaths.h"
#include "tests/common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// What a dialog shows of a stored path, and hands back when the user keeps it.
QString Shown(const std::string& path) { return QString::fromStdString(path); }

// A name that is no UTF-8 (Latin-1 "café", "für") comes back as its own bytes wherever it stands
// in the path; a name the user typed stays as typed, and a stand-in that could be two names is
// never guessed.
TEST(ShownPaths, APartShownWithAStandInIsTheOneEntryShownSo) {
    const std::string base = testenv::MakeTempFolder("shown");
    const std::string folder = base + "/caf\xe9";
    fs::create_directories(folder);
    std::ofstream(folder + "/f\xfcr.jpg") << "x";
    std::ofstream(base + "/twin\xe8.jpg") << "x";
    std::ofstream(base + "/twin\xe9.jpg") << "x";
    const struct {
        const char* what;
        QString shown;
        std::string offered, expected;
    } cases[] = {
        {"the offered path kept", Shown(base + "/new\xe9.pdf"), base + "/new\xe9.pdf", base + "/new\xe9.pdf"},
        {"a file in a folder, both not UTF-8", Shown(folder + "/f\xfcr.jpg"), "", folder + "/f\xfcr.jpg"},
        {"a new name in such a folder", Shown(folder + "/f\xfcr.pdf"), "", folder + "/f\xef\xbf\xbdr.pdf"},
        {"another name than the offered one", Shown(folder + "/f\xfcr.jpg"), base + "/new\xe9.pdf",
         folder + "/f\xfcr.jpg"},
        {"a UTF-8 name", Shown(base + "/caf\xc3\xa9.jpg"), "", base + "/caf\xc3\xa9.jpg"},
        {"two names shown alike", Shown(base + "/twin\xe9.jpg"), "", base + "/twin\xef\xbf\xbd.jpg"},
        {"a relative path", Shown("caf\xe9"), "", "caf\xef\xbf\xbd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PathOfShownText(c.shown, c.offered), c.expected) << c.what;
}

}  // namespace
