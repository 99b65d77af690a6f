#include "platform/Trash.h"
#include "platform/WriteFully.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The Trash's info file names the original place as a URL path: every byte but the plain
// ones percent-encoded, so any name can be written there.
std::string PercentEncoded(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The home Trash by bytes, for names the toolkit cannot carry.
bool MoveToHomeTrash(const std::string& path) {
    const std::string trash =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString() + "/Trash";
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(trash + "/files")));
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(trash + "/info")));
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (!cwd) return false;
        absolute = std::string(cwd) + "/" + path;
        free(cwd);
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        const std::string info = trash + "/info/" + entry + ".trashinfo";
        // The info file is made first and exclusively: it reserves the name.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const std::string record = "[Trash Info]\nPath=" + PercentEncoded(absolute) +
                                   "\nDeletionDate=" + DeletionDate() + "\n";
        const bool written = WriteFully(fd, record.data(), record.size());
        const bool closed = ::close(fd) == 0;
        const std::string target = trash + "/files/" + entry;
        struct stat existing {};
        if (lstat(target.c_str(), &existing) == 0) {
            ::unlink(info.c_str());
            continue;
        }
        if (written && closed && ::rename(path.c_str(), target.c_str()) == 0) return true;
        ::unlink(info.c_str());
        return false;
    }
    return false;
}

}  // namespace

bool NameRoundTrips(const std::string& path) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

bool MoveToTrash(const std::string& path) {
    if (!NameRoundTrips(path)) return MoveToHomeTrash(path);
    // Qt finds no home Trash while the user's data folder does not exist yet (a new account)
    // and then "trashes" into a "files" folder of the working directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace platform
