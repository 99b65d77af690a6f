// The players travel inside the albums to machines where nothing of the suite is installed: the
// note that goes with an album names the packages a recipient needs, and it must be exactly the
// packages the players' own shared libraries come from. No program of the suite starts with the
// video or media libraries loaded: they come with the first video frame or the first sound.
#include <gtest/gtest.h>

#include <elf.h>

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "create/PlayerRequirements.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

const std::string kBin = std::string(MNEMORA_BIN_DIR) + "/";

// The DT_NEEDED names of an ELF64 program, read from its dynamic section.
std::vector<std::string> NeededLibraries(const std::string& path) {
    const std::string bytes = testenv::ReadFile(path);
    std::vector<std::string> needed;
    if (bytes.size() < sizeof(Elf64_Ehdr) || bytes.compare(0, 4, ELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << path << " is no 64-bit ELF program";
        return needed;
    }
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto section = [&](size_t index) {
        return reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff +
                                                   index * header->e_shentsize);
    };
    for (size_t i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr* dynamic = section(i);
        if (dynamic->sh_type != SHT_DYNAMIC)
            continue;
        const Elf64_Shdr* strings = section(dynamic->sh_link);
        for (size_t at = dynamic->sh_offset; at + sizeof(Elf64_Dyn) <= dynamic->sh_offset + dynamic->sh_size;
             at += sizeof(Elf64_Dyn)) {
            const auto* entry = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + at);
            if (entry->d_tag != DT_NEEDED)
                continue;
            const std::string name = bytes.c_str() + strings->sh_offset + entry->d_un.d_val;
            // A sanitizer build's own run-time is no part of what a recipient gets.
            if (name.rfind("libasan.", 0) != 0 && name.rfind("libubsan.", 0) != 0)
                needed.push_back(name);
        }
    }
    return needed;
}

// The Debian package each library a player may name comes from. A library missing here is one
// the note does not know: name its package in the note and here.
const std::map<std::string, std::string>& LibraryPackages() {
    static const std::map<std::string, std::string> packages = {
        {"libQt6Widgets.so.6", "libqt6widgets6"}, {"libQt6Gui.so.6", "libqt6gui6"},
        {"libQt6Core.so.6", "libqt6core6"},       {"libzip.so.4", "libzip4"},
        {"libzstd.so.1", "libzstd1"},             {"liblzma.so.5", "liblzma5"},
        {"libz.so.1", "zlib1g"},                  {"libstdc++.so.6", "libstdc++6"},
        {"libgcc_s.so.1", "libgcc-s1"},           {"libm.so.6", "libc6"},
        {"libc.so.6", "libc6"},                  {"ld-linux-x86-64.so.2", "libc6"},
        // Named only by a build without the static image archives.
        {"libtiff.so.6", "libtiff6"},             {"libjpeg.so.62", "libjpeg62-turbo"},
        {"libturbojpeg.so.0", "libturbojpeg0"},
    };
    return packages;
}

// The packages the note names: the list after "the packages", up to the closing parenthesis.
std::set<std::string> PackagesInNote(const std::string& note) {
    std::set<std::string> named;
    const size_t start = note.find("the packages ");
    const size_t end = note.find(')', start);
    if (start == std::string::npos || end == std::string::npos)
        return named;
    std::string list = note.substr(start + 13, end - start - 13);
    std::replace(list.begin(), list.end(), ',', ' ');
    size_t at = 0;
    while (at < list.size()) {
        const size_t next = std::min(list.find(' ', at), list.size());
        const std::string word = list.substr(at, next - at);
        if (!word.empty() && word != "and")
            named.insert(word);
        at = next + 1;
    }
    return named;
}

// Where the loader finds each library a program names, from ldd: name -> path.
std::map<std::string, std::string> ResolvedLibraries(const std::string& program) {
    QProcess ldd;
    ldd.start("ldd", {QString::fromStdString(program)});
    ldd.waitForFinished(testenv::kEventLimitMs);
    std::map<std::string, std::string> resolved;
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
        const QStringList parts = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (parts.size() >= 3 && parts[1] == "=>")
            resolved[parts[0].toStdString()] = parts[2].toStdString();
        else if (!parts.isEmpty() && parts[0].startsWith('/'))  // the loader names itself by path
            resolved[parts[0].section('/', -1).toStdString()] = parts[0].toStdString();
    }
    return resolved;
}

// The packages dpkg says installed the files: path -> package. Merged-/usr systems record
// either spelling, so both are asked, all in one call (each call reads dpkg's whole database).
std::map<std::string, std::string> OwningPackages(const std::set<std::string>& paths) {
    QStringList arguments{"-S"};
    for (const std::string& path : paths)
        arguments << QString::fromStdString(path) << "/usr" + QString::fromStdString(path);
    QProcess dpkg;
    dpkg.start("dpkg", arguments);
    dpkg.waitForFinished(testenv::kEventLimitMs);
    std::map<std::string, std::string> found;  // as dpkg spells the path
    for (const QString& line : QString::fromLocal8Bit(dpkg.readAllStandardOutput()).split('\n')) {
        const qsizetype at = line.lastIndexOf(": /");
        if (at > 0)
            found[line.mid(at + 2).toStdString()] = line.left(at).section(':', 0, 0).toStdString();
    }
    std::map<std::string, std::string> owners;
    for (const std::string& path : paths) {
        for (const std::string& spelling : {path, "/usr" + path}) {
            if (const auto owner = found.find(spelling); owner != found.end()) {
                owners[path] = owner->second;
                break;
            }
        }
    }
    return owners;
}

const char* const kPlayers[] = {"zelcab", "pocketreel", "zelsaver"};

TEST(PlayerLibraries, TheAlbumsNoteNamesExactlyThePackagesThePlayersLink) {
    std::set<std::string> linked;
    for (const char* player : kPlayers) {
        SCOPED_TRACE(player);
        for (const std::string& library : NeededLibraries(kBin + player)) {
            const auto known = LibraryPackages().find(library);
            if (known == LibraryPackages().end())
                ADD_FAILURE() << player << " links " << library << ", which the album's note does not name";
            else
                linked.insert(known->second);
        }
    }
    EXPECT_EQ(PackagesInNote(zel::PlayerRequirementsText()), linked) << zel::PlayerRequirementsText();
}

TEST(PlayerLibraries, ThePackagesOfTheNoteAreTheOnesDpkgKnowsForTheLibraries) {
    if (QStandardPaths::findExecutable("dpkg").isEmpty() || QStandardPaths::findExecutable("ldd").isEmpty())
        GTEST_SKIP() << "no dpkg or ldd on this system";
    std::map<std::string, std::string> pathOf;  // "player: library" -> where the loader finds it
    for (const char* player : kPlayers) {
        const std::map<std::string, std::string> resolved = ResolvedLibraries(kBin + player);
        for (const std::string& library : NeededLibraries(kBin + player)) {
            const auto path = resolved.find(library);
            ASSERT_NE(path, resolved.end()) << player << ": the loader does not find " << library;
            pathOf[std::string(player) + ": " + library] = path->second;
        }
    }
    std::set<std::string> paths;
    for (const auto& [use, path] : pathOf) paths.insert(path);
    const std::map<std::string, std::string> owners = OwningPackages(paths);
    for (const auto& [use, path] : pathOf) {
        const std::string library = use.substr(use.find(": ") + 2);
        const auto known = LibraryPackages().find(library);
        if (known == LibraryPackages().end())
            continue;
        const auto owner = owners.find(path);
        EXPECT_EQ(owner == owners.end() ? std::string() : owner->second, known->second) << use;
    }
}

TEST(PlayerLibraries, NoProgramStartsWithTheVideoOrMediaLibraries) {
    for (const char* program : {"zelapp", "x9kimager", "zelcab", "pocketreel", "zelsaver"}) {
        SCOPED_TRACE(program);
        for (const std::string& library : NeededLibraries(kBin + program)) {
            for (const char* loadedLater : {"libffmpegthumbnailer", "libav", "libsw", "libQt6Multimedia"})
                EXPECT_EQ(library.rfind(loadedLater, 0), std::string::npos) << library;
        }
    }
}

}  // namespace
