#include "create/VcdProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/ZelMessageBox.h"
#include "platform/Drives.h"
#include "platform/MessageBoxFlags.h"

namespace {

using Clock = std::chrono::steady_clock;

long SecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
}

QString Hms(long seconds) {
    return QString::asprintf("%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Our phases as the dialog's three lines: pictures, encoding, multiplexing.
int LineOfPhase(int phase) {
    return phase >= kPhaseMultiplex ? 2 : phase > kPhasePictures ? 1 : 0;
}

}  // namespace

long CVcdProgressDlg::RemainingSeconds(const long estimates[5], int phase, long secondsInPhase) {
    const int p = std::max(phase, 0);
    long remaining = std::max(estimates[p] - secondsInPhase, 0L);
    for (int later = p + 1; later < 5; ++later)
        remaining += estimates[later];
    return remaining;
}

CVcdProgressDlg::CVcdProgressDlg(QWidget* owner, VideoDiscParams params)
    : QDialog(owner), m_params(std::move(params)) {
    setWindowTitle("Processing . . .");
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    const char* lines[] = {"Converting Photos To Images Required.", "Converting Images To Video Data.",
                           "Adding Video Data To Zedaz EDE File (*.mpg)."};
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
    m_cancelButton = new QPushButton("Cancel", this);
    m_cancelButton->setObjectName("902");
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    const long n = static_cast<long>(m_params.frames.size());
    // Pictures and encoding run as one phase here, so its guess holds both.
    const long table[5] = {40, 40, 40 * n, 0, 40};
    std::copy(std::begin(table), std::end(table), m_estimates);
}

CVcdProgressDlg::~CVcdProgressDlg() {
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

int CVcdProgressDlg::Run() {
    m_started = m_phaseStarted = Clock::now();
    const uint64_t pictures = m_params.frames.size();
    const uint64_t freeBytes = platform::FreeBytes(m_params.runFolder).value_or(0);
    if (pictures == 0 || freeBytes <= pictures * kVideoDiscBytesPerPicture) {
        if (pictures > 0)
            zel::ZelMessageBox(nullptr, "You don't have enough space to keep the Zedaz EDE File!",
                               "Warning!", MB_OK | MB_ICONWARNING | MB_TOPMOST);
        m_outcome = VideoDiscOutcome::NotWritten;
        return QDialog::Rejected;
    }
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { OnTick(); });
    timer->start(1000);
    OnTick();
    QTimer::singleShot(0, this, [this] { Start(); });
    return exec();
}

void CVcdProgressDlg::Start() {
    m_phase = kPhasePictures;
    m_measuring = true;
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
    if (m_cancel)
        return;
    if (phase != m_phase) {
        m_phase = phase;
        m_measuring = true;
    }
    for (int i = 0; i < 3; ++i) {
        QFont font = m_phaseLines[i]->font();
        font.setBold(i == LineOfPhase(phase));
        m_phaseLines[i]->setFont(font);
    }
    if (total > 0 && m_bar->maximum() != total)
        m_bar->setRange(0, total);
    position = std::min(position, total);
    m_bar->setValue(position);
    if (m_measuring) {
        m_phaseStarted = Clock::now();
        m_phaseStartPosition = position;
        m_measuring = false;
    } else if (position != m_phaseStartPosition) {
        const double t = std::chrono::duration<double>(Clock::now() - m_phaseStarted).count();
        m_estimates[phase] = static_cast<long>(t * total / (position - m_phaseStartPosition));
    }
}

void CVcdProgressDlg::OnTick() {
    m_elapsed->setText("Elapsed Time: " + Hms(SecondsSince(m_started)));
    m_remaining->setText("Estimated Time: " +
                         Hms(RemainingSeconds(m_estimates, m_phase, SecondsSince(m_phaseStarted))));
}

void CVcdProgressDlg::Cancel() {
    if (!m_worker.joinable()) {
        QDialog::reject();
        return;
    }
    // The build ends its encoder programs within a moment; the dialog closes when it has.
    m_cancel = true;
    m_cancelButton->setEnabled(false);
    m_remaining->setText("Cancelling ...");
}

void CVcdProgressDlg::OnFinished(VideoDiscOutcome outcome) {
    if (m_worker.joinable())
        m_worker.join();
    m_outcome = m_cancel ? VideoDiscOutcome::Cancelled : outcome;
    if (m_outcome == VideoDiscOutcome::Built)
        accept();
    else
        QDialog::reject();
}
