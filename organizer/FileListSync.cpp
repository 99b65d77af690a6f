// The file list's row sync: rows follow what the disk holds now. What it reads from the disk is
// read apart (LookForRowSync), so that a drop's end can have it read on a worker.

#include "organizer/FileList.h"

#include "organizer/FileItem.h"
#include "organizer/FolderContents.h"
#include "organizer/RowSyncLook.h"
#include "core/ui/InputHold.h"
#include "core/ui/WorkerRun.h"
#include "platform/Messages.h"

#include <unordered_set>

bool CFileList::UpdateRowColumns(int row, bool force) {
    const CFileItem* item = m_model->ItemAt(row);
    if (!item)
        return false;
    // A row still waiting for its picture gets one from the file as it is then: a thousand
    // rows just dropped need no status calls here.
    const FileRow& state = m_model->Row(row);
    if (!force && state.state != FileRow::kMade && state.state != FileRow::kFailed)
        return false;
    const RowSyncLook look = LookForRowSync({{}, m_nCategory, {item->GetPath()}});
    return UpdateRowColumns(row, force, look.rows.begin()->second);
}

bool CFileList::UpdateRowColumns(int row, bool force, const RowStatus& status) {
    CFileItem* item = m_model->ItemAt(row);
    if (!item)
        return false;
    FileRow& state = m_model->Row(row);
    if (!force && state.state != FileRow::kMade && state.state != FileRow::kFailed)
        return false;
    if (status.kind != 0 || !status.stated)
        return false;
    if (!force && status.modified == item->GetModifiedTime() && status.size == item->GetSize()) {
        // Only an album page file that came or went changes what the row shows.
        if (state.hasDetails && status.pageText != state.details[5]) {
            state.details[5] = status.pageText;
            m_model->RowChanged(row);
        }
        return false;
    }
    item->SetModifiedTime(status.modified);
    item->SetSize(status.size);
    state.state = FileRow::kWaiting;
    m_queue->PushChangedFile(JobFor(row));
    return true;
}

RowSyncAsk CFileList::AskForRowSync() const {
    RowSyncAsk ask{m_pContents ? m_pContents->GetFolderPath() : std::string(), m_nCategory, {}};
    ask.paths.reserve(static_cast<size_t>(m_model->RowCount()));
    for (int row = 0; row < m_model->RowCount(); ++row) ask.paths.push_back(m_model->ItemAt(row)->GetPath());
    return ask;
}

void CFileList::SyncWithDisk() {
    if (!m_pContents)
        return;
    ApplyRowSync(LookForRowSync(AskForRowSync()));
}

void CFileList::FollowDisk() {
    // A folder never loaded (the locked Photo Protector) is not listed: nothing shows there.
    if (!m_pContents || !m_pContents->IsLoaded())
        return;
    const std::string folder = m_pContents->GetFolderPath();
    const RowSyncAsk ask = AskForRowSync();
    RowSyncLook look;
    {
        // The rows the look was asked for stay as they are until it is applied.
        CInputHold hold;
        RunOnWorker([&] { look = LookForRowSync(ask); });
    }
    if (!m_pContents || m_pContents->GetFolderPath() != folder || !look.listing.listed)
        return;
    if (m_pContents->IsAnotherFolder(look.listing) || CameOrWent(look))
        ApplyRowSync(look);
}

void CFileList::OpenFolderAnew() {
    // The organizer opens it as when the user picks it: its rows in its order, its pages and
    // its album settings. The message is sent: the contents are new when it returns.
    const std::string folder = m_pContents->GetFolderPath();
    if (parentWidget())
        platform::SendUserMessage(parentWidget(), UM_OPEN_FOLDER, static_cast<WPARAM>(m_nCategory),
                                  reinterpret_cast<LPARAM>(folder.c_str()));
}

bool CFileList::CameOrWent(const RowSyncLook& look) const {
    std::unordered_set<std::string> rows;
    for (int row = 0; row < m_model->RowCount(); ++row) {
        const std::string& path = m_model->ItemAt(row)->GetPath();
        const auto found = look.rows.find(path);
        if (found != look.rows.end() && found->second.kind == -1)
            return true;
        rows.insert(path);
    }
    const std::string folder = m_pContents->GetFolderPath();
    for (const std::string& name : look.listing.names) {
        const std::string path = folder + "/" + name;
        if (rows.count(path))
            continue;
        // An entry the list would show, judged from the look's status as the sync will judge it.
        const auto found = look.rows.find(path);
        if (CFileItem probe; found != look.rows.end() && found->second.stated &&
                             probe.Init(path, 0, m_nCategory, found->second.status))
            return true;
    }
    return false;
}

void CFileList::ApplyRowSync(const RowSyncLook& look) {
    if (!m_pContents)
        return;
    // Rows appended to another folder's would be saved as its order over the user's own.
    if (m_pContents->IsAnotherFolder(look.listing)) {
        OpenFolderAnew();
        return;
    }
    // Rows that came after the look was asked for are as new as it.
    const auto statusOf = [&look](const CFileItem* item) -> const RowStatus* {
        const auto found = look.rows.find(item->GetPath());
        return found == look.rows.end() ? nullptr : &found->second;
    };
    bool changed = false;
    for (int row = m_model->RowCount() - 1; row >= 0; --row) {
        CFileItem* item = m_model->ItemAt(row);
        const RowStatus* status = statusOf(item);
        if (!status || status->kind != -1)
            continue;
        const int at = m_pContents->IndexOf(item);
        m_model->RemoveRow(row);
        if (at >= 0)
            m_pContents->RemoveAt(at);
        changed = true;
    }
    std::vector<CFileItem*> added;
    const auto known = [&look](const std::string& path) -> const struct stat* {
        const auto found = look.rows.find(path);
        return found != look.rows.end() && found->second.stated ? &found->second.status : nullptr;
    };
    if (m_pContents->AddNewEntries(&added, m_nCategory, look.listing, known) > 0 && !added.empty()) {
        // Each new item took its size from the one status call that made it.
        m_model->AppendRows(-1, added);
        m_behindQueued = false;
        changed = true;
    }
    if (changed) {
        if (m_pContents->Renumber())
            RefreshIndexes();
        NotifyFoldersChanged();
    }
    TellTooLongNames();
    for (int row = 0; row < m_model->RowCount(); ++row)
        if (const RowStatus* status = statusOf(m_model->ItemAt(row)))
            UpdateRowColumns(row, false, *status);
    UpdateEmptyHints();
    PostToParent(UM_REFRESH_PREVIEW);
    RequestFill();
}
