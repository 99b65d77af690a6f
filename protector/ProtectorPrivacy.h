#pragma once
// The Photo Protector's folder is its owner's alone. While the owner is logged in its photos lie
// there plain, so a folder that others may enter would show them to every user of the computer.

#include <cstdint>
#include <string>

constexpr uint32_t IDS_PROTECTOR_NOT_PRIVATE = 62407;
constexpr uint32_t IDS_PROTECTOR_OTHERS_FOLDER = 62408;

struct ProtectorPrivacy {
    bool isPrivate = true;      // only its owner, this user, may list or enter it
    bool othersFolder = false;  // it is not, for it belongs to another user
    int error = 0;              // else the system's reason why it is not
};

// Takes every permission of others and of the group off the folder (a link is followed: the
// folder it points to is the Protector) and notes a change in the log. A folder that is not
// there is left to whoever makes it.
ProtectorPrivacy KeepProtectorPrivate(const std::string& folder);

// The box text for a folder that could not be made private, empty for one that is.
std::string ProtectorNotPrivateText(const std::string& folder, const ProtectorPrivacy& privacy);
