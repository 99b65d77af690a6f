#pragma once
// Checks an archive with the common ZIP tools the suite's archives must satisfy: Info-ZIP's
// "unzip -t" and Python's zipfile. scripts/setup.sh installs both, so a missing tool fails the
// check rather than letting it pass unseen.

#include "core/formats/ZipReader.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace ziptools {

struct ToolResult {
    bool toolFound = false;
    bool passed = false;
    std::string output;
};

inline ToolResult Run(const QString& program, const QStringList& arguments) {
    ToolResult result;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return result;
    result.toolFound = true;
    QProcess process;
    process.start(path, arguments);
    process.waitForFinished(600000);
    result.output = process.readAll().toStdString() + process.readAllStandardError().toStdString();
    result.passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

inline ToolResult UnzipTest(const std::string& archive) {
    return Run("unzip", {"-tqq", QString::fromStdString(archive)});
}

// Entry name -> SHA-256 of its bytes (hex), as Python's zipfile reads the archive.
inline ToolResult PythonListing(const std::string& archive, std::map<std::string, std::string>& listing) {
    static const char* script =
        "import sys, zipfile, hashlib\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    for i in z.infolist():\n"
        "        sys.stdout.write(i.filename + '\\t' + hashlib.sha256(z.read(i)).hexdigest() + '\\n')\n";
    ToolResult result = Run("python3", {"-c", script, QString::fromStdString(archive)});
    listing.clear();
    if (!result.passed) return result;
    size_t start = 0;
    while (start < result.output.size()) {
        size_t end = result.output.find('\n', start);
        if (end == std::string::npos) end = result.output.size();
        const std::string line = result.output.substr(start, end - start);
        const size_t tab = line.rfind('\t');
        if (tab != std::string::npos) listing[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    return result;
}

inline std::string Sha256Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Every entry's bytes by name, as our reader reads the archive.
inline std::map<std::string, std::string> ReadArchiveEntries(const std::string& archive) {
    std::map<std::string, std::string> entries;
    CZipReader reader;
    EXPECT_TRUE(reader.Open(archive)) << reader.LastError();
    for (int64_t i = 0; i < reader.EntryCount(); ++i) {
        std::string bytes;
        EXPECT_TRUE(reader.ReadEntry(i, bytes)) << reader.LastError();
        entries[reader.EntryName(i)] = bytes;
    }
    return entries;
}

// Expects "unzip -t" to pass and Python's zipfile to list exactly these names and bytes.
inline void ExpectToolsAgree(const std::string& archive, const std::map<std::string, std::string>& expected) {
    const ToolResult tested = UnzipTest(archive);
    EXPECT_TRUE(tested.toolFound) << "unzip is not installed (scripts/setup.sh installs it)";
    EXPECT_TRUE(tested.passed) << tested.output;
    std::map<std::string, std::string> listing;
    const ToolResult python = PythonListing(archive, listing);
    ASSERT_TRUE(python.toolFound) << "python3 is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(python.passed) << python.output;
    std::map<std::string, std::string> hashes;
    for (const auto& [name, bytes] : expected) hashes[name] = Sha256Hex(bytes);
    EXPECT_EQ(listing, hashes);
}

}  // namespace ziptools
