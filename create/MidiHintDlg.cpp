/*
 * Shows a small dialog: a style-drawn information icon beside the size comparison of music
 * formats, an underlined link to a page of MIDI files, and one OK button.
 */
#include "create/MidiHintDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/HyperlinkLabel.h"
#include "create/OutputDialogRows.h"
#include "core/ui/UiText.h"

// The target is kept in a static function so it can be read without building the dialog.
const char* CMidiHintDlg::LinkTarget() {
    return "https://www.midiworld.com/";
}

CMidiHintDlg::CMidiHintDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(UiText(62233, " Information"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // The icon is drawn by the current Qt style at 32 by 32 pixels.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(UiText(62234, "*.mid music file is recommended!"), this));
    texts->addWidget(new QLabel(UiText(62235, "Note:"), this));
    texts->addWidget(new QLabel(UiText(62236, "*.mp3 and *.wma files are around 3MB.\n*.mid files are around 20KB."), this));
    auto* link = new CLinkLabel(this);
    link->setObjectName("1062");
    link->setText(UiText(62237, " Websites for *.mid files"));
    link->SetUrl(LinkTarget());
    link->SetUnderline(true);
    link->Attach();
    texts->addWidget(link);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    layout->addLayout(MakeOkRow(this, "1"));
}
