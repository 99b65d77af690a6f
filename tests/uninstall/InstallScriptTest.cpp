// The installation the uninstaller removes is made by scripts/install.sh: the programs and
// libraries go into the program folder stripped of their debug information, as a distribution
// package has them, while the build tree keeps its own.
#include <gtest/gtest.h>

#include <elf.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/uninstall/InstallRun.h"

namespace fs = std::filesystem;

namespace {

// `size` bytes of the file from `offset`; fewer at its end.
std::string ReadPart(const std::string& path, uint64_t offset, size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// The names of an ELF64 file's sections; nothing for a file that is no ELF64 file. Only the
// header, the section table and its names are read: the programs are large.
std::set<std::string> SectionNames(const std::string& path) {
    std::set<std::string> names;
    const std::string head = ReadPart(path, 0, sizeof(Elf64_Ehdr));
    if (head.size() < sizeof(Elf64_Ehdr) || head.compare(0, 4, ELFMAG) != 0 || head[EI_CLASS] != ELFCLASS64)
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, head.data(), sizeof header);
    if (header.e_shentsize < sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return names;
    const std::string table = ReadPart(path, header.e_shoff, size_t{header.e_shnum} * header.e_shentsize);
    const auto section = [&](size_t index) {
        Elf64_Shdr each{};
        if ((index + 1) * header.e_shentsize <= table.size())
            std::memcpy(&each, table.data() + index * header.e_shentsize, sizeof each);
        return each;
    };
    const Elf64_Shdr strings = section(header.e_shstrndx);
    const std::string text = ReadPart(path, strings.sh_offset, strings.sh_size);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr each = section(i);
        if (each.sh_name < text.size())
            names.insert(text.c_str() + each.sh_name);
    }
    return names;
}

bool IsElf(const std::string& path) {
    return ReadPart(path, 0, 4) == ELFMAG;
}

std::string DebugSections(const std::string& path) {
    std::string debug;
    for (const std::string& name : SectionNames(path))
        if (name.rfind(".debug", 0) == 0)
            debug += " " + name;
    return debug;
}

const std::string kBin = std::string(MNEMORA_BIN_DIR) + "/";

// The build's programs and libraries that carry debug information: what the installation strips.
// A build without it (Release) has none, and an installation of it shows nothing of the stripping.
std::set<std::string> BuiltProgramsWithDebugInformation() {
    std::set<std::string> carrying;
    for (const auto& entry : fs::directory_iterator(kBin)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && entry.path().extension() != ".debug" && IsElf(path) &&
            !DebugSections(path).empty())
            carrying.insert(entry.path().filename().string());
    }
    return carrying;
}

// Runs scripts/install.sh over `build` (the real one when empty), into a data folder of the
// test's own whose name the desktop-entry format must escape and GIO must find programs under;
// answers the program folder it installed, empty (after a failure) when it did not.
std::string InstallTheBuild(const std::string& build = "", std::string* home = nullptr) {
    const std::string dataHome = testenv::MakeTempFolder("h9 my $dir 100%");
    const insttest::InstallRun run = insttest::RunInstallScript(dataHome, "", build);
    if (!run.ended || run.exitCode != 0) {
        ADD_FAILURE() << run.output;
        return {};
    }
    if (home)
        *home = run.home;
    return dataHome + "/mnemora/";
}

// What GIO, which most desktops start programs through, prints for `gio <arguments>` as the
// install's user, with its data folder and home.
std::string Gio(const std::string& dataHome, const std::string& home, const QStringList& arguments) {
    QProcess gio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome));
    environment.insert("HOME", QString::fromStdString(home));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/.config"));
    gio.setProcessEnvironment(environment);
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start("gio", arguments);
    gio.waitForFinished(testenv::kEventLimitMs);
    return gio.readAll().toStdString();
}

// The installed programs and libraries by name, with their paths.
std::map<std::string, std::string> InstalledPrograms(const std::string& installed) {
    std::map<std::string, std::string> programs;
    for (const auto& entry : fs::recursive_directory_iterator(installed)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && IsElf(path))
            programs[entry.path().filename().string()] = path;
    }
    return programs;
}

}  // namespace

TEST(InstallScript, InstallsEveryProgramWithItsModeAndLeavesTheBuildAsItWas) {
    const auto builtZelapp = fs::file_size(kBin + "zelapp");
    const std::string installed = InstallTheBuild();
    ASSERT_FALSE(installed.empty());
    const std::map<std::string, std::string> programs = InstalledPrograms(installed);
    for (const auto& [name, path] : programs) {
        EXPECT_FALSE(SectionNames(path).empty()) << path;
        EXPECT_TRUE(fs::status(path).permissions() == fs::status(kBin + name).permissions())
            << path << " keeps its mode";
    }
    for (const char* program : {"zelapp", "x9kimager", "zelcab", "pocketreel", "zelsaver", "uninstall", "zelctrl",
                                "libzelctrl.so", "libqividle.so", "libmpegenc.so", "libmplex.so", "mnemora-videoframe"})
        EXPECT_EQ(programs.count(program), 1u) << program << " is installed";
    EXPECT_EQ(fs::file_size(kBin + "zelapp"), builtZelapp) << "the build keeps its debug information";
}

// The menu, the icons and the file types are there once the install has ended, written as a
// start of ZELapp writes them, and each entry is one the desktop accepts: desktop-file-validate
// passes it, GIO takes the openers for the types and a file of each type for its type. The
// desktop step is the real ZELapp's, the other programs stand-ins: what the step writes does
// not depend on them.
TEST(InstallScript, LeavesTheMenuIconsAndFileTypesInPlace) {
    std::string home;
    const std::string installed = InstallTheBuild(insttest::MakeStandInBuild({"zelapp", "icons"}), &home);
    ASSERT_FALSE(installed.empty());
    const std::string dataHome = fs::path(installed).parent_path().parent_path().string();
    for (const char* written : {"applications/mnemora.desktop", "applications/mnemora-uninstall.desktop",
                                "applications/mnemora-ejp-opener.desktop", "applications/mnemora-x9k-opener.desktop",
                                "mime/packages/mnemora.xml", "icons/hicolor/48x48/apps/mnemora.png",
                                "icons/hicolor/48x48/mimetypes/image-x-x9k.png"})
        EXPECT_TRUE(fs::exists(dataHome + "/" + written)) << written;
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    for (const auto& entry : fs::directory_iterator(dataHome + "/applications")) {
        if (validator.isEmpty())
            break;
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {QString::fromStdString(entry.path().string())});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    }
    if (QStandardPaths::findExecutable("gio").isEmpty())
        return;
    const std::string photos = testenv::MakeTempFolder("photos");
    struct Type {
        const char* type;
        const char* opener;
        std::string file;
        const char* bytes;
    } const types[] = {{"image/x-x9k", "mnemora-x9k-opener.desktop", photos + "/a.x9k", "X9K"},
                       {"application/x-ejp", "mnemora-ejp-opener.desktop", photos + "/a.ejp", "EPG"}};
    for (const Type& type : types) {
        testenv::WriteFile(type.file, type.bytes);
        const std::string handlers = Gio(dataHome, home, {"mime", type.type});
        EXPECT_NE(handlers.find(std::string(": ") + type.opener + "\n"), std::string::npos) << handlers;
        EXPECT_NE(Gio(dataHome, home, {"info", "-a", "standard::content-type", QString::fromStdString(type.file)})
                      .find(std::string("standard::content-type: ") + type.type),
                  std::string::npos);
    }
}

TEST(InstallScript, InstallsTheProgramsWithoutTheirDebugInformation) {
    const std::set<std::string> carrying = BuiltProgramsWithDebugInformation();
    if (carrying.empty())
        GTEST_SKIP() << "no program of the build in " << kBin
                     << " carries debug information (a build without -g, such as Release): "
                        "an installation of it cannot show that the installation strips it";
    const std::string installed = InstallTheBuild();
    ASSERT_FALSE(installed.empty());
    const std::map<std::string, std::string> programs = InstalledPrograms(installed);
    for (const std::string& name : carrying)
        EXPECT_EQ(programs.count(name), 1u) << name << " is installed";
    for (const auto& [name, path] : programs)
        EXPECT_EQ(DebugSections(path), "") << path << " carries debug information";
}

// The install command builds first: its configure reads the compiler's link line, which names the
// compiler's temp files. A temp folder whose name holds a quote or a blank configures all the same.
TEST(InstallScript, TheBuildConfiguresWhateverTheTempFolderIsCalled) {
    const std::string temp = testenv::MakeTempFolder("session") + "/it's my temp";
    fs::create_directories(temp);
    QProcess build;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(temp));
    environment.insert("MNEMORA_BUILD_DIR", QString::fromStdString(testenv::MakeTempFolder("build")));
    build.setProcessEnvironment(environment);
    build.setProcessChannelMode(QProcess::MergedChannels);
    // "help" builds nothing: the configure is what is tried.
    build.start("bash", {QString(MNEMORA_SOURCE_DIR) + "/scripts/build.sh", "--", "help"});
    ASSERT_TRUE(build.waitForFinished(testenv::kEventLimitMs * 2));
    EXPECT_EQ(build.exitCode(), 0) << build.readAll().toStdString();
}
