/*
 * Implements the notice decisions against the skin layout file and the shared registry key.
 * Picture places come from INI keys, each with its own default. The viewing tip and the update
 * reminder read and write values under the shared key. The reminder's timing is split into pure
 * functions over a time passed in, so that part can be checked without the registry.
 */
#include "zelapp/NoticeDecisions.h"

#include <algorithm>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace zel {

NoticePicturePlaces ReadNoticePicturePlaces(const char* section, NoticePicturePlaces defaults,
                                            const std::string& iniPath) {
    using platform::GetPrivateProfileInt;
    NoticePicturePlaces places;
    // Each coordinate is read on its own, so a section holding only Y2 changes just the second
    // picture's height.
    places.first.setX(GetPrivateProfileInt(section, "X1", defaults.first.x(), iniPath));
    places.first.setY(GetPrivateProfileInt(section, "Y1", defaults.first.y(), iniPath));
    places.second.setX(GetPrivateProfileInt(section, "X2", defaults.second.x(), iniPath));
    places.second.setY(GetPrivateProfileInt(section, "Y2", defaults.second.y(), iniPath));
    return places;
}

std::string NoticeLayoutFile() { return platform::ProgramFolder() + "zl_para.ini"; }

QPoint StartingNoticePosition(QPoint mainFrameTopLeft) {
    return mainFrameTopLeft + QPoint(235, 330);
}

bool StartingNoticeIsTrue(const std::vector<std::string>& made) {
    // The on-disk names the notice's text speaks of, whatever language shows it.
    return std::ranges::all_of(std::initializer_list<const char*>{"Sample Folder 1", "Sample Folder 2"},
                               [&](const char* name) { return std::ranges::find(made, name) != made.end(); });
}

bool IsViewingTipSwitchedOff() {
    return ReadRegString(kSharedKeyRoot, kSharedKeyPath, "hint") == "1";
}

void SwitchOffViewingTip() { WriteRegString(kSharedKeyRoot, kSharedKeyPath, "hint", "1"); }

int64_t UpdateReminderInterval(const std::string& lastAnswer) {
    return lastAnswer == "1" ? kUpdateIntervalAfterUpdate : kUpdateIntervalOtherwise;
}

bool IsUpdateReminderDue(int64_t now, uint32_t lastReminder, const std::string& lastAnswer) {
    // The test is strictly greater and signed: with the 1728000-second interval, a reminder stored
    // at 1000 is due at 1728001 but not at 1728000. A clock set earlier than the stored time gives
    // a negative gap and never makes it due.
    return now - static_cast<int64_t>(lastReminder) > UpdateReminderInterval(lastAnswer);
}

bool CheckUpdateReminder(int64_t now, const std::function<bool()>& runReminder) {
    // The stored time is 32 bits, as the other programs of the suite read it.
    const auto stamp = static_cast<DWORD>(now);
    DWORD last = 0;
    // When no time is stored, the current time is written and the reminder is not run, so the
    // first one can come no sooner than a full interval after that start.
    if (!ReadRegDword(kSharedKeyRoot, kSharedKeyPath, "tupt", last)) {
        WriteRegDword(kSharedKeyRoot, kSharedKeyPath, "tupt", stamp);
        return false;
    }
    const std::string answer = ReadRegString(kSharedKeyRoot, kSharedKeyPath, "isupt");
    if (!IsUpdateReminderDue(now, last, answer))
        return false;
    // The answer is stored as "1" or "0", which picks the next interval, and both writes happen
    // only after runReminder returns.
    const bool updateChosen = runReminder();
    WriteRegString(kSharedKeyRoot, kSharedKeyPath, "isupt", updateChosen ? "1" : "0");
    WriteRegDword(kSharedKeyRoot, kSharedKeyPath, "tupt", stamp);
    return true;
}

}  // namespace zel
