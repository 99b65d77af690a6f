#include "albumview/AlbumSettingsDlg.h"

#include "core/formats/ThemeTables.h"
#include "platform/CaseFold.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kMusicExtensions[] = {".mp3", ".wma", ".mid", ".wav"};

int IndexOfExact(const std::vector<std::string>& table, const std::string& name) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name)
            return static_cast<int>(i);
    return -1;
}

QPushButton* PlainButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);  // Enter never closes the dialog
    return button;
}

}  // namespace

CAlbumSettingsDlg::CAlbumSettingsDlg(QWidget* parent) : QDialog(parent) {
    m_cover = new QComboBox;
    m_inside = new QComboBox;
    m_music = new QComboBox;
    m_sound = new QComboBox;
    m_effect = new QComboBox;
    m_speed = new QComboBox;
    m_seconds = new QComboBox;
    m_backdrop = new QCheckBox("Album Backdrop");
    m_swatch = PlainButton("");
    m_swatch->setFixedSize(40, 20);
    for (const std::string& name : themes::CoverThemes()) m_cover->addItem(QString::fromStdString(name));
    for (const std::string& name : themes::InsideThemes()) m_inside->addItem(QString::fromStdString(name));
    m_sound->addItem("None");
    for (const std::string& name : themes::FlipSounds()) m_sound->addItem(QString::fromStdString(name));
    m_effect->addItems({"Weak", "Normal", "Strong"});
    m_speed->addItems({"Slow", "Normal", "Fast"});
    for (int s = 1; s <= 60; ++s) m_seconds->addItem(QString::number(s));

    auto* form = new QFormLayout;
    form->addRow("Cover Page:", m_cover);
    form->addRow("Inside Page:", m_inside);
    form->addRow("Background Music:", m_music);
    auto* soundRow = new QHBoxLayout;
    QPushButton* test = PlainButton("&Test Sound");
    soundRow->addWidget(m_sound, 1);
    soundRow->addWidget(test);
    form->addRow("Page-Flipping Sound:", soundRow);
    form->addRow("Page-Flipping Effect: ", m_effect);
    form->addRow("Page-Flipping Speed: ", m_speed);
    auto* autoplay = new QHBoxLayout;
    autoplay->addWidget(new QLabel("Display Each Page"));
    autoplay->addWidget(m_seconds);
    autoplay->addWidget(new QLabel("Seconds"));
    autoplay->addStretch();
    auto* autoplayLabel = new QLabel("Autoplay Setting:");
    form->addRow(autoplayLabel, autoplay);
    auto* backdropRow = new QHBoxLayout;
    backdropRow->addWidget(m_backdrop);
    backdropRow->addWidget(m_swatch);
    backdropRow->addStretch();
    form->addRow("", backdropRow);

    QPushButton* ok = PlainButton("&OK");
    QPushButton* cancel = PlainButton("&Cancel");
    QPushButton* defaults = PlainButton("Set As &Default");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        Collect();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    connect(test, &QPushButton::clicked, this, [this] {
        const int position = m_sound->currentIndex();
        if (position > 0 && playSound)
            playSound(themes::FlipSounds()[static_cast<size_t>(position - 1)]);
    });
    connect(m_swatch, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(
            QColor(GetRValue(m_swatchColor), GetGValue(m_swatchColor), GetBValue(m_swatchColor)),
            this);
        if (chosen.isValid()) {
            m_swatchColor = RGB(chosen.red(), chosen.green(), chosen.blue());
            PaintSwatch();
        }
    });
}

bool CAlbumSettingsDlg::IsInsideMusicFolder(const std::string& path,
                                            const std::string& musicFolder) {
    namespace fs = std::filesystem;
    if (path.empty() || musicFolder.empty())
        return false;
    std::error_code error;
    const fs::path file = fs::weakly_canonical(path, error);
    const fs::path folder = fs::weakly_canonical(musicFolder, error);
    if (error)
        return false;
    // Compared part by part: "Background Music2" is not inside "Background Music".
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty())
            continue;
        if (f == file.end() || *f != *d)
            return false;
    }
    return f != file.end() && fs::is_regular_file(file, error);
}

void CAlbumSettingsDlg::PaintSwatch() {
    m_swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid gray;")
                                .arg(GetRValue(m_swatchColor))
                                .arg(GetGValue(m_swatchColor))
                                .arg(GetBValue(m_swatchColor)));
}

void CAlbumSettingsDlg::Populate() {
    setWindowTitle(QString::fromStdString(m_szCaption));
    int cover = IndexOfExact(themes::CoverThemes(), m_szCover);
    if (cover < 0) {
        cover = 0;
        m_szCover = themes::CoverThemes()[0];
    }
    m_cover->setCurrentIndex(cover);
    int inside = IndexOfExact(themes::InsideThemes(), m_szInside);
    if (inside < 0) {
        inside = IndexOfExact(themes::InsideThemes(), "Special Plain");
        m_szInside = "Special Plain";
    }
    m_inside->setCurrentIndex(inside);

    // The music of the Background Music folder; the album's own only when it lies inside it.
    m_music->clear();
    m_music->addItem("None");
    QDir folder(QString::fromStdString(m_szMusicFolder));
    QStringList filters;
    for (const char* ext : kMusicExtensions) filters << QString("*") + ext;
    folder.setNameFilters(filters);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) m_music->addItem(name);
    m_music->setCurrentIndex(0);
    if (IsInsideMusicFolder(m_szMusic, m_szMusicFolder)) {
        const QString name =
            QString::fromStdString(std::filesystem::path(m_szMusic).filename().string());
        const int found = m_music->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found > 0)
            m_music->setCurrentIndex(found);
    }
    const std::string* sound = themes::FindFlipSound(m_szFlipSound);
    m_sound->setCurrentIndex(sound ? IndexOfExact(themes::FlipSounds(), *sound) + 1 : 0);
    if (m_nSeconds < 0 || m_nSeconds > 59)
        m_nSeconds = 1;
    m_seconds->setCurrentIndex(m_nSeconds);
    m_effect->setCurrentIndex(std::clamp(m_nEffect, 0, 2));
    m_speed->setCurrentIndex(std::clamp(m_nSpeed, 0, 2));
    m_backdrop->setChecked(m_bBackdrop != 0);
    m_swatchColor = m_crBackdrop;
    PaintSwatch();
    // The organizer has no autoplay and no backdrop.
    const bool organizer = m_nMode == 2;
    for (QWidget* w : {static_cast<QWidget*>(m_seconds), static_cast<QWidget*>(m_backdrop),
                       static_cast<QWidget*>(m_swatch)})
        w->setVisible(!organizer);
}

void CAlbumSettingsDlg::Collect() {
    m_szCover = themes::CoverThemes()[static_cast<size_t>(m_cover->currentIndex())];
    m_szInside = themes::InsideThemes()[static_cast<size_t>(m_inside->currentIndex())];
    const int music = m_music->currentIndex();
    m_szMusic = music > 0 ? m_szMusicFolder + "/" + m_music->currentText().toStdString() : "";
    const int sound = m_sound->currentIndex();
    m_szFlipSound = sound > 0 ? themes::FlipSounds()[static_cast<size_t>(sound - 1)] : "";
    m_nSeconds = m_seconds->currentIndex();
    m_nEffect = m_effect->currentIndex();
    m_nSpeed = m_speed->currentIndex();
    m_bBackdrop = m_backdrop->isChecked() ? 1 : 0;
    m_crBackdrop = m_swatchColor;
}

void CAlbumSettingsDlg::SetAsDefault() {
    m_seconds->setCurrentIndex(1);
    m_backdrop->setChecked(false);
    m_swatchColor = 0;
    PaintSwatch();
    m_cover->setCurrentIndex(0);
    m_inside->setCurrentIndex(0);
    m_music->setCurrentIndex(0);
    m_sound->setCurrentIndex(1);
    m_effect->setCurrentIndex(m_nMode == 2 ? 0 : 1);
    m_speed->setCurrentIndex(m_nMode == 2 ? 2 : 1);
}

int CAlbumSettingsDlg::exec() {
    Populate();
    return QDialog::exec();
}
