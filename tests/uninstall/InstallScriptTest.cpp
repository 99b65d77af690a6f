// The installation the uninstaller removes is made by scripts/install.sh: the programs and
// libraries go into the program folder stripped of their debug information, as a distribution
// package has them, while the build tree keeps its own.
#include <gtest/gtest.h>

#include <elf.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <set>
#include <string>

#include "tests/common/TestEnvironment.h"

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

}  // namespace

TEST(InstallScript, InstallsEveryProgramWithoutDebugInformationAndLeavesTheBuildAsItWas) {
    const std::string bin = std::string(MNEMORA_BIN_DIR) + "/";
    const auto builtZelapp = fs::file_size(bin + "zelapp");
    const std::string dataHome = testenv::MakeTempFolder("data");
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome));
    environment.insert("MNEMORA_BUILD_DIR", QString::fromStdString(fs::path(MNEMORA_BIN_DIR).parent_path().string()));
    install.setProcessEnvironment(environment);
    install.start("bash", {QString(MNEMORA_SOURCE_DIR) + "/scripts/install.sh", "--no-build"});
    ASSERT_TRUE(install.waitForFinished(300000)) << "install.sh did not end";
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const std::string installed = dataHome + "/mnemora/";
    std::set<std::string> programs;
    for (const auto& entry : fs::recursive_directory_iterator(installed)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || !IsElf(path))
            continue;
        programs.insert(entry.path().filename().string());
        const std::set<std::string> sections = SectionNames(path);
        EXPECT_FALSE(sections.empty()) << path;
        std::string debug;
        for (const std::string& name : sections)
            if (name.rfind(".debug", 0) == 0)
                debug += " " + name;
        EXPECT_EQ(debug, "") << path << " carries debug information";
        EXPECT_TRUE(fs::status(path).permissions() == fs::status(bin + entry.path().filename().string()).permissions())
            << path << " keeps its mode";
    }
    for (const char* program : {"zelapp", "x9kimager", "zelcab", "pocketreel", "zelsaver", "uninstall", "zelctrl",
                                "libzelctrl.so", "libqividle.so", "libmpegenc.so", "libmplex.so", "mnemora-videoframe"})
        EXPECT_EQ(programs.count(program), 1u) << program << " is installed";
    EXPECT_EQ(fs::file_size(bin + "zelapp"), builtZelapp) << "the build keeps its debug information";
}
