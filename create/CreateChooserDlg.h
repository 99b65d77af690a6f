#pragma once
// "Create": the user picks one of the eight album outputs. The dialog only chooses; the caller
// reads Choice() after "&Next >" and starts that output (the main frame sends the output's
// Create message to itself).

#include <QDialog>
#include <QImage>
#include <array>
#include <string>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;

namespace zel {

class CCreateChooserDlg : public QDialog {
public:
    // The outputs in the order of the dialog (and of the icon strip).
    enum Output : int {
        kEmailAlbum = 0,
        kAutorunCd = 1,
        kZedazEde = 2,
        kAlbumExe = 3,
        kScreenSaver = 4,
        kWallpaper = 5,
        kBackupZip = 6,
        kBackupFolder = 7,
    };
    static constexpr int kOutputCount = 8;
    static constexpr int kIconSize = 32;

    explicit CCreateChooserDlg(QWidget* owner = nullptr);

    // Set before the dialog runs: shown after "From:" (the caller passes a blank and the album's
    // name).
    void SetFromText(const std::string& text) { m_fromText = text; }
    // The strip of the eight 32 x 32 icons in output order, pure blue transparent; without it
    // the dialog shows no icons.
    void SetIconStrip(const QImage& strip) { m_iconStrip = strip; }

    // IDOK after "&Next >", IDCANCEL after Cancel.
    int DoModal();
    int Choice() const { return m_choice; }

    // What the dialog shows for a choice (tests and the refresh use them).
    static std::string OutputLabel(int index);
    static std::string RemarkText(int index);
    std::string ShownFromText() const;
    std::string ShownRemark() const;
    // Chooses the output, as a click on its radio button, label or icon does.
    void Choose(int index);
    // The icon square of output index, in dialog coordinates.
    static QRect IconRect(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void InitDialog();
    void Refresh();

    std::string m_fromText;
    std::string m_savedFromText;
    int m_choice = 0;
    QImage m_iconStrip;
    std::array<QImage, kOutputCount> m_icons;
    QButtonGroup* m_radios = nullptr;
    QLineEdit* m_fromEdit = nullptr;
    QPlainTextEdit* m_remarkEdit = nullptr;
};

}  // namespace zel
