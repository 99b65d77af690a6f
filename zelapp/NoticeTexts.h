#pragma once
// The texts of the organizer's notices, by the control ids their dialogs give them.

#include <QString>

namespace zel::notice_text {

constexpr const char* kOpenAlbumFirst =
    "You need to open a Photo Album on \"Folder-Album\" Section first!";        // 1163: 1125
constexpr const char* kOpenAlbumOrFolderFirst =
    "You need to open a Photo Album (or a Folder) on \"Folder-Album\" Section first!";  // 1166
constexpr const char* kSampleFolders =
    "\"Sample Folder 1\" and \"Sample Folder 2\" are created for reference only.";  // 1165: 1125
constexpr const char* kSampleFoldersDeletable = "You can delete them anytime.";     // 1165: 1126
constexpr const char* kRemark = "Remark:";
constexpr const char* kRemarkLine1 =
    " When photo files (*.jpg) are moved into a folder, the folder will become";  // 1062
constexpr const char* kRemarkLine2 = "a Photo Album and its icon will change from {";  // 1063
constexpr const char* kRemarkBetween = "} to {";
constexpr const char* kRemarkEnd = "}.";

constexpr const char* kViewingSequence =
    "The photo viewing sequence is based on \"Index\" number of each photo.";
constexpr const char* kViewingCover =
    "To edit Cover of Album Page, you can use [Edit] and [Setting] buttons here!";
constexpr const char* kDontShowAgain = "Don't show this dialog in the future.";  // 1008

constexpr const char* kUpdateRecommended = "You are recommended to update Mnemora.";
constexpr const char* kUpdateFree = "It is free of charge!";
constexpr const char* kUpdateNow = "&Update Now!";
constexpr const char* kCancel = "Cancel";
constexpr const char* kOk = "&OK";

constexpr const char* kWarningCaption = "Warning!";
constexpr const char* kStartingCaption = "Starting To Use!";
constexpr const char* kInformationCaption = "Information!";
constexpr const char* kUpdateCaption = "Mnemora";

// The text in the loaded language: each of the texts above has a number a language file gives
// it by (62020-62036; the captions and buttons share the boxes' numbers).
QString Shown(const char* english);

}  // namespace zel::notice_text
