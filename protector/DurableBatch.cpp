#include "protector/DurableBatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "core/files/FileUtils.h"
#include "platform/ReplacementFile.h"
#include "protector/EjpNames.h"
#include "protector/SpentForms.h"
#include "protector/WalkFlush.h"

namespace {

// Enough files and bytes that a flush costs little beside the writing, few enough that a
// finished file does not wait long for its name and open descriptors stay well under the limit.
constexpr size_t kMostFiles = 64;
constexpr uint64_t kMostBytes = uint64_t{256} << 20;

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Removes (or hands to `spent`) a committed file's old form. When it stays (the system will
// not let it go: an immutable file, say), the new form goes again, as the old form still holds
// the photo whole; false then, with `error` the errno of the removal.
bool RemoveOldForm(const std::string& oldForm, const std::string& newForm, CSpentForms* spent, int& error) {
    // A retired old form is named after its new form's other name, where the start's clean-up
    // looks for the whole photo before it removes the old form.
    const bool gone = spent ? spent->Retire(oldForm, OtherFormName(newForm)) : RemoveFileNormal(oldForm) == 0;
    const int cause = errno;
    if (gone || !Exists(oldForm))
        return true;
    error = cause;
    RemoveFileNormal(newForm);
    return false;
}

}  // namespace

CDurableBatch::CDurableBatch(CSpentForms* spent) : m_spent(spent) {}

CDurableBatch::~CDurableBatch() = default;

void CDurableBatch::Add(PendingTarget target, std::string name, std::string oldForm, uint64_t bytes,
                        Outcome outcome) {
    m_entries.push_back({std::move(target), std::move(name), std::move(oldForm), std::move(outcome)});
    m_bytes += bytes;
    if (m_entries.size() >= kMostFiles || m_bytes >= kMostBytes)
        Flush();
}

void CDurableBatch::Flush() {
    if (m_entries.empty())
        return;
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    m_bytes = 0;
    std::vector<int> descriptors;
    for (const Entry& entry : entries)
        descriptors.push_back(entry.target->Descriptor());
    const bool flushed = FlushWalkFiles(descriptors);
    const int flushError = flushed ? 0 : errno;
    for (Entry& entry : entries) {
        WalkStep step = WalkStep::Flush;
        int error = flushError;
        std::string given;
        if (flushed) {
            step = WalkStep::Name;
            given = CommitUnderFreeName(*entry.target, entry.name, &error);
        }
        if (given.empty())
            entry.target->Discard();
        else if (!RemoveOldForm(entry.oldForm, given, m_spent, error)) {
            step = WalkStep::RemoveOldForm;
            given.clear();
        }
        if (entry.outcome)
            entry.outcome(given, step, error);
    }
}
