#include "core/ui/ShellFileOperation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/ui/ExtMessageBox.h"
#include "core/ui/InputHold.h"
#include "core/ui/UiText.h"
#include "core/ui/WorkerRun.h"
#include "core/files/MessageFormat.h"

namespace {

constexpr qint64 kProgressIntervalMs = 100;
constexpr std::chrono::milliseconds kProgressShowDelay{500};

std::mutex g_askerLock;
platform::FileOpAsker g_askerOverride;
std::chrono::milliseconds g_progressShowDelay = kProgressShowDelay;

// The progress window comes up once the job has run its delay, unless by its pace so far it
// ends within half of that: a window that flashes for a moment tells nothing and its first
// drawing would cost the job as much as a tenth of its copying.
bool ProgressWorthShowing(qint64 elapsedMs, size_t done, size_t total, std::chrono::milliseconds delay) {
    if (elapsedMs < delay.count()) return false;
    if (done == 0) return true;  // no pace known yet: one large item may take long
    if (done >= total) return false;
    const double remainingMs = double(elapsedMs) * double(total - done) / double(done);
    return remainingMs >= double(delay.count()) / 2;
}

// Runs the call on the GUI thread and waits for it; in place when already there.
void OnGuiThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        call();
    else
        QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

std::string NameOf(const std::string& path) {
    return GetFileNamePart(path);
}

platform::FileOpAnswer AskWithMessageBox(QWidget* owner, const platform::FileOpQuestion& q) {
    using platform::FileOpAnswer;
    if (q.kind == platform::FileOpQuestion::Kind::Delete) {
        const std::string what =
            q.count == 1 ? FillPlaceholders(UiString(61909, "'%s'"), {NameOf(q.target)})
                         : FillPlaceholders(UiString(61903, "these %s items"), {std::to_string(q.count)});
        const std::string text =
            q.toTrash ? FillPlaceholders(UiString(61901, "Are you sure you want to move %s to the Trash?"), {what})
                      : FillPlaceholders(UiString(61902, "Are you sure you want to delete %s permanently?"), {what});
        const int answer = ExtMessageBox(owner, text, UiString(61900, "Confirm Delete"),
                                         MB_YESNO | MB_ICONQUESTION);
        return answer == IDYES ? FileOpAnswer::Yes : FileOpAnswer::No;
    }
    const std::string text = FillPlaceholders(
        UiString(61905, "This folder already contains a file named '%s'.\n\nWould you like to replace "
                        "the existing file with this one?"),
        {NameOf(q.target)});
    const int answer = ExtMessageBox(owner, text, UiString(61904, "Confirm File Replace"),
                                     MB_YESNOCANCEL | EMB_YESTOALL | MB_ICONQUESTION);
    switch (answer) {
        case IDYES:
            return FileOpAnswer::Yes;
        case IDYESTOALL:
            return FileOpAnswer::YesToAll;
        case IDNO:
            return FileOpAnswer::No;
        default:
            return FileOpAnswer::Cancel;
    }
}

// Made only when the operation has taken a while, as the file manager does; only its Cancel
// takes input meanwhile.
std::unique_ptr<QProgressDialog> MakeProgressWindow(QWidget* owner, unsigned function,
                                                    size_t count) {
    auto progress = std::make_unique<QProgressDialog>("", ButtonText(IDCANCEL), 0, int(count), owner);
    progress->setWindowTitle(function == platform::FO_DELETE ? UiText(61906, "Deleting...")
                             : function == platform::FO_MOVE ? UiText(61907, "Moving...")
                                                             : UiText(61908, "Copying..."));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    // The dialog would show itself after that time even before any work is done, on top of a
    // question the operation asks first (a delete's confirmation), and block its answer. It
    // shows only once the work reports progress.
    progress->reset();
    return progress;
}

}  // namespace

std::string GetFileNamePart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void CShellFileOperation::SetAskerOverride(platform::FileOpAsker asker) {
    std::lock_guard lock(g_askerLock);
    g_askerOverride = std::move(asker);
}

void CShellFileOperation::SetProgressShowDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(g_askerLock);
    g_progressShowDelay = delay;
}

void CShellFileOperation::AddFile(bool target, const std::string& path) {
    (target ? m_targets : m_sources).push_back(path);
}

int CShellFileOperation::Copy() {
    return Run(platform::FO_COPY);
}
int CShellFileOperation::Move() {
    return Run(platform::FO_MOVE);
}
int CShellFileOperation::Delete() {
    return Run(platform::FO_DELETE);
}
int CShellFileOperation::Rename() {
    return Run(platform::FO_RENAME);
}

int CShellFileOperation::Run(unsigned function) {
    m_anyAborted = false;
    m_failureCause = 0;
    platform::FileOpRequest request;
    request.function = function;
    request.sources = m_sources;
    request.targets = m_targets;
    request.flags = m_flags;
    request.skipLinks = m_skipLinks;
    std::chrono::milliseconds showDelay;
    platform::FileOpAsker asker;
    {
        std::lock_guard lock(g_askerLock);
        asker = g_askerOverride;
        showDelay = g_progressShowDelay;
    }
    // The file manager's own window comes with the program's own questions only.
    const bool withWindow = !asker && !(m_flags & platform::FOF_SILENT);
    // Run from a worker of its own (no window to keep answering), the job runs in place.
    const bool onGuiThread = qApp && QThread::currentThread() == qApp->thread();
    QElapsedTimer started;
    started.start();
    // The job runs on a worker while the window paints; a click meanwhile would reach the
    // organizer while the files are still on their way (a row deleted, another folder shown).
    CInputHold hold;
    std::atomic<bool> cancelled{false};
    std::unique_ptr<QProgressDialog> progress;
    QPointer<QWidget> owner(m_owner);
    if (!asker)
        asker = [owner, &progress](const platform::FileOpQuestion& q) {
            // The progress window, once up, would lie over the question and take its clicks:
            // it steps aside while the user answers.
            const bool shown = progress && progress->isVisible();
            if (shown) progress->hide();
            const platform::FileOpAnswer answer = AskWithMessageBox(owner.data(), q);
            if (shown) progress->show();
            return answer;
        };
    // The targets of the items done are looked at on the worker, a status call each, and handed
    // to the GUI thread with the progress.
    std::mutex arrivalsLock;
    std::vector<ArrivedItem> arrivals;  // looked at, not yet handed over
    size_t looked = 0;                  // the worker's own
    const auto lookAtArrivals = [&](size_t done) {
        if (!m_onArrivals) return;
        std::vector<ArrivedItem> found;
        for (; looked < done && looked < request.targets.size(); ++looked) {
            ArrivedItem item{request.targets[looked], {}};
            if (stat(item.target.c_str(), &item.status) == 0) found.push_back(std::move(item));
        }
        if (found.empty()) return;
        std::lock_guard lock(arrivalsLock);
        arrivals.insert(arrivals.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    };
    const auto handArrivalsOver = [&] {
        if (!m_onArrivals) return;
        std::vector<ArrivedItem> batch;
        {
            std::lock_guard lock(arrivalsLock);
            batch.swap(arrivals);
        }
        if (!batch.empty()) m_onArrivals(batch);
    };
    // Every question is answered on the GUI thread, which owns the boxes and the progress window.
    size_t reached = 0;  // items done by the worker's last report
    // While a question is up, reports arriving in its loop leave the window as it is: shown,
    // it would lie over the question.
    bool asking = false;
    request.asker = [&](const platform::FileOpQuestion& q) {
        if (!onGuiThread) return asker(q);
        platform::FileOpAnswer answer = platform::FileOpAnswer::Cancel;
        OnGuiThread([&] {
            // What arrived before the question shows while the user reads it.
            if (m_onProgress) m_onProgress(reached);
            handArrivalsOver();
            asking = true;
            answer = asker(q);
            asking = false;
        });
        return answer;
    };
    // The window is brought up to date ten times a second, not for every item: a copy of many
    // small photos would spend more time drawing it than copying. The worker never waits for
    // the window; it sees a Cancel at its next item.
    const auto showProgress = [&](const std::string& item, size_t done, size_t total) {
        if (asking) return;
        if (!progress && withWindow &&
            ProgressWorthShowing(started.elapsed(), done, total, showDelay)) {
            progress = MakeProgressWindow(owner.data(), function, total);
            QObject::connect(progress.get(), &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
            progress->show();
            hold.Release();  // the window, modal, holds the rest off itself
        }
        if (progress) {
            progress->setLabelText(QString::fromStdString(GetFileNamePart(item)));
            progress->setValue(int(done));
            if (progress->wasCanceled()) cancelled = true;
        }
        if (m_onProgress) m_onProgress(done);
        handArrivalsOver();
    };
    // Receives the worker's reports; what is still queued when the job ends goes with it.
    QObject reports;
    request.progress = [&, shown = QElapsedTimer()](const std::string& item, size_t done,
                                                     size_t total) mutable {
        if (cancelled) return false;
        reached = done;
        lookAtArrivals(done);
        if (!onGuiThread) return true;
        if (shown.isValid() && shown.elapsed() < kProgressIntervalMs) return true;
        shown.start();
        QMetaObject::invokeMethod(
            &reports, [&showProgress, item, done, total] { showProgress(item, done, total); },
            Qt::QueuedConnection);
        return !cancelled;
    };
    platform::FileOpResult result;
    RunOnWorker(
        [&] {
            result = platform::RunFileOperation(request);
            lookAtArrivals(request.targets.size());
        },
        [&] { cancelled = true; });
    if (m_onProgress) m_onProgress(request.sources.size());
    handArrivalsOver();
    m_anyAborted = result.anyAborted;
    m_declined = result.declined;
    m_skipped = result.skipped;
    m_mappings = result.mappings;
    m_failureCause = result.error;
    return result.code;
}

void CShellFileOperation::GetNameMappings(std::vector<std::string>& names) {
    names.clear();
    for (const auto& [oldName, newName] : m_mappings) {
        names.push_back(oldName);
        names.push_back(newName);
    }
    m_mappings.clear();
}

BOOL TransferFilesToFolder(QWidget* owner, const std::vector<std::string>& paths,
                           const std::string& folder, bool copy) {
    if (paths.empty())
        return FALSE;
    std::string destination = folder;
    if (destination.empty() || destination.back() != '/')
        destination += '/';
    CShellFileOperation operation;
    operation.SetOwner(owner);
    operation.SetFlags(platform::FOF_MULTIDESTFILES | platform::FOF_WANTMAPPINGHANDLE |
                       platform::FOF_ALLOWUNDO | platform::FOF_FILESONLY);
    bool any = false;
    for (std::string path : paths) {
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        // "dir/.." names a folder's parent and "dir/." the folder itself, and a relative path
        // depends on where the program stands: none of them is an item the user picked, and
        // copying one would spill a whole folder's contents beside the target.
        const std::string name = GetFileNamePart(path);
        if (path.empty() || path.front() != '/' || name == "." || name == "..")
            return FALSE;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            continue;
        operation.AddFile(false, path);
        operation.AddFile(true, destination + GetFileNamePart(path));
        any = true;
    }
    if (!any)
        return FALSE;
    const int result = copy ? operation.Copy() : operation.Move();
    // A cancelled or partly declined transfer is not done, whatever the engine's code says.
    return result == 0 && !operation.AnyOperationsAborted() ? TRUE : FALSE;
}
