#pragma once
// The players' progress window while the album is unpacked: the "Processing!" window in the
// players' form. Its text stands in the caption, there is no text line, only the bar; the
// extraction worker sets the bar's range once it knows how many files the album holds.
// The pointer over it is the busy cursor. ZELCab shows its clock through the hourglass source
// of the base window (PlayerClock.h); Pocketreel shows none.

#include <string>

#include "core/ui/ProcessingDialog.h"
#include "platform/Messages.h"

namespace player {

// Sent by the worker with the new maximum in lParam (the bar's own range message).
constexpr unsigned PBM_SETRANGE32 = WM_USER + 6;

class CProcessingDlg : public ::CProcessingDlg {
public:
    static constexpr int kInitialRange = 100;

    // text goes into the caption when the window is made.
    explicit CProcessingDlg(QWidget* owner, const std::string& text);

    // From any thread: sets the bar's range to 0 .. maximum (a blocking call from a worker).
    static void SendRange(::CProcessingDlg* dialog, int maximum);

protected:
    bool event(QEvent* e) override;
};

}  // namespace player
