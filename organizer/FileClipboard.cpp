#include "organizer/FileClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const char* const kUriListFormat = "text/uri-list";
const char* const kGnomeCopiedFilesFormat = "x-special/gnome-copied-files";
const char* const kKdeCutSelectionFormat = "application/x-kde-cutselection";

QMimeData* MakeFileMimeData(const std::vector<std::string>& paths, bool cut) {
    auto* data = new QMimeData;
    const QByteArray uriList = MakeUriList(paths);
    data->setData(kUriListFormat, uriList);
    // GNOME's format lists the URIs one a line after the verb, without line ends of CRLF.
    QByteArray gnome = cut ? "cut" : "copy";
    for (const QByteArray& line : uriList.split('\n')) {
        QByteArray uri = line.trimmed();
        if (!uri.isEmpty()) gnome += "\n" + uri;
    }
    data->setData(kGnomeCopiedFilesFormat, gnome);
    data->setData(kKdeCutSelectionFormat, cut ? "1" : "0");
    return data;
}

ClipboardFiles ReadFileMimeData(const QMimeData* data) {
    ClipboardFiles files;
    if (!data) return files;
    if (data->hasFormat(kUriListFormat)) {
        files.uriList = data->data(kUriListFormat);
    } else if (data->hasFormat(kGnomeCopiedFilesFormat)) {
        // Some file managers offer only their own format.
        QList<QByteArray> lines = data->data(kGnomeCopiedFilesFormat).split('\n');
        if (!lines.isEmpty()) lines.removeFirst();
        files.uriList = lines.join("\r\n");
    } else {
        return files;
    }
    files.paths = ParseUriList(files.uriList);
    if (data->hasFormat(kKdeCutSelectionFormat))
        files.cut = data->data(kKdeCutSelectionFormat).trimmed() == "1";
    if (!files.cut && data->hasFormat(kGnomeCopiedFilesFormat))
        files.cut = data->data(kGnomeCopiedFilesFormat).startsWith("cut");
    return files;
}

bool StillHoldsCut(const QMimeData* data, const QByteArray& pastedUriList) {
    const ClipboardFiles now = ReadFileMimeData(data);
    return now.cut && !pastedUriList.isEmpty() && now.uriList == pastedUriList;
}

void ClearClipboardAfterCutPaste(const QByteArray& pastedUriList) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && StillHoldsCut(clipboard->mimeData(), pastedUriList))
        clipboard->clear();
}
