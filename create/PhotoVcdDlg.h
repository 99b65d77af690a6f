#pragma once
// "Create: Zedaz EDE": the video disc's settings dialog (destination, seconds each picture is
// shown, photos or album pages). The estimate the user confirms next is VideoDiscEstimate's.

#include <QDialog>
#include <string>

class QButtonGroup;
class QComboBox;
class QLineEdit;

class CPhotoVcdDlg : public QDialog {
public:
    CPhotoVcdDlg(QWidget* owner, const std::string& albumName, const std::string& albumPath);

    std::string OutputPath() const;
    void SetOutputPath(const std::string& path);
    int SecondsPerImage() const;
    void SetSecondsPerImage(int seconds);
    bool AlbumPages() const;
    void SetAlbumPages(bool albumPages);

    void OnOK();

private:
    void OnBrowse();

    QLineEdit* m_output = nullptr;
    QComboBox* m_seconds = nullptr;
    QButtonGroup* m_content = nullptr;
};
