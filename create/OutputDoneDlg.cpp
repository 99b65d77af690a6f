#include "create/OutputDoneDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"

COutputDoneDlg::COutputDoneDlg(QWidget* owner, const std::string& caption,
                               const std::string& headline, const std::string& destination,
                               const std::string& note)
    : QDialog(owner), m_destination(destination), m_note(note) {
    setWindowTitle(QString::fromStdString(caption));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(headline), this));
    auto* path = new QLineEdit(QString::fromStdString(destination), this);
    path->setObjectName("1019");
    path->setReadOnly(true);
    path->setMinimumWidth(360);
    layout->addWidget(path);
    auto* noteLabel = new QLabel(QString::fromStdString(note), this);
    noteLabel->setWordWrap(true);
    layout->addWidget(noteLabel);
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("1017");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void ShowOutputDone(QWidget* owner, const std::string& caption, const std::string& headline,
                    const std::string& destination, const std::string& note) {
    // Under test (or without a screen) the answerer sees the box as text.
    if (zel::HasZelMessageBoxAnswerer()) {
        zel::ZelMessageBox(owner, headline + "\n" + destination + "\n" + note, caption,
                           MB_OK | MB_ICONINFORMATION);
        return;
    }
    COutputDoneDlg box(owner, caption, headline, destination, note);
    box.exec();
}
