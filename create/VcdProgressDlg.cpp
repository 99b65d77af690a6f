/*
 * Runs the video disc build on a worker thread and mirrors its progress in the dialog. Run checks
 * free space, starts a one-second timer for the time labels and defers Start until exec's event
 * loop runs. The worker posts OnProgress and finally OnFinished back as queued calls, so widgets
 * are touched only on the dialog's thread. Cancel only sets the shared atomic flag, and the dialog
 * closes once OnFinished has joined the worker; the destructor also sets the flag and joins.
 */
#include "create/VcdProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "core/files/MessageFormat.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/Drives.h"
#include "platform/MessageBoxFlags.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on the steady clock, the time base of the elapsed time and the estimate.
double Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

QString Hms(long seconds) {
    // For 3725 seconds this gives 01:02:05; hours are not wrapped at 24.
    return QString::asprintf("%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Our phases as the dialog's three lines: pictures, encoding, multiplexing.
int LineOfPhase(int phase) {
    return phase >= kPhaseMultiplex ? 2 : phase > kPhasePictures ? 1 : 0;
}

}  // namespace

CVcdProgressDlg::CVcdProgressDlg(QWidget* owner, VideoDiscParams params)
    : QDialog(owner),
      m_params(std::move(params)),
      m_timeLeft(static_cast<int>(m_params.frames.size()), m_params.secondsPerImage, Now()) {
    setWindowTitle(UiText(62238, "Processing . . ."));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    const QString lines[] = {UiText(62296, "Converting Photos To Images Required."),
                             UiText(62297, "Converting Images To Video Data."),
                             UiText(62298, "Adding Video Data To Zedaz EDE File (*.mpg).")};
    for (int i = 0; i < 3; ++i) {
        m_phaseLines[i] = new QLabel(lines[i], this);
        layout->addWidget(m_phaseLines[i]);
    }
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("901");
    m_bar->setRange(0, 100);
    layout->addWidget(m_bar);
    m_elapsed = new QLabel(this);
    m_elapsed->setObjectName("1046");
    m_remaining = new QLabel(this);
    m_remaining->setObjectName("1047");
    layout->addWidget(m_elapsed);
    layout->addWidget(m_remaining);
    auto* output = new QLabel(QString::fromStdString(m_params.outputPath), this);
    output->setObjectName("1019");
    layout->addWidget(output);
    m_cancelButton = new QPushButton(ButtonText(IDCANCEL), this);
    m_cancelButton->setObjectName("902");
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
}

CVcdProgressDlg::~CVcdProgressDlg() {
    // Setting the flag before the join lets a running build stop instead of making the join wait
    // for it to finish.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

int CVcdProgressDlg::Run() {
    m_started = Now();
    // The estimate is restarted here so its clock starts when the build runs, not when the dialog
    // was made.
    m_timeLeft = CVideoDiscTimeLeft(static_cast<int>(m_params.frames.size()), m_params.secondsPerImage, m_started);
    const uint64_t pictures = m_params.frames.size();
    // Unknown free space counts as 0 and so as too little. With 10 pictures, more than 31457280
    // bytes must be free; an empty frame list ends at once without a message.
    const uint64_t freeBytes = platform::FreeBytes(m_params.runFolder).value_or(0);
    if (pictures == 0 || freeBytes <= pictures * kVideoDiscBytesPerPicture) {
        if (pictures > 0)
            zel::ZelMessageBox(parentWidget(), UiString(62299, "You don't have enough space to keep the Zedaz EDE File!"),
                               UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        m_outcome = VideoDiscOutcome::NotWritten;
        return QDialog::Rejected;
    }
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { OnTick(); });
    timer->start(1000);
    // One tick now fills the time labels before the first timer second passes.
    OnTick();
    // A zero timer defers Start so the worker begins only once exec's event loop runs and can take
    // its queued calls.
    QTimer::singleShot(0, this, [this] { Start(); });
    return exec();
}

void CVcdProgressDlg::Start() {
    // The worker reaches the dialog only through queued calls, and the dialog joins it before
    // it goes, so the calls never outlive their target.
    m_worker = std::thread([this, params = m_params] {
        const VideoDiscOutcome outcome =
            BuildVideoDisc(params, m_cancel, [this](int phase, int position, int total) {
                QMetaObject::invokeMethod(this, [this, phase, position, total] { OnProgress(phase, position, total); },
                                          Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(this, [this, outcome] { OnFinished(outcome); }, Qt::QueuedConnection);
    });
}

void CVcdProgressDlg::OnProgress(int phase, int position, int total) {
    // Reports still queued after Cancel are dropped, leaving the Cancelling text and the bar as
    // they are.
    if (m_cancel)
        return;
    m_timeLeft.Report(phase, position, total, Now());
    for (int i = 0; i < 3; ++i) {
        QFont font = m_phaseLines[i]->font();
        font.setBold(i == LineOfPhase(phase));
        m_phaseLines[i]->setFont(font);
    }
    // The bar's range follows the build's own total, and the value is clamped so it never passes
    // that total.
    if (total > 0 && m_bar->maximum() != total)
        m_bar->setRange(0, total);
    m_bar->setValue(std::min(position, total));
}

void CVcdProgressDlg::OnTick() {
    const auto filled = [](uint32_t number, const char* english, long seconds) {
        return QString::fromStdString(FillPlaceholders(UiString(number, english), {Hms(seconds).toStdString()}));
    };
    m_elapsed->setText(filled(62300, "Elapsed Time: %s", static_cast<long>(Now() - m_started)));
    m_remaining->setText(filled(62301, "Estimated Time: %s", static_cast<long>(m_timeLeft.RemainingSeconds(Now()))));
}

void CVcdProgressDlg::Cancel() {
    // Before Start has run there is no worker, so the dialog closes at once; QDialog::reject is
    // named explicitly because reject itself leads here.
    if (!m_worker.joinable()) {
        QDialog::reject();
        return;
    }
    // The build ends its encoder programs within a moment; the dialog closes when it has.
    m_cancel = true;
    m_cancelButton->setEnabled(false);
    m_remaining->setText(UiText(62239, "Cancelling ..."));
}

void CVcdProgressDlg::OnFinished(VideoDiscOutcome outcome) {
    if (m_worker.joinable())
        m_worker.join();
    // A cancelled run reports Cancelled whatever the build answered; only Built closes the dialog
    // with OK.
    m_outcome = m_cancel ? VideoDiscOutcome::Cancelled : outcome;
    if (m_outcome == VideoDiscOutcome::Built)
        accept();
    else
        QDialog::reject();
}
