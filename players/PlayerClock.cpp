#include "players/PlayerClock.h"

#include <QFile>

#include "core/ui/ProcessingDialog.h"
#include "platform/Paths.h"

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
        QFile out(QString::fromStdString(*path));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            out.remove();
            return {};
        }
        return *path;
    });
}

}  // namespace player
