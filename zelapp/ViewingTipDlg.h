#pragma once
// The tip the album view gives when it opens: photos follow their Index numbers, and the cover
// is edited with the view's Edit and Setting buttons, whose two pictures it shows. A ticked
// "Don't show this dialog in the future." switches it off for good, but only through "&OK".

#include <QDialog>
#include <QPixmap>

class CSkinArchive;
class QCheckBox;

namespace zel {

class CViewingTipDlg : public QDialog {
public:
    static constexpr int kPictureSize = 22;
    static constexpr int IDC_OK = 1079, IDC_DONT_SHOW = 1008;

    // `skins` null: the running program's skin archive.
    explicit CViewingTipDlg(QWidget* parent = nullptr, CSkinArchive* skins = nullptr);

    // "&OK": takes the check box into m_bDontShow, stores the switch-off when it is set and
    // closes with OK. Every other way of closing leaves the stored state alone.
    void OnOK();

    int m_bDontShow = 0;
    const QPixmap& Picture(int index) const { return m_pictures[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* m_dontShowBox = nullptr;
    QPixmap m_pictures[2];  // the Edit and Setting buttons
};

}  // namespace zel
