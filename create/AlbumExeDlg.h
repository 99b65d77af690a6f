#pragma once
// "Create: Photo Album File (*.exe)": where the self-playing album goes, and optionally its
// password and description. The dialog proposes a free name on the desktop, asks before it
// replaces an existing file, and opens the album settings through the frame.

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QLabel;

namespace zel {

class CAlbumExeDlg : public QDialog {
public:
    explicit CAlbumExeDlg(QWidget* owner = nullptr);

    // Set before the dialog runs.
    void SetPageList(const std::vector<std::string>& pages) { m_pageList = pages; }
    void SetAlbum(const std::string& name, const std::string& path, const QImage& icon);
    // Opens the album settings of the album on show (the frame's settings dialog).
    void SetSettingsCommand(std::function<void()> command) { m_settingsCommand = std::move(command); }
    // The settings button's picture; a text button without it.
    void SetSettingsButtonImage(const QImage& normal);

    int DoModal();

    std::string Destination() const { return m_destination; }
    const std::string& Password() const { return m_password; }
    const std::string& Description() const { return m_description; }

    // The proposed destination: "Photo_Album.exe" on the desktop, numbered while taken.
    static std::string DefaultDestination();

    // The steps behind the buttons, for tests.
    void SetDestinationText(const std::string& text);
    // "&Add Password && Description": a confirmed dialog replaces the password and description;
    // a cancelled one keeps the earlier ones.
    void OnAddPassword();
    bool OnOk();

protected:
    void paintEvent(QPaintEvent* event) override;
    void accept() override;

private:
    void InitDialog();
    void OnBrowse();

    std::vector<std::string> m_pageList;
    std::string m_albumName;
    std::string m_albumPath;
    QImage m_albumIcon;
    QImage m_settingsNormal;
    std::function<void()> m_settingsCommand;
    std::string m_destination;
    std::string m_password;
    std::string m_description;
    QLineEdit* m_destinationEdit = nullptr;
    bool m_initialised = false;
};

// The completion box: the program that was written, and what its recipient needs to run it.
class CAlbumExeDoneDlg : public QDialog {
public:
    CAlbumExeDoneDlg(QWidget* owner, const std::string& outputPath);
    int DoModal();
    // The remark under the path: what the recipient needs and how to start the program, by the
    // name it was written under.
    static std::string RemarkText(const std::string& outputPath);
};

}  // namespace zel
