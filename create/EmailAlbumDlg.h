#pragma once
// "Create: Email-Sized Photo Album": where the ZIP to mail goes, the album's window size, how
// hard its pictures are compressed, whether its music travels with it, and an estimate of the
// ZIP's size made by building the album once.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "create/AlbumHeaderPanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class CEmailAlbumDlg : public QDialog {
public:
    // `musicPath` is the album's background music (may be empty or missing).
    CEmailAlbumDlg(QWidget* owner, const AlbumHeader& album, const std::string& musicPath);

    // Builds the album with the dialog's choices and answers the ZIP's size; nothing when no
    // ZIP resulted. Runs while the dialog waits.
    void SetMeasurer(std::function<std::optional<uint64_t>(const CEmailAlbumDlg&)> measure) {
        m_measure = std::move(measure);
    }

    std::string Destination() const;
    void SetDestination(const std::string& path);
    int AlbumWidth() const;
    int Quality() const;
    bool WithMusic() const;
    void SetSizeIndex(int index);
    void SetCompression(int position);
    std::string RecommendedNote() const;

    // "Email_Album.zip" on the desktop, numbered while taken.
    static std::string DefaultDestination();

    void OnMusicClicked();
    void OnCompressionReleased();
    // "&Evaluate File Size": measures and shows the estimate.
    void OnEvaluate();
    void OnOK();

private:
    void OnBrowse();

    std::string m_musicPath;
    std::function<std::optional<uint64_t>(const CEmailAlbumDlg&)> m_measure;
    QLineEdit* m_destination = nullptr;
    QComboBox* m_size = nullptr;
    QSlider* m_compression = nullptr;
    QLabel* m_recommended = nullptr;
    QCheckBox* m_music = nullptr;
};
