#include "protector/DurableBatch.h"

#include <algorithm>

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
    for (Entry& entry : entries) {
        const std::string given = flushed ? CommitUnderFreeName(*entry.target, entry.name) : "";
        // A retired old form is named after its new form's other name, where the start's
        // clean-up looks for the whole photo before it removes the old form.
        if (!given.empty() && m_spent)
            m_spent->Retire(entry.oldForm, OtherFormName(given));
        else if (!given.empty())
            RemoveFileNormal(entry.oldForm);
        else
            entry.target->Discard();
        if (entry.outcome)
            entry.outcome(given);
    }
}
