/*
 * Chooser for the eight outputs. The constructor only registers strings and sets the title. The
 * widgets are built by InitDialog, which DoModal calls right before exec, and Choose, Refresh and
 * the Shown getters null-check them. A click on a radio button, a label or a painted icon sets
 * m_choice and refreshes the From and Remark fields. For the backup folder choice, From shows the
 * product name instead of the caller's text.
 */
#include "create/CreateChooserDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/files/ResString.h"
#include "core/ui/ImageButton.h"
#include "create/CreateStrings.h"
#include "platform/Messages.h"
#include "core/ui/UiText.h"

namespace zel {
namespace {

// The outputs' names in the chooser, in output order: string table numbers 62278-62285.
constexpr uint32_t kChooserLabelFirst = 62278;
// OutputLabel uses entry i as the English fallback for string number kChooserLabelFirst + i.
constexpr const char* kChooserLabelsEnglish[CCreateChooserDlg::kOutputCount] = {
    "Email-Sized Photo Album",  "Autorun Photo Album CD",   "Zedaz EDE",
    "Photo Album File (*.exe)", "Rezov Avadud Avedo",       " Vazodizoz Aredevuro",
    "Album Backup File (*.zip)", "Mnemora Backup Folder",
};
// Where each output's icon stands; the radio rows are laid out to match.
constexpr int kIconX = 30;
// The row height is taken from the first gap, 96 - 58 = 38, and later gaps are 38 or 39.
constexpr int kIconY[CCreateChooserDlg::kOutputCount] = {58, 96, 135, 173, 212, 250, 289, 328};
constexpr char kProductName[] = "Mnemora";

// A label the user can click to choose its output, as the radio button beside it.
class CChoiceLabel : public QLabel {
public:
    CChoiceLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Any mouse button press on the label chooses its output. No release or double click is
    // needed.
    void mousePressEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

}  // namespace

std::string CCreateChooserDlg::OutputLabel(int index) {
    // An index outside 0 to 7 gives an empty label instead of reading past the table.
    if (index < 0 || index >= kOutputCount)
        return {};
    return UiString(kChooserLabelFirst + static_cast<uint32_t>(index), kChooserLabelsEnglish[index]);
}

std::string CCreateChooserDlg::RemarkText(int index) {
    RegisterCreateStrings();
    // Remark i is string IDS_CHOOSER_REMARK_FIRST + i, so remark strings must follow the output
    // order.
    return LoadResString(IDS_CHOOSER_REMARK_FIRST + static_cast<uint32_t>(index));
}

QRect CCreateChooserDlg::IconRect(int index) {
    // Icons stand in one column: IconRect(2) is 32 x 32 at (30, 135).
    return QRect(kIconX, kIconY[index], kIconSize, kIconSize);
}

CCreateChooserDlg::CCreateChooserDlg(QWidget* owner) : QDialog(owner) {
    RegisterCreateStrings();
    setWindowTitle(UiText(62254, "Create"));
}

void CCreateChooserDlg::InitDialog() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(UiText(62255, "You want to create:"), this));
    auto* rows = new QGridLayout;
    // The rows line up with the icons the dialog paints beside them.
    rows->setContentsMargins(kIconX + kIconSize + 8, 14, 0, 0);
    m_radios = new QButtonGroup(this);
    for (int i = 0; i < kOutputCount; ++i) {
        auto* radio = new QRadioButton(this);
        m_radios->addButton(radio, i);
        rows->addWidget(radio, i, 0);
        rows->addWidget(new CChoiceLabel(QString::fromStdString(OutputLabel(i)), [this, i] { Choose(i); }, this), i, 1);
        rows->setRowMinimumHeight(i, kIconY[1] - kIconY[0]);
    }
    // m_choice changes at once, while the refresh of the text fields is posted to the event loop
    // by a zero-delay timer.
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) {
        m_choice = id;
        QTimer::singleShot(0, this, [this] { Refresh(); });
    });
    left->addLayout(rows);
    left->addStretch();
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(UiText(62256, "From:"), this));
    m_fromEdit = new QLineEdit(this);
    m_fromEdit->setReadOnly(true);
    right->addWidget(m_fromEdit);
    right->addWidget(new QLabel(UiText(62257, "Remark:"), this));
    m_remarkEdit = new QPlainTextEdit(this);
    m_remarkEdit->setReadOnly(true);
    right->addWidget(m_remarkEdit, 1);
    auto* buttons = new QHBoxLayout;
    auto* next = new QPushButton(UiText(62258, "&Next >"), this);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    next->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 390);

    // Icons only when the strip is there; the dialog works without them.
    if (m_iconStrip.width() >= kIconSize * kOutputCount) {
        const QImage masked = MaskSkinTransparent(m_iconStrip);
        for (int i = 0; i < kOutputCount; ++i)
            m_icons[i] = masked.copy(i * kIconSize, 0, kIconSize, kIconSize);
    }
    // The caller's From text is kept aside so Refresh can bring it back after the backup folder
    // choice has replaced it.
    m_savedFromText = m_fromText;
    // Checking the radio button for the current m_choice, 0 unless set earlier, keeps the buttons
    // and the fields in step from the start.
    m_radios->button(m_choice)->setChecked(true);
    Refresh();
}

int CCreateChooserDlg::DoModal() {
    InitDialog();
    // Exec's result is turned into IDOK or IDCANCEL for callers.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCreateChooserDlg::Choose(int index) {
    // Out-of-range indexes are ignored, so m_choice always names a real output.
    if (index < 0 || index >= kOutputCount)
        return;
    m_choice = index;
    if (m_radios)
        m_radios->button(index)->setChecked(true);
    Refresh();
}

void CCreateChooserDlg::Refresh() {
    // The backup folder covers the whole suite, not the album.
    m_fromText = m_choice == kBackupFolder ? kProductName : m_savedFromText;
    if (m_fromEdit)
        m_fromEdit->setText(QString::fromStdString(m_fromText));
    if (m_remarkEdit)
        m_remarkEdit->setPlainText(QString::fromStdString(RemarkText(m_choice)).remove('\r'));
}

std::string CCreateChooserDlg::ShownFromText() const {
    // Both getters give an empty string before InitDialog has made the fields.
    return m_fromEdit ? m_fromEdit->text().toStdString() : std::string();
}

std::string CCreateChooserDlg::ShownRemark() const {
    return m_remarkEdit ? m_remarkEdit->toPlainText().toStdString() : std::string();
}

void CCreateChooserDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < kOutputCount; ++i) {
        if (!m_icons[i].isNull())
            painter.drawImage(IconRect(i).topLeft(), m_icons[i]);
    }
}

void CCreateChooserDlg::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < kOutputCount; ++i) {
        // The click position is tested against each icon square, and the first hit is chosen. The
        // base handler still runs for every press.
        if (IconRect(i).contains(event->position().toPoint())) {
            Choose(i);
            break;
        }
    }
    QDialog::mousePressEvent(event);
}

}  // namespace zel
