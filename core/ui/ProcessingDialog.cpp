#include "core/ui/ProcessingDialog.h"

#include <unistd.h>

#include <QKeyEvent>
#include <QLabel>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "core/ui/DialogUnits.h"
#include "core/ui/DisplayLoss.h"
#include "core/ui/GifPlayer.h"
#include "core/ui/InputHold.h"
#include "platform/Messages.h"

namespace {

std::mutex g_sourceLock;
std::function<std::string()> g_hourglassSource;

// Template 158, in dialog units.
const QSize kDialogSize(266, 39);
const QRect kLineRect(39, 6, 215, 12);
const QRect kBarRect(39, 23, 215, 12);
const QPoint kHourglassAt(20, 20);  // pixels

}  // namespace

CProcessingDlg::CProcessingDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(QFont("Arial", 8));
    const DialogBaseUnits base = BaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixels(kDialogSize, base));
    m_line = new QLabel(this);
    m_line->setObjectName("1002");
    m_line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_line->setWordWrap(false);
    m_line->setTextFormat(Qt::PlainText);
    m_line->setGeometry(DialogUnitsToPixels(kLineRect, base));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("901");
    m_bar->setTextVisible(false);
    m_bar->setGeometry(DialogUnitsToPixels(kBarRect, base));
}

CProcessingDlg::~CProcessingDlg() {
    if (m_player)
        m_player->Release();
}

void CProcessingDlg::SetHourglassSource(std::function<std::string()> extract) {
    std::lock_guard lock(g_sourceLock);
    g_hourglassSource = std::move(extract);
}

void CProcessingDlg::SetText(const std::string& text) {
    m_text = text;
    if (m_initialised)
        ShowText();
}

void CProcessingDlg::ShowText() {
    m_line->setText(QString::fromStdString(m_text));
}

void CProcessingDlg::InitDialog(bool withHourglass) {
    if (m_initialised)
        return;
    m_initialised = true;
    ShowText();
    m_bar->setRange(0, m_maximum);
    m_bar->setValue(0);
    setWindowTitle(QString::fromStdString(m_caption));
    if (withHourglass)
        StartHourglass();
}

void CProcessingDlg::StartHourglass() {
    std::function<std::string()> extract;
    {
        std::lock_guard lock(g_sourceLock);
        extract = g_hourglassSource;
    }
    m_player = std::make_unique<CGifPlayer>(this);
    // Without the animation the dialog still works; it only shows no hourglass.
    const std::string path = extract ? extract() : std::string();
    if (path.empty())
        return;
    const BOOL loaded = m_player->Load(path);
    ::unlink(path.c_str());
    if (!loaded)
        return;
    m_player->SetPosition(kHourglassAt.x(), kHourglassAt.y());
    m_player->Play();
    m_player->SetPaused(false);
}

BOOL CProcessingDlg::Create(QWidget* parent) {
    if (parent != parentWidget())
        setParent(parent, windowFlags());
    InitDialog();
    show();
    return TRUE;
}

int CProcessingDlg::DoModal() {
    if (m_showDelay.count() > 0)
        return RunHiddenFirst();
    InitDialog();
    return exec();
}

int CProcessingDlg::RunHiddenFirst() {
    // The hourglass is read from the skin only when the window shows: a short job pays nothing
    // for a window it never sees.
    InitDialog(false);
    setWindowModality(Qt::ApplicationModal);
    // A shown modal window holds the other windows' input itself; until then the hold does.
    CInputHold hold;
    QEventLoop loop;
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // A member of this run, not a free single shot: a job that ends first must leave no timer
    // behind to show the closed window later.
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, [this, &hold] {
        hold.Release();
        StartHourglass();
        show();
    });
    showTimer.start(m_showDelay);
    setResult(0);
    loop.exec(QEventLoop::DialogExec);
    disconnect(ended);
    return result();
}

BOOL CProcessingDlg::SetProgress(int position) {
    m_position = std::clamp(position, 0, m_maximum);
    m_bar->setValue(m_position);
    ShowText();
    return TRUE;
}

void CProcessingDlg::OnProgressStep(const char* text, int steps) {
    // The sender owns the text and waits until this returns, so it is copied here.
    m_text = text ? text : "";
    if (!isVisible()) {
        // Into the top-most band, still hidden: changing the flags of a hidden window does
        // not show it.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    m_position = std::min(m_position + std::max(steps, 1), m_maximum);
    m_bar->setValue(m_position);
    ShowText();
    if (!isModal() && isVisible()) {
        // A modeless job runs on this thread and its event loop waits: paint the window and
        // the newest hourglass frame now. Running the event loop here instead would let
        // timers and posted messages of other windows run in the middle of the job.
        if (m_player) m_player->ShowLatest();
        repaint();
    }
}

void CProcessingDlg::OnCancel() {
    if (m_player)
        m_player->Release();
    m_player.reset();
    done(IDCANCEL);
}

bool CProcessingDlg::event(QEvent* e) {
    if (e->type() != platform::CUserMessageEvent::EventType())
        return QDialog::event(e);
    auto* message = static_cast<platform::CUserMessageEvent*>(e);
    if (message->Message() == UM_PROGRESS_STEP) {
        OnProgressStep(reinterpret_cast<const char*>(message->LParam()),
                       static_cast<int>(std::min<WPARAM>(message->WParam(), WPARAM(m_maximum))));
        message->SetResult(0);
    } else if (message->Message() == WM_COMMAND && message->WParam() == WPARAM(IDCANCEL)) {
        OnCancel();
    }
    return true;
}

void CProcessingDlg::keyPressEvent(QKeyEvent* e) {
    // Esc and Enter are swallowed: only the job closes this window.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

std::unique_ptr<QObject> CreateProcessingWindow(QWidget* parent, const std::string& caption,
                                                const std::string& text, int maximum,
                                                int position) {
    // With the display gone the job still runs to its end, shown nowhere.
    if (DisplayLost())
        return nullptr;
    auto dialog = std::make_unique<CProcessingDlg>(parent);
    dialog->SetCaption(caption);
    dialog->SetText(text);
    dialog->SetMaximum(maximum);
    dialog->Create(parent);
    if (position > 0)
        dialog->SetProgress(position);
    return dialog;
}
