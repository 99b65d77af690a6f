#pragma once
// The three "Copy to" commands as file-manager actions: a Dolphin service menu, Nautilus
// scripts, Nemo actions and freedesktop file-manager actions. Each runs the small helper
// program of the program folder with the hand-over value's name and the selected paths; the
// helper loads the context-menu library and hands the selection to ZELapp. Everything lives in
// the user's own data folder.

#include <array>
#include <string>
#include <vector>

// The helper's file name in the program folder.
constexpr const char* kFileManagerHelper = "zelctrl";

// The hand-over value each command writes, in menu order.
constexpr std::array<const char*, 3> kHandOverValues = {"cpline", "encline", "musicline"};

// Writes the actions for the helper of `programFolder` with the three item texts (menu order);
// answers whether every file was written. Earlier actions are replaced.
bool WriteFileManagerActions(const std::string& programFolder,
                             const std::array<std::string, 3>& texts);

// Removes every action file written above; answers what could not be removed.
std::vector<std::string> RemoveFileManagerActions();

// The files WriteFileManagerActions writes for these texts, for checks and listings.
std::vector<std::string> FileManagerActionFiles(const std::array<std::string, 3>& texts);

// The argument vector of one action's Exec line for the selection: the helper, the value name
// and the paths. Nautilus passes the selection in its environment, marked by "--nautilus".
std::vector<std::string> FileManagerActionCommand(const std::string& programFolder,
                                                  const char* valueName,
                                                  const std::vector<std::string>& paths);
