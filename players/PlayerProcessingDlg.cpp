#include "players/PlayerProcessingDlg.h"

#include <QLabel>
#include <QProgressBar>

namespace player {

CProcessingDlg::CProcessingDlg(QWidget* owner, const std::string& text) : ::CProcessingDlg(owner) {
    SetCaption(text);
    SetMaximum(kInitialRange);
    // Nothing here takes a click while the album unpacks: the pointer says so.
    setCursor(Qt::WaitCursor);
    // The players' template has no text line: the step texts are not shown.
    if (QLabel* line = findChild<QLabel*>("1002"))
        line->hide();
    if (QProgressBar* bar = findChild<QProgressBar*>("901")) {
        // The bar takes the place of the line, centred in the window's height.
        QRect place = bar->geometry();
        place.moveTop((height() - place.height()) / 2);
        bar->setGeometry(place);
    }
}

void CProcessingDlg::SendRange(::CProcessingDlg* dialog, int maximum) {
    platform::SendUserMessage(dialog, PBM_SETRANGE32, 0, LPARAM(maximum));
}

bool CProcessingDlg::event(QEvent* e) {
    if (e->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(e);
        if (message->Message() == PBM_SETRANGE32) {
            SetMaximum(static_cast<int>(message->LParam()));
            if (QProgressBar* bar = findChild<QProgressBar*>("901"))
                bar->setRange(0, Maximum());
            message->SetResult(0);
            return true;
        }
    }
    return ::CProcessingDlg::event(e);
}

}  // namespace player
