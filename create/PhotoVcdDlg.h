#pragma once
// "Create: Zedaz EDE": the video disc's settings dialog (destination, seconds each picture is
// shown, photos or album pages), and the estimate the user confirms before the build.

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

struct VideoDiscEstimate {
    int minutes;
    int megabytes;
};
// The time and space the build of `pictures` photos is expected to take; MP3 music adds to both.
VideoDiscEstimate EstimateVideoDisc(int pictures, int secondsPerImage, bool mp3Music);
// The question that shows the estimate.
std::string VideoDiscEstimateQuestion(const VideoDiscEstimate& estimate);
