/*
 * Puts file lists on the clipboard in the formats file managers read, reads them back, and follows
 * a cut until its files are gone. MakeFileMimeData writes the uri-list together with GNOME and KDE
 * cut markers, or only the program's own format. ReadFileMimeData takes the first format present
 * in order of preference and works out whether it is a cut. CPendingCut watches the cut files'
 * folders and the clipboard, and any change starts a short single-shot timer whose Check reports
 * the files that are gone. ActiveCuts lets Awaits ask all live cuts at once.
 */
#include "organizer/FileClipboard.h"

#include <sys/stat.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <algorithm>

const char* const kUriListFormat = "text/uri-list";
const char* const kGnomeCopiedFilesFormat = "x-special/gnome-copied-files";
const char* const kKdeCutSelectionFormat = "application/x-kde-cutselection";

// With programOnly, the list goes only under this format and no uri-list is set, so a file manager
// sees nothing to paste.
const char* const kProtectorFilesFormat = "application/x-mnemora-protector-files";

QMimeData* MakeFileMimeData(const std::vector<std::string>& paths, bool cut, bool programOnly) {
    auto* data = new QMimeData;
    const QByteArray uriList = MakeUriList(paths);
    if (programOnly) {
        data->setData(kProtectorFilesFormat, uriList);
        data->setData(kKdeCutSelectionFormat, cut ? "1" : "0");
        return data;
    }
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
    // The program's own format wins over the uri-list, and the GNOME format is read only when
    // neither is present.
    if (data->hasFormat(kProtectorFilesFormat)) {
        files.uriList = data->data(kProtectorFilesFormat);
    } else if (data->hasFormat(kUriListFormat)) {
        files.uriList = data->data(kUriListFormat);
    } else if (data->hasFormat(kGnomeCopiedFilesFormat)) {
        // Some file managers offer only their own format.
        QList<QByteArray> lines = data->data(kGnomeCopiedFilesFormat).split('\n');
        // The first GNOME line is the verb, and the URIs that follow are joined with CRLF into a
        // uri-list for ParseUriList.
        if (!lines.isEmpty()) lines.removeFirst();
        files.uriList = lines.join("\r\n");
    } else {
        return files;
    }
    files.paths = ParseUriList(files.uriList);
    // The KDE marker is read first, and the GNOME verb is asked only when that marker is missing
    // or says no cut.
    if (data->hasFormat(kKdeCutSelectionFormat))
        files.cut = data->data(kKdeCutSelectionFormat).trimmed() == "1";
    if (!files.cut && data->hasFormat(kGnomeCopiedFilesFormat))
        files.cut = data->data(kGnomeCopiedFilesFormat).startsWith("cut");
    return files;
}

bool OffersFiles(const QMimeData* data) {
    return data && (data->hasFormat(kProtectorFilesFormat) || data->hasFormat(kUriListFormat) ||
                    data->hasFormat(kGnomeCopiedFilesFormat));
}

// The uri-list bytes are compared as they stand, so a list in another order or with other escaping
// counts as different. An empty list never matches.
bool StillHoldsCut(const QMimeData* data, const QByteArray& pastedUriList) {
    const ClipboardFiles now = ReadFileMimeData(data);
    return now.cut && !pastedUriList.isEmpty() && now.uriList == pastedUriList;
}

void ClearClipboardAfterCutPaste(const QByteArray& pastedUriList) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared only while it still holds that same cut, so anything the user
    // copied since stays.
    if (clipboard && StillHoldsCut(clipboard->mimeData(), pastedUriList))
        clipboard->clear();
}

namespace {

// The receiver moves the files after (or just before) it takes the clipboard: look a moment
// later, once, however many changes came.
constexpr int kClipboardSettleMs = 100;

bool PathExists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // present.
    return lstat(path.c_str(), &status) == 0;
}

// The cuts that are not complete yet, for Awaits. Only the user-interface thread uses them.
std::vector<const CPendingCut*>& ActiveCuts() {
    static std::vector<const CPendingCut*> cuts;
    return cuts;
}

void Forget(const CPendingCut* cut) {
    auto& cuts = ActiveCuts();
    cuts.erase(std::remove(cuts.begin(), cuts.end(), cut), cuts.end());
}

}  // namespace

// The watcher and timer are children of m_context, and the connections use it as their context.
// They go when it is destroyed, so no lambda that captures this runs after that.
CPendingCut::CPendingCut(Moved moved)
    : m_moved(std::move(moved)),
      m_context(std::make_unique<QObject>()),
      m_watcher(new QFileSystemWatcher(m_context.get())),
      m_settle(new QTimer(m_context.get())) {
    m_settle->setSingleShot(true);
    m_settle->setInterval(kClipboardSettleMs);
    QObject::connect(m_settle, &QTimer::timeout, m_context.get(), [this] { Check(); });
    // Each directory change restarts the timer, so a burst of changes within 100 ms gives one
    // Check.
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_context.get(), [this] { m_settle->start(); });
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, m_context.get(), [this] {
            if (Active()) m_settle->start();
        });
}

// Leaving ActiveCuts on destruction keeps Awaits from reading a cut that no longer exists.
CPendingCut::~CPendingCut() { Forget(this); }

void CPendingCut::Start(const std::vector<std::string>& paths) {
    // Stop first drops any earlier cut. The folders are collected without repeats, so "/p/a.jpg"
    // and "/p/b.jpg" watch "/p" once.
    Stop();
    m_paths = paths;
    if (!m_paths.empty()) ActiveCuts().push_back(this);
    m_uriList = MakeUriList(paths);
    QStringList folders;
    for (const std::string& path : paths) {
        const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath();
        if (!folders.contains(folder)) folders.push_back(folder);
    }
    m_watcher->addPaths(folders);
}

void CPendingCut::Stop() {
    Forget(this);
    m_paths.clear();
    m_uriList.clear();
    m_settle->stop();
    const QStringList watched = m_watcher->directories();
    if (!watched.isEmpty()) m_watcher->removePaths(watched);
}

bool CPendingCut::Awaits(const std::string& path) {
    for (const CPendingCut* cut : ActiveCuts())
        for (const std::string& cutPath : cut->m_paths)
            if (path == cutPath || path.rfind(cutPath + "/", 0) == 0) return true;
    return false;
}

void CPendingCut::Check() {
    if (!Active()) return;
    std::vector<std::string> gone, left;
    for (const std::string& path : m_paths) (PathExists(path) ? left : gone).push_back(path);
    // A copy is needed because Stop clears m_uriList, and the clipboard is compared with it
    // afterwards.
    const QByteArray uriList = m_uriList;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool stillOnClipboard = clipboard && StillHoldsCut(clipboard->mimeData(), uriList);
    // The cut stops when all its files are gone or the clipboard holds something else. Otherwise
    // only the files left are watched, so a later Check reports only newly gone ones.
    if (left.empty() || !stillOnClipboard)
        Stop();
    else
        m_paths = left;
    if (left.empty()) ClearClipboardAfterCutPaste(uriList);
    // m_moved is called last, so it already sees the cut stopped or narrowed.
    if (!gone.empty() && m_moved) m_moved(gone);
}
