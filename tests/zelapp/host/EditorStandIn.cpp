// Plays the image editor's part for the hand-over tests. Its one argument is a hand-over ini
// (read as the editor reads it, and deleted at once) or a photo. What it does to the edited
// file (the ini's page file or the photo) comes from MNEMORA_STANDIN_ACTION:
//   write   writes "edited by the stand-in" to it
//   keep    leaves it alone
//   delete  deletes it
//   resave  writes its own bytes back with a modification time 2 s later
// MNEMORA_STANDIN_LOG names a file that receives the arguments and the record read;
// MNEMORA_STANDIN_SLEEP_MS makes it wait that long first.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/formats/FilesAndPos.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void Resave(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return;
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.str();
    timespec times[2] = {status.st_atim, status.st_mtim};
    times[1].tv_sec += 2;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string argument = argv[1];
    std::ofstream log(Env("MNEMORA_STANDIN_LOG"), std::ios::app);
    log << "argc " << argc << "\narg " << argument << "\n";

    std::string edited = argument;
    if (EndsWith(argument, ".ini")) {
        const std::optional<FilesAndPos> record = ReadFilesAndPosIni(argument);
        unlink(argument.c_str());
        if (!record)
            return 3;
        log << "page " << record->pagePath << "\nphoto " << record->photoPath << "\nbackground "
            << record->backgroundPath << "\nrect " << record->photoRect.left << ' '
            << record->photoRect.top << ' ' << record->photoRect.right << ' '
            << record->photoRect.bottom << "\n";
        edited = record->pagePath;
    }
    log.flush();

    if (const std::string sleep = Env("MNEMORA_STANDIN_SLEEP_MS"); !sleep.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep.c_str())));

    const std::string action = Env("MNEMORA_STANDIN_ACTION");
    if (action == "write")
        std::ofstream(edited, std::ios::binary | std::ios::trunc) << "edited by the stand-in";
    else if (action == "delete")
        unlink(edited.c_str());
    else if (action == "resave")
        Resave(edited);
    return 0;
}
