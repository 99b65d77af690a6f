#pragma once
// "Create: Zedaz EDE": the video disc's settings dialog (destination, seconds each picture is
// shown, photos or album pages), and the estimate the user confirms before the build.

#include <QDialog>
#include <cstdint>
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
// What the disc costs, measured on the encoder and the multiplexer as they run here: the
// stream is the video-CD rate of 75 sectors of 2352 bytes a second (1411.2 kbit/s) whatever
// the pictures hold; the encoder makes some 60 frames a second on one core, each picture takes
// a moment to decode and scale, and the multiplexer a few seconds in all.
constexpr int64_t kVcdStreamBytesPerSecond = 176400;
constexpr int64_t kVcdEncoderFramesPerSecond = 60;
constexpr int64_t kVcdSecondsPerPicture = 1;
constexpr int64_t kVcdMultiplexSeconds = 10;
// The time and space the build of `pictures` photos (with the cover and back pages) takes.
VideoDiscEstimate EstimateVideoDisc(int pictures, int secondsPerImage);
// The question that shows the estimate.
std::string VideoDiscEstimateQuestion(const VideoDiscEstimate& estimate);
