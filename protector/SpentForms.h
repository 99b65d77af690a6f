#pragma once
// A walk's old forms kept for their disk blocks: once a photo's new form has its name, its old
// form leaves its name for a hidden one and a later file of the walk is written over it. On a
// disk that is told of every freed block (mounted with `discard`), freeing a photo's blocks
// costs about as much as writing them, and a new file's blocks must be found and recorded too;
// overwriting blocks the file already has does neither.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class ReplacementFile;
}

class CSpentForms {
public:
    // `nameKey` (platform/MarkedNameLog.h) gives the letters of the hidden names of the walk's
    // forms, those it keeps and those its files are written under; 0 for random letters.
    explicit CSpentForms(size_t mostKept, uint64_t nameKey = 0);
    uint64_t NameKey() const { return m_nameKey; }
    // Whatever no later file took is removed.
    ~CSpentForms();
    CSpentForms(const CSpentForms&) = delete;
    CSpentForms& operator=(const CSpentForms&) = delete;

    // Takes over an old form whose new form has its name: it is kept under a hidden name made
    // from `namedAfter` with the walk's mark (WalkHiddenPrefix), or removed when it cannot be
    // written over safely (another link to it, another owner, extended attributes, no write
    // permission) or enough are kept already. Either way the name is free afterwards; false when
    // the old form could not be taken away at all.
    bool Retire(const std::string& oldForm, const std::string& namedAfter);

    enum class Reused {
        None,     // nothing kept fitted or could be used: the target is as it was
        Taken,    // the target's descriptor and hidden name are now the kept old form's
        Failed,   // the swap went half-way: the target must be given up
    };
    // Puts a kept old form in place of the freshly created, empty hidden file of `target` (same
    // descriptor number, same hidden name), choosing the one whose size fits `bytes` best, with
    // permission bits `mode`, cut to `bytes` when longer. The writer then writes from the start.
    Reused Reuse(platform::ReplacementFile& target, uint64_t bytes, unsigned mode);

    // Removes every kept old form.
    void RemoveAll();

private:
    struct Kept {
        std::string path;
        int fd = -1;
        uint64_t size = 0;
        uint64_t retired = 0;  // its place in the order of retirements, from 1
    };

    // Whether the renames that retired the form are on the disk, flushing its folder if not.
    bool MakeRetirementDurable(const Kept& form);

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
    size_t m_mostKept;
    uint64_t m_nameKey;
    uint64_t m_retirements = 0;
    // Per folder, the last retirement a finished flush of the folder covers.
    std::map<std::string, uint64_t> m_flushedThrough;
};
