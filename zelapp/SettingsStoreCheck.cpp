/*
 * Reads the settings store before ZELapp has any window, waiting for another program's lock in
 * short looks while a notice stands on the screen. WaitForReadableStore answers empty when the
 * store reads, else the reason in the language file's words; ReportUnreadableStore shows and logs
 * that reason. No box appears once the program is asked to end.
 */
#include "zelapp/SettingsStoreCheck.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/SystemReason.h"
#include "core/files/ResString.h"
#include "core/ui/TerminationSignals.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Registry.h"

namespace zel {
namespace {

// Each look waits this long for the lock, so the notice stays responsive between looks.
constexpr int kLookMs = 250;

constexpr const char* kAskedToEnd = "the program was asked to end while the store was locked";

// Made only after the first look finds the store busy, so a store freed within one look shows no
// notice.
std::unique_ptr<QDialog> ShowWaitingNotice(const std::string& storePath, int waitMs) {
    // The store is looked at before ZELapp has any window: the notice and the boxes stand alone.
    auto notice = std::make_unique<QDialog>();
    notice->setWindowTitle(QString::fromStdString(LoadResString(128)));
    auto* layout = new QVBoxLayout(notice.get());
    layout->addWidget(new QLabel(QString::fromStdString(FillPlaceholders(
        LoadResString(IDS_STORE_WAITING), {storePath, std::to_string((waitMs + 999) / 1000)}))));
    notice->show();
    // Paints the notice at once; the loop that follows only handles events between looks.
    QApplication::processEvents();
    return notice;
}

// Why the store cannot be read, in the language file's words.
std::string StoreFaultText(const platform::StoreCheck& check) {
    switch (check.fault) {
        case platform::StoreFault::System:
            return SystemReasonText(check.error);
        case platform::StoreFault::NotRegularFile:
            return UiString(62580, "it is not a regular file");
        case platform::StoreFault::NotNamed:
            return UiString(62581, "no settings store is named");
        case platform::StoreFault::Damaged:
            return UiString(62582, "it is damaged or it is no settings store");
        case platform::StoreFault::Database:
            return FillPlaceholders(UiString(62583, "the database cannot read it (error %s)"),
                                    {std::to_string(check.error)});
        case platform::StoreFault::None:
            break;
    }
    // StoreFault::None falls through to the platform's own reason text.
    return check.reason;
}

}  // namespace

std::string WaitForReadableStore(platform::Registry& store, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<QDialog> notice;
    for (;;) {
        const platform::StoreCheck check = store.CheckStore(kLookMs);
        if (check.status == platform::RegStatus::Ok) return {};
        // A fault other than a lock ends the wait at once: waiting would not help.
        if (!check.busy) {
            AppendLogLine("The settings store cannot be read: %s", check.reason.c_str());
            return StoreFaultText(check);
        }
        // Checked before the time limit, so a program asked to end gets kAskedToEnd rather than
        // the lock message.
        if (TerminationRequested())
            return kAskedToEnd;
        if (waited.elapsed() >= waitMs)
            return FillPlaceholders(LoadResString(IDS_STORE_LOCKED),
                                    {std::to_string((waitMs + 999) / 1000)});
        // The notice, owned here, is destroyed on whichever return ends the loop.
        if (!notice) notice = ShowWaitingNotice(store.StorePath(), waitMs);
        QApplication::processEvents();
    }
}

void ReportUnreadableStore(const std::string& storePath, const std::string& reason) {
    if (TerminationRequested())
        return;
    AppendLogLine("Can't read the settings store [%s]: %s", storePath.c_str(), reason.c_str());
    // No owner window: none exists yet.
    ZelMessageBox(nullptr, FillPlaceholders(LoadResString(IDS_STORE_UNREADABLE), {storePath, reason}),
                  LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

}  // namespace zel
