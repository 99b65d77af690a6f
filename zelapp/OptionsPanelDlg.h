#pragma once
// The "Options" panel the organizer opens from its Options button: the skin picture
// "bkimage\Options.bmp" with a row of skin buttons laid out by the program folder's
// "zl_para.ini" ([btnoptions], [btnoptions0] ...), each one action: the default album
// settings, the organizer's settings, moving the Folder-Album, changing the Photo Protector
// password, the tutorial, the help and the FAQ page; and a check for a newer version.

#include <QDialog>
#include <array>
#include <string>

#include "core/image/PackedDib.h"

class CImageButton;
class QPushButton;

namespace zel {

class COptionsPanelDlg : public QDialog {
public:
    static constexpr int kSlots = 8;
    static constexpr int kFirstCommand = 1850;

    // `owner` (the organizer view) receives UM_ALBUM_ROOT_CHANGED after a move.
    explicit COptionsPanelDlg(QWidget* owner);
    ~COptionsPanelDlg() override;

    // Runs the command of that id, as its button does.
    void OnCommand(int id);

    CImageButton* Button(int slot) const { return m_buttons[static_cast<size_t>(slot)]; }
    QPushButton* UpdateButton() const { return m_update; }

    // The help page: the program folder's "help/index.html", or the built-in page written to
    // the temp folder; answers its path.
    static std::string HelpPagePath();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateButtons();

    QWidget* m_owner;
    PackedDib m_background;
    std::array<CImageButton*, kSlots> m_buttons{};
    QPushButton* m_update = nullptr;
};

}  // namespace zel
