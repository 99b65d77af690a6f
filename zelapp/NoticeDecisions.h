#pragma once
// What the organizer's notices decide, kept apart from their windows so it can be checked
// without showing any: where the folder pictures go, whether the viewing tip was switched off,
// and when the update reminder is due again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPoint>

namespace zel {

// The two folder pictures of a folder notice, in client pixels.
struct NoticePicturePlaces {
    QPoint first;   // the plain folder
    QPoint second;  // the album folder
};

// The places of `section` ("MSGB", "MSGB2", "MSGB3") in the skin layout file `iniPath`; each key
// that is missing keeps its own default, so a file setting X1 alone moves only the first picture.
NoticePicturePlaces ReadNoticePicturePlaces(const char* section, NoticePicturePlaces defaults,
                                            const std::string& iniPath);
// The skin layout file of the program folder.
std::string NoticeLayoutFile();

// The "Starting To Use!" notice sits at a fixed offset from the main window, whatever the
// screen size, so it points at the sample folders of the tree.
QPoint StartingNoticePosition(QPoint mainFrameTopLeft);

// The "Starting To Use!" notice tells the user that "Sample Folder 1" and "Sample Folder 2" were
// made for him to look at and delete: true only when `made` (the folders the first start's
// unpacking made) holds both.
bool StartingNoticeIsTrue(const std::vector<std::string>& made);

// The viewing tip is switched off for good once `hint` of the shared key reads "1".
bool IsViewingTipSwitchedOff();
// Stores the switch-off; a failed write is not reported (the tip then shows again next time).
void SwitchOffViewingTip();

// The update reminder comes back after 30 days when the user last chose to update, else after
// 20 days (also when no answer was ever stored).
constexpr int64_t kUpdateIntervalAfterUpdate = 2592000;
constexpr int64_t kUpdateIntervalOtherwise = 1728000;
int64_t UpdateReminderInterval(const std::string& lastAnswer);
// Due only once more than the interval has passed since `lastReminder`.
bool IsUpdateReminderDue(int64_t now, uint32_t lastReminder, const std::string& lastAnswer);

// The whole start-up check against the shared key (`tupt`, `isupt`): without a stored time the
// current time is stored and nothing shows; when due, `runReminder` runs (true for "Update
// Now!") and its answer and the current time are stored. Answers whether the reminder ran.
bool CheckUpdateReminder(int64_t now, const std::function<bool()>& runReminder);

}  // namespace zel
