#include "players/PlayerClock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "core/ui/ProcessingDialog.h"
#include "platform/Paths.h"
#include "platform/WriteFully.h"

namespace player {

void UseClockPicture(const std::string& folder, const QString& picture) {
    QFile source(picture);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    CProcessingDlg::SetHourglassSource([folder, bytes]() -> std::string {
        // A file of its own in the run's private folder: the window loads it and deletes it.
        const std::optional<std::string> path = platform::MakeUniqueTempFile(folder, "tmp", ".gif");
        if (!path)
            return {};
        // By the path's own bytes: the temp folder's name need not be valid UTF-8.
        const int out = ::open(path->c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        const bool written = out >= 0 && WriteFully(out, bytes.constData(), static_cast<size_t>(bytes.size()));
        if ((out >= 0 && ::close(out) != 0) || !written) {
            ::unlink(path->c_str());
            return {};
        }
        return *path;
    });
}

}  // namespace player
