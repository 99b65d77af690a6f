#pragma once
// Saving over a file without ever cutting it short: the new content goes to a hidden file
// beside the target, which takes the target's name only once it is complete and on disk. Any
// failure removes the hidden file, so the old file under that name survives intact.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/MarkedNameLog.h"

namespace platform {

struct ReplacementOptions {
    // Permission bits of the new file; a negative value keeps the old file's bits (0644 for a
    // new file).
    int mode = -1;
    // Whether a target that is a symbolic link is written through (the file it names changes)
    // or replaced itself (the link becomes a plain file).
    bool followLink = false;
    // Whether the content must be on the disk before it takes the name; scratch copies that
    // can be made again skip the wait.
    bool durable = true;
    // The hidden file's name before its unique letters; empty for ".<name>.". A caller that
    // must tell its own hidden files from anyone else's, or whose names may be too long to carry
    // more, gives a name of its own.
    std::string hiddenPrefix = {};
    // Whether the content is written into a file without a name in the target's folder, which is
    // named (by the hidden name above) only for the instant of its commit: a writer killed on the
    // way leaves nothing behind. Such a file has no TemporaryPath(); a file system without unnamed
    // files gets a hidden one all the same.
    bool unnamed = false;
    // A key noted with the program's log (NewNameKey) the hidden name's letters come from; 0 for
    // random letters.
    uint64_t nameKey = 0;
};

// The suite's mark for the hidden names of new contents beside a photo (kSaveHiddenPrefix and
// its kin) is the log's: platform/MarkedNameLog.h.

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target, ReplacementOptions options = {});
    ~ReplacementFile();  // discards the hidden file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the hidden file; false when the folder cannot be written.
    bool Create();
    // Writes every byte; false on any failure (a full disk, say).
    bool Write(const void* data, size_t length);
    // The open hidden file (read and write), for writers that stream into it themselves.
    int Descriptor() const { return m_fd; }
    // Where the hidden file is, for steps that work on the complete file by name; empty for a
    // file without a name.
    const std::string& TemporaryPath() const { return m_temp; }
    // Flushes to the disk and renames over the target; false on any failure.
    bool Commit();
    // Flushes to the disk and gives the file `name` (on the target's file system) only while
    // nothing has that name: 0 when it took it; EEXIST when the name is taken, and the file stays
    // ready for another name; another errno when it failed, and the file is gone.
    int CommitWithoutReplacing(const std::string& name);
    // Gives up: the hidden file goes, the target stays as it was. errno stays as it was.
    void Discard();
    // The errno of the step that failed last (0 while none did): the cause a caller names,
    // whatever the clean-up after it did.
    int Error() const { return m_error; }

private:
    // Puts the open hidden file on the disk (when durable) and closes it; false when either failed.
    bool FlushAndClose();
    // Opens a file without a name in `folder`; false when its file system makes none.
    bool CreateUnnamed(const std::string& folder);
    // Gives the file without a name its hidden name, so that it can be renamed; false on failure.
    bool NameUnnamed();
    // Keeps errno as the cause, gives up the file and answers false.
    bool Failed();

    std::string HiddenPrefix() const;
    std::string m_target;
    ReplacementOptions m_options;
    std::string m_temp;
    int m_fd = -1;
    bool m_isUnnamed = false;
    int m_error = 0;
};

// Called by Commit once the new content stands whole under its hidden name, just before that
// name takes the target's place (null: nothing is called). A test stops the writer there, as a
// kill at that instant would, to see what is left.
using BeforeHiddenNameGoes = void (*)(const std::string& hiddenPath);
void SetBeforeHiddenNameGoes(BeforeHiddenNameGoes call);

// The whole new content of `target` in one call.
bool ReplaceFileContents(const std::string& target, std::string_view content,
                         ReplacementOptions options = {});

}  // namespace platform
