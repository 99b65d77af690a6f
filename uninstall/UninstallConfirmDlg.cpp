/*
 * Builds the uninstall confirmation dialog and runs it, or hands the question to an installed
 * answerer instead. The constructor lays out an icon, two or three text labels, a No/Yes radio
 * pair with No preselected, and action and Cancel buttons. Each widget's object name is its
 * control id, so the widgets can be found by id. The radios and the action button call the virtual
 * OnChoice and OnAction, which lets the secure-delete dialog change when the button is enabled and
 * what it does. RunConfirmation picks the dialog class by template id unless SetConfirmAnswerer
 * has installed a function.
 */
#include "uninstall/UninstallConfirmDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/files/ResString.h"
#include "platform/Messages.h"
#include "uninstall/SecureDeleteConfirmDlg.h"
#include "uninstall/UninstallStrings.h"

namespace uninst {
namespace {

// Empty unless one is installed; while it is set, RunConfirmation shows no dialog at all.
ConfirmAnswerer g_answerer;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(uint32_t id) { return QString::fromStdString(LoadResString(id)); }

QLabel* AddLabel(QVBoxLayout* column, const std::string& text, int id, QWidget* parent) {
    auto* label = new QLabel(Text(text), parent);
    label->setWordWrap(true);
    label->setObjectName(QString::number(id));
    column->addWidget(label);
    return label;
}

}  // namespace

CUninstallConfirmDlg::CUninstallConfirmDlg(const ConfirmTexts& texts, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Text(IDS_CAPTION_QUESTION));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* row = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    AddLabel(column, texts.text, IDC_TEXT, this);
    if (!texts.secondText.empty())
        AddLabel(column, texts.secondText, IDC_SECOND_TEXT, this);
    AddLabel(column, texts.question, IDC_QUESTION, this);

    m_no = new QRadioButton(Text(IDS_NO_I_DONT), this);
    m_no->setObjectName(QString::number(IDC_NO));
    m_yes = new QRadioButton(Text(IDS_YES_I_DO), this);
    m_yes->setObjectName(QString::number(IDC_YES));
    // No starts checked and the action button disabled, so the user must pick Yes before the base
    // dialog's button works.
    m_no->setChecked(true);
    column->addWidget(m_no);
    column->addWidget(m_yes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_action = new QPushButton(
        texts.actionButton.empty() ? Text(IDS_UNINSTALL_NOW_BUTTON) : Text(texts.actionButton),
        this);
    m_action->setObjectName(QString::number(IDC_ACTION));
    m_action->setEnabled(false);
    auto* cancel = new QPushButton(Text(IDS_CANCEL_BUTTON), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    buttons->addWidget(m_action);
    buttons->addWidget(cancel);
    column->addSpacing(8);
    column->addLayout(buttons);
    setMinimumWidth(440);

    // Switching from one radio to the other emits toggled on both radios, so OnChoice runs twice;
    // it only reads m_yes, so both calls agree.
    connect(m_no, &QRadioButton::toggled, this, [this] { OnChoice(); });
    connect(m_yes, &QRadioButton::toggled, this, [this] { OnChoice(); });
    connect(m_action, &QPushButton::clicked, this, [this] { OnAction(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CUninstallConfirmDlg::OnChoice() {
    m_action->setEnabled(m_yes->isChecked());
}

int CUninstallConfirmDlg::DoModal() {
    adjustSize();
    // Every outcome other than Accepted, including closing the window, maps to IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool RunConfirmation(int templateId, const ConfirmTexts& texts) {
    if (g_answerer)
        return g_answerer(templateId, texts);
    if (templateId == CSecureDeleteConfirmDlg::IDD)
        return CSecureDeleteConfirmDlg(texts).DoModal() == IDOK;
    return CUninstallConfirmDlg(texts).DoModal() == IDOK;
}

ConfirmAnswerer SetConfirmAnswerer(ConfirmAnswerer answerer) {
    // Returns the previous answerer so the caller can put it back; passing an empty function
    // restores the real dialogs.
    std::swap(g_answerer, answerer);
    return answerer;
}

}  // namespace uninst
