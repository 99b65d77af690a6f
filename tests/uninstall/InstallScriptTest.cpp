// The installation the uninstaller removes is made by scripts/install.sh: the programs and
// libraries go into the program folder stripped of their debug information, as a distribution
// package has them, while the build tree keeps its own.
#include <gtest/gtest.h>

#include <elf.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/common/TestEnvironment.h"
#include "tests/uninstall/InstallRun.h"

namespace fs = std::filesystem;

namespace {

// The names of an ELF64 file's sections; nothing for a file that is no ELF64 file.
std::set<std::string> SectionNames(const std::string& path) {
    const std::string bytes = testenv::ReadFile(path);
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr) || bytes.compare(0, 4, ELFMAG) != 0 || bytes[EI_CLASS] != ELFCLASS64)
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto section = [&](size_t index) -> const Elf64_Shdr* {
        const size_t at = header->e_shoff + index * header->e_shentsize;
        return at + sizeof(Elf64_Shdr) <= bytes.size() ? reinterpret_cast<const Elf64_Shdr*>(bytes.data() + at)
                                                        : nullptr;
    };
    const Elf64_Shdr* strings = section(header->e_shstrndx);
    if (!strings)
        return names;
    for (size_t i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr* each = section(i);
        if (each && strings->sh_offset + each->sh_name < bytes.size())
            names.insert(bytes.c_str() + strings->sh_offset + each->sh_name);
    }
    return names;
}

bool IsElf(const std::string& path) {
    return testenv::ReadFile(path).compare(0, 4, ELFMAG) == 0;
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

// Runs scripts/install.sh over what the build made, into a data folder of the test's own;
// answers the program folder it installed, empty (after a failure) when it did not.
std::string InstallTheBuild() {
    // A home whose name the desktop-entry format must escape.
    const std::string dataHome = testenv::MakeTempFolder("h9 my $dir");
    const insttest::InstallRun run = insttest::RunInstallScript(dataHome);
    if (!run.ended || run.exitCode != 0) {
        ADD_FAILURE() << run.output;
        return {};
    }
    return dataHome + "/mnemora/";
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
// start of ZELapp writes them, and each entry is one the desktop accepts.
TEST(InstallScript, LeavesTheMenuIconsAndFileTypesInPlace) {
    const std::string installed = InstallTheBuild();
    ASSERT_FALSE(installed.empty());
    const std::string dataHome = fs::path(installed).parent_path().parent_path().string();
    for (const char* written : {"applications/mnemora.desktop", "applications/mnemora-uninstall.desktop",
                                "applications/mnemora-ejp-opener.desktop", "applications/mnemora-x9k-opener.desktop",
                                "mime/packages/mnemora.xml", "icons/hicolor/48x48/apps/mnemora.png",
                                "icons/hicolor/48x48/mimetypes/image-x-x9k.png"})
        EXPECT_TRUE(fs::exists(dataHome + "/" + written)) << written;
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        return;
    for (const auto& entry : fs::directory_iterator(dataHome + "/applications")) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {QString::fromStdString(entry.path().string())});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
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
