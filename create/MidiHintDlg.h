#pragma once
// The hint shown when a large music file is to travel with an e-mail album: MIDI music is a
// small fraction of the size, with a link to pages that offer it.

#include <QDialog>

class CMidiHintDlg : public QDialog {
public:
    explicit CMidiHintDlg(QWidget* owner);
    static const char* LinkTarget();
};
