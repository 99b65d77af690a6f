/*
 * Builds the "Setting" dialog from the frame's current values and writes them back through the
 * frame's setters only when OK is pressed. The effect and speed combos exist only for
 * PlayerKind::Zelcab. For other kinds they stay null, and every use tests for that.
 */
#include "players/PlayerSettingsDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "core/ui/HyperlinkLabel.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"
#include "players/PlayerFrame.h"

namespace player {
namespace {

// Where the dialog's link leads: the maker's page for the album programs.
constexpr const char* kProductPage = "https://mnemora.example.org/";

// COLORREF keeps red in the low byte, then green, then blue, so 0x00FF8000 becomes QColor(0, 128,
// 255). ToColorRef packs the same way back.
QColor ToQColor(COLORREF colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

COLORREF ToColorRef(const QColor& colour) {
    return static_cast<COLORREF>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

}  // namespace

CPlayerSettingsDlg::CPlayerSettingsDlg(CMainFrame& frame) : QDialog(&frame), m_frame(frame) {
    setWindowTitle(UiText(62607, "Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_seconds = new QComboBox(this);
    // Item i holds i+1 seconds. ShowFrameValues and Apply convert with that offset of one.
    for (int s = 1; s <= 60; ++s) m_seconds->addItem(QString::number(s));
    form->addRow(UiText(62608, "Autoplay (seconds per page):"), m_seconds);
    if (frame.Kind() == PlayerKind::Zelcab) {
        m_effect = new QComboBox(this);
        // Three strings per combo. The combo index is the frame's 0-based effect or speed value,
        // used both ways.
        for (uint32_t id = 57825; id <= 57827; ++id) m_effect->addItem(QString::fromStdString(LoadResString(id)));
        m_speed = new QComboBox(this);
        for (uint32_t id = 57828; id <= 57830; ++id) m_speed->addItem(QString::fromStdString(LoadResString(id)));
        form->addRow(UiText(62609, "Page-Flipping Effect:"), m_effect);
        form->addRow(UiText(62610, "Page-Flipping Speed:"), m_speed);
    }
    layout->addLayout(form);
    m_sound = new QCheckBox(UiText(62611, "Page-Flipping Sound"), this);
    m_music = new QCheckBox(UiText(62612, "Background Music"), this);
    layout->addWidget(m_sound);
    layout->addWidget(m_music);
    auto* backdropRow = new QHBoxLayout;
    m_backdrop = new QCheckBox(UiText(62613, "Full-Screen Background"), this);
    m_swatch = new QPushButton(this);
    m_swatch->setFixedSize(40, 20);
    m_swatch->setCursor(Qt::PointingHandCursor);
    backdropRow->addWidget(m_backdrop);
    backdropRow->addWidget(m_swatch);
    backdropRow->addStretch();
    layout->addLayout(backdropRow);
    auto* link = new CLinkLabel(this);
    link->setText(UiText(62614, "Mnemora on the web"));
    link->SetUrl(kProductPage);
    QFont linkFont("Arial");
    linkFont.setPixelSize(16);
    linkFont.setWeight(QFont::DemiBold);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->SetUnderline(true);
    layout->addWidget(link);
    auto* buttons = new QHBoxLayout;
    auto* byDefault = new QPushButton(UiText(62615, "Set As &Default"), this);
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    ok->setDefault(true);
    buttons->addWidget(byDefault);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(byDefault, &QPushButton::clicked, this, [this] { OnSetAsDefault(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_swatch, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(ToQColor(m_colour), this, UiText(62616, "Colour"));
        // A cancelled colour dialog returns an invalid colour, so m_colour stays. A chosen colour
        // stays in the dialog until Apply.
        if (chosen.isValid()) {
            m_colour = ToColorRef(chosen);
            PaintSwatch();
        }
    });

    // A file the album does not carry has no box: its setting cannot be switched on.
    std::string sound;
    // GetFlipSoundPath gives 1 only when sound is on and the album has a sound file; then the box
    // starts ticked. If sound is on but the album lacks the file, the box is hidden. If sound is
    // off, the box stays visible and unticked.
    if (frame.GetFlipSoundPath(sound) == 1)
        m_sound->setChecked(true);
    else if (frame.IsSoundOn())
        m_soundAvailable = false;
    const std::string music = frame.GetMusicPath();
    // The box starts ticked when the music path is non-empty and FileAttrKind gives 0. Otherwise,
    // if music is on, the box is hidden.
    if (!music.empty() && FileAttrKind(music) == 0)
        m_music->setChecked(true);
    else if (frame.IsMusicOn())
        m_musicAvailable = false;
    // A hidden box never changes the frame, because Apply and OnSetAsDefault test the same flags.
    m_sound->setVisible(m_soundAvailable);
    m_music->setVisible(m_musicAvailable);
    ShowFrameValues();
}

void CPlayerSettingsDlg::ShowFrameValues() {
    m_seconds->setCurrentIndex(m_frame.GetInterval() - 1);
    if (m_effect)
        m_effect->setCurrentIndex(m_frame.GetFlipEffect());
    if (m_speed)
        m_speed->setCurrentIndex(m_frame.GetFlipSpeed());
    m_backdrop->setChecked(m_frame.GetBackdropMode() != 0);
    m_colour = m_frame.GetBackdropColor();
    PaintSwatch();
}

void CPlayerSettingsDlg::PaintSwatch() {
    m_swatch->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(ToQColor(m_colour).name()));
}

void CPlayerSettingsDlg::OnSetAsDefault() {
    // The frame's values are replaced at once, before OK or Cancel. The shown boxes are then
    // ticked.
    m_frame.ReadAlbumSettings();
    ShowFrameValues();
    if (m_soundAvailable)
        m_sound->setChecked(true);
    if (m_musicAvailable)
        m_music->setChecked(true);
}

void CPlayerSettingsDlg::Apply() {
    m_frame.SetBackdrop(m_backdrop->isChecked(), m_colour);
    m_frame.SetInterval(m_seconds->currentIndex() + 1);
    // Flip settings are applied only when both combos were made, that is, for PlayerKind::Zelcab.
    if (m_effect && m_speed)
        m_frame.SetFlip(m_effect->currentIndex(), m_speed->currentIndex());
    if (m_musicAvailable)
        m_frame.SetMusicOn(m_music->isChecked());
    if (m_soundAvailable)
        m_frame.SetSoundOn(m_sound->isChecked());
}

int CPlayerSettingsDlg::DoModal() {
    // Cancel, Escape or closing the window returns IDCANCEL without calling Apply.
    if (exec() != QDialog::Accepted)
        return IDCANCEL;
    Apply();
    return IDOK;
}

}  // namespace player
