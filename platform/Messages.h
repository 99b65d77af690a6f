#pragma once
// The window messages the suite's windows exchange, and how they travel between threads.
//
// A window that takes these messages is a QObject that handles CUserMessageEvent in its
// event() (or customEvent()) and stores its answer in the event. SendUserMessage delivers
// at once on the receiver's thread and waits for the answer when called from another
// thread, so a text passed in lParam stays valid for the whole call (the receiver's thread
// must be running its event loop, not waiting for the sender); PostUserMessage only queues
// the message.

#include <QEvent>
#include <QObject>
#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_USER = 0x0400;

// Command ids carried in the wParam of WM_COMMAND and answered by dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// User messages of the organizer, the album view and the main frame.
constexpr unsigned UM_REFRESH_PREVIEW = WM_USER + 0x64;
constexpr unsigned UM_OPEN_FOLDER = WM_USER + 0x65;
constexpr unsigned UM_BUILD_SCREENSAVER = WM_USER + 0x66;
constexpr unsigned UM_PROGRESS_STEP = WM_USER + 0x67;
constexpr unsigned UM_CREATE_ALBUM_EXE = WM_USER + 0x68;
constexpr unsigned UM_REFRESH_TREE = WM_USER + 0x69;
constexpr unsigned UM_GOTO_FOLDER = WM_USER + 0x6a;
constexpr unsigned UM_SPLITTER_MOVED = WM_USER + 0x6c;
constexpr unsigned UM_ORG_STARTUP = WM_USER + 0x6d;
constexpr unsigned UM_CREATE_AUTORUN_CD = WM_USER + 0x6e;
constexpr unsigned UM_BUILD_PACKAGE = WM_USER + 0x6f;
constexpr unsigned UM_CREATE_SCREENSAVER = WM_USER + 0x71;
constexpr unsigned UM_CREATE_BACKUP_ZIP = WM_USER + 0x72;
constexpr unsigned UM_BUILD_BACKUP_ZIP = WM_USER + 0x73;
constexpr unsigned UM_SEARCH = WM_USER + 0x74;
constexpr unsigned UM_RUN_SEARCH = WM_USER + 0x75;
constexpr unsigned UM_CREATE_WALLPAPER = WM_USER + 0x76;
constexpr unsigned UM_ALBUM_ROOT_CHANGED = WM_USER + 0x77;
constexpr unsigned UM_ALBUM_SETTINGS = WM_USER + 0x79;
constexpr unsigned UM_RELOAD_PAGE = WM_USER + 0x7a;
constexpr unsigned UM_RESTART_MUSIC = WM_USER + 0x7b;
constexpr unsigned UM_CLOSE_ALBUM = WM_USER + 0x7c;
constexpr unsigned UM_CUT_DONE = WM_USER + 0x7d;
constexpr unsigned UM_TREE_CHANGED = WM_USER + 0x7e;
constexpr unsigned UM_UNSUPPORTED_DROP = WM_USER + 0x7f;
constexpr unsigned UM_REFRESH_TREE_ONLY = WM_USER + 0x80;
constexpr unsigned UM_EJP_DROP_HINT = WM_USER + 0x81;
constexpr unsigned UM_FILL_THUMBNAILS = WM_USER + 0x82;
constexpr unsigned UM_HEADER_CLICKED = WM_USER + 0x83;
constexpr unsigned UM_CREATE_PHOTO_VCD = WM_USER + 0x84;
constexpr unsigned UM_VCD_START = WM_USER + 0x85;
constexpr unsigned UM_RELAYOUT = WM_USER + 0x86;
constexpr unsigned UM_VCD_PROGRESS = WM_USER + 0x87;
constexpr unsigned UM_EDIT_DESCRIPTION = WM_USER + 0x88;
constexpr unsigned UM_RECHECK_FILES = WM_USER + 0x89;
constexpr unsigned UM_CREATE_EMAIL_ALBUM = WM_USER + 0x8a;

// The players and the image editor reuse numbers for their own windows.
constexpr unsigned UM_REFRESH = WM_USER + 0x01;
constexpr unsigned UM_START_EXTRACTION = WM_USER + 0x66;

namespace platform {

// One message on its way to a window. The handler stores its answer with SetResult.
class CUserMessageEvent : public QEvent {
public:
    CUserMessageEvent(unsigned message, WPARAM wParam, LPARAM lParam);

    static QEvent::Type EventType();

    unsigned Message() const { return m_message; }
    WPARAM WParam() const { return m_wParam; }
    LPARAM LParam() const { return m_lParam; }
    LRESULT Result() const { return m_result; }
    void SetResult(LRESULT result) { m_result = result; }

private:
    unsigned m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_result = 0;
};

// Delivers the message and answers the handler's result: a direct call on the receiver's
// thread, a blocking queued call from any other. Answers 0 when there is no receiver.
LRESULT SendUserMessage(QObject* receiver, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues the message for the receiver's thread and returns at once; answers false when
// there is no receiver.
bool PostUserMessage(QObject* receiver, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace platform
