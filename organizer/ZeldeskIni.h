#pragma once
// "Zeldesk.ini", the hidden file in an album folder that keeps the folder's Index order:
//   [FILES]   1=<name>, 2=<name>, ... every item in order, files and sub-folders alike
//   [FOLDER]  <sub-folder name>=<its index>
// Readers take FILES keys "1", "2", ... until the first one that is missing; sub-folders
// without a FOLDER key sort after all listed ones.

#include <sys/stat.h>

#include <string>
#include <vector>

constexpr char kOrderFileName[] = "Zeldesk.ini";
// The FOLDER value of a sub-folder the file does not list.
constexpr int kUnlistedFolderIndex = 10000;

// One entry of the order: the item's name (no folder part) and whether it is a sub-folder.
struct OrderEntry {
    std::string name;
    bool isFolder = false;
};

// The folder's order file: an existing one whose name differs only in case (a file that came
// from Windows) counts as it; otherwise "<folder>/Zeldesk.ini".
std::string OrderFilePath(const std::string& folder);

// The FILES names from key "1" on, up to the first missing key or a value that starts with
// "\". Values that cannot name an entry of the folder (empty, "." or "..", with a separator,
// longer than a path allows) are passed over, so a hand-edited file never reaches outside it.
std::vector<std::string> ReadOrderedNames(const std::string& folder);

// The FOLDER index of a sub-folder, kUnlistedFolderIndex when the file does not list it.
int ReadFolderIndex(const std::string& folder, const std::string& subFolderName);

// Replaces the folder's order file by one holding the entries in order (keys 1..n), written
// whole in one step so that a failure leaves the old order as it was, then hides it. No entries
// write nothing: an order file is never deleted. False when the file could not be written.
bool WriteOrderFile(const std::string& folder, const std::vector<OrderEntry>& entries);

// One folder's order file as it was read or last written: the folder list loads it, and each
// later save of an unchanged order sees from one status call, without reading the file again,
// that there is nothing to write. A file changed meanwhile by anyone else is written again.
class COrderFile {
public:
    // Reads the folder's order file. `entryNames`, the folder's listing when the caller has it,
    // spares a second listing in the search for a name that differs only in case.
    void Read(const std::string& folder, const std::vector<std::string>* entryNames = nullptr);
    // The FILES names as ReadOrderedNames gives them.
    const std::vector<std::string>& Names() const { return m_names; }
    // WriteOrderFile, skipped when the file is still the one read or last written here and
    // holds these entries already. Another folder than the one read starts from nothing seen.
    bool Write(const std::string& folder, const std::vector<OrderEntry>& entries);

private:
    bool StillHolds(const std::string& text) const;
    void Remember(const std::string& text);

    std::string m_folder;
    std::string m_path;
    std::vector<std::string> m_names;
    // What the file was: its bytes and its status, kept for a plain file of our own mode only.
    bool m_known = false;
    std::string m_text;
    struct stat m_status {};
};
