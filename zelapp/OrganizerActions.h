#pragma once
// The organizer's commands that act on photos, folders and the Photo Protector, given to the
// organizer view the frame made: rotate, description, search, Options, the file list's menu,
// clipboard and drops, the tree's login, logout, delete and clipboard, and the hand-over poll.

class COrgView;

namespace zel {

class CMainFrame;
class CZELApp;

void AttachOrganizerActions(CZELApp& app, CMainFrame& frame, COrgView& view);

}  // namespace zel
