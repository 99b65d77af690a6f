/*
 * The dialog builds its controls once in the constructor. Populate copies the public members into
 * the controls under signal blockers, and Collect copies the controls back into the members; OK
 * runs Collect before accepting. A "user edited cover" item can sit at the head of the cover list,
 * and then every cover position is the theme's table index plus one; CoverNameAt and m_nCoverPos
 * account for that. The caller's callbacks (skin pictures, sound, image editor, note) are each
 * checked for null before use. exec runs Populate first and then the modal loop that survives the
 * dialog hiding itself.
 */
#include "albumview/AlbumSettingsDlg.h"

#include "albumview/AlbumViewStrings.h"
#include "albumview/ThemeNameStrings.h"
#include "albumview/MusicFileList.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/ThemeTables.h"
#include "core/ui/ExtMessageBox.h"
#include "core/ui/ModalRun.h"
#include "core/ui/UiText.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

// The previews are drawn at their own size; the boxes keep the room when one is missing.
constexpr int kPreviewWidth = 172, kPreviewHeight = 110;

// A linear search for an exact match: the first match wins and -1 means absent.
int IndexOfExact(const std::vector<std::string>& table, const std::string& name) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name)
            return static_cast<int>(i);
    return -1;
}

// A null name, meaning the theme lookup found nothing, gives -1 like an absent one.
int IndexOf(const std::vector<std::string>& table, const std::string* name) {
    return name ? IndexOfExact(table, *name) : -1;
}

QPushButton* PlainButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);  // Enter never closes the dialog
    return button;
}

QLabel* PreviewBox() {
    auto* preview = new QLabel;
    preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return preview;
}

// The head item of the cover list carries this resource text, and HasUserEditedCover recognises
// the item by that text alone.
std::string UserEditedCover() { return LoadResString(57837); }

}  // namespace

CAlbumSettingsDlg::CAlbumSettingsDlg(QWidget* parent) : QDialog(parent) {
    zel::RegisterAlbumViewStrings();
    // The inside list's title; Populate replaces it with another resource in mode 2.
    m_szInsideLabel = LoadResString(57908);
    m_cover = new QComboBox;
    m_cover->setObjectName("cover");
    m_inside = new QComboBox;
    m_inside->setObjectName("inside");
    m_insideTitle = new QLabel;
    m_coverPreview = PreviewBox();
    m_insidePreview = PreviewBox();
    m_music = new QComboBox;
    m_music->setObjectName("music");
    m_musicList = new CMusicFileList;
    m_musicList->setObjectName("musicList");
    m_musicList->setMinimumHeight(110);
    m_sound = new QComboBox;
    m_effect = new QComboBox;
    m_speed = new QComboBox;
    m_seconds = new QComboBox;
    m_backdrop = new QCheckBox(UiText(62450, "Album Backdrop"));
    m_swatch = PlainButton("");
    m_swatch->setFixedSize(40, 20);
    m_swatch->setCursor(Qt::PointingHandCursor);
    m_editCover = PlainButton(UiText(62451, "&Edit Cover Page of Mnemora"));
    // The lists show the language's name of each theme and sound; the record keeps the table's.
    const auto addNames = [](QComboBox* list, const std::vector<std::string>& names, uint32_t first) {
        for (size_t i = 0; i < names.size(); ++i)
            list->addItem(UiText(first + uint32_t(i), names[i].c_str()));
    };
    addNames(m_cover, themes::CoverThemes(), kFirstCoverName);
    addNames(m_inside, themes::InsideThemes(), kFirstInsideName);
    // "None" takes position 0, so a sound's position is its table index plus one.
    m_sound->addItem(UiText(62462, "None"));
    addNames(m_sound, themes::FlipSounds(), kFirstSoundName);
    m_effect->addItems({UiText(62463, "Weak"), UiText(62464, "Normal"), UiText(62465, "Strong")});
    m_speed->addItems({UiText(62466, "Slow"), UiText(62467, "Normal"), UiText(62468, "Fast")});
    // The items "1".."60" sit at positions 0..59, so a position is the interval minus one, as
    // m_nSeconds keeps it.
    for (int s = 1; s <= 60; ++s) m_seconds->addItem(QString::number(s));

    auto* themesGrid = new QGridLayout;
    themesGrid->addWidget(new QLabel(UiText(62459, "Cover Page:")), 0, 0);
    themesGrid->addWidget(m_cover, 1, 0);
    themesGrid->addWidget(m_coverPreview, 2, 0);
    themesGrid->addWidget(m_insideTitle, 0, 1);
    themesGrid->addWidget(m_inside, 1, 1);
    themesGrid->addWidget(m_insidePreview, 2, 1);

    auto* form = new QFormLayout;
    form->addRow(UiText(62452, "Background Music:"), m_music);
    form->addRow(m_musicList);
    auto* soundRow = new QHBoxLayout;
    QPushButton* test = PlainButton(UiText(62453, "&Test Sound"));
    soundRow->addWidget(m_sound, 1);
    soundRow->addWidget(test);
    form->addRow(UiText(62454, "Page-Flipping Sound:"), soundRow);
    form->addRow(UiText(62455, "Page-Flipping Effect: "), m_effect);
    form->addRow(UiText(62456, "Page-Flipping Speed: "), m_speed);
    auto* autoplay = new QWidget;
    auto* autoplayRow = new QHBoxLayout(autoplay);
    autoplayRow->setContentsMargins(0, 0, 0, 0);
    autoplayRow->addWidget(new QLabel(UiText(62460, "Display Each Page")));
    autoplayRow->addWidget(m_seconds);
    autoplayRow->addWidget(new QLabel(UiText(62461, "Seconds")));
    autoplayRow->addStretch();
    auto* autoplayLabel = new QLabel(UiText(62457, "Autoplay Setting:"));
    form->addRow(autoplayLabel, autoplay);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    form->addRow(line);
    auto* backdrop = new QWidget;
    auto* backdropRow = new QHBoxLayout(backdrop);
    backdropRow->setContentsMargins(0, 0, 0, 0);
    backdropRow->addWidget(m_backdrop);
    backdropRow->addWidget(m_swatch);
    backdropRow->addStretch();
    form->addRow(backdrop);
    // Populate hides these rows in organizer mode.
    m_albumOnly = {autoplayLabel, autoplay, line, backdrop};

    QPushButton* ok = PlainButton(ButtonText(IDOK));
    QPushButton* cancel = PlainButton(ButtonText(IDCANCEL));
    QPushButton* defaults = PlainButton(UiText(62458, "Set As &Default"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_editCover);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(themesGrid);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The default note is a box over the dialog; the caller may replace it before exec.
    showNote = [this](const std::string& text) {
        ExtMessageBox(this, text, LoadResString(57809), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    };

    // Only OK collects before closing; Cancel leaves the members as they were, unless Set As
    // Default or Edit Cover has already collected.
    connect(ok, &QPushButton::clicked, this, [this] {
        Collect();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    connect(m_editCover, &QPushButton::clicked, this, [this] { EditCoverPage(); });
    connect(m_cover, &QComboBox::currentIndexChanged, this, [this](int p) { OnCoverChanged(p); });
    connect(m_inside, &QComboBox::currentIndexChanged, this, [this](int p) { OnInsideChanged(p); });
    connect(test, &QPushButton::clicked, this, [this] {
        // Position 0 is "None" and plays nothing; position p plays table sound p-1.
        const int position = m_sound->currentIndex();
        if (position > 0 && playSound)
            playSound(themes::FlipSounds()[static_cast<size_t>(position - 1)]);
    });
    connect(m_swatch, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog gives an invalid colour, so the swatch keeps its old colour.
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
    // weakly_canonical resolves "." and ".." even where the tail of the path does not exist yet.
    const fs::path file = fs::weakly_canonical(path, error);
    const fs::path folder = fs::weakly_canonical(musicFolder, error);
    if (error)
        return false;
    // Compared part by part: "Background Music2" is not inside "Background Music".
    auto f = file.begin();
    // Each part of the folder must equal the part of the file at the same place.
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty())
            continue;
        if (f == file.end() || *f != *d)
            return false;
    }
    // The file needs at least one part past the folder, so the folder itself is not inside, and it
    // must be a regular file.
    return f != file.end() && fs::is_regular_file(file, error);
}

bool CAlbumSettingsDlg::HasUserEditedCover() const {
    return m_cover->count() > 0 && m_cover->itemText(0).toStdString() == UserEditedCover();
}

std::string CAlbumSettingsDlg::CoverNameAt(int position) const {
    const std::vector<std::string>& table = themes::CoverThemes();
    // With the edited item at the head, list position p stands for table entry p-1.
    if (HasUserEditedCover()) {
        if (position == 0)
            return UserEditedCover();
        --position;
    }
    // A position outside the table, such as -1 for no selection, falls back to the first theme.
    return position >= 0 && position < static_cast<int>(table.size())
               ? table[static_cast<size_t>(position)]
               : table[0];
}

void CAlbumSettingsDlg::ShowPreview(QLabel* preview, const std::string& entry) {
    // With no loader, or a picture that fails to load, the box is cleared but keeps its fixed
    // size.
    const QImage image = loadSkinImage ? loadSkinImage(entry) : QImage();
    if (image.isNull())
        preview->clear();
    else
        preview->setPixmap(QPixmap::fromImage(image));
}

void CAlbumSettingsDlg::ShowCoverPreview() {
    // The entry is built from the current name, for example "bkimage\\cover\\Simple Blue.bmp";
    // with the edited cover selected, it is built from that item's name.
    ShowPreview(m_coverPreview, "bkimage\\cover\\" + m_szCover + ".bmp");
}

void CAlbumSettingsDlg::ShowInsidePreview() {
    ShowPreview(m_insidePreview, "bkimage\\inside\\" + m_szInside + ".bmp");
}

void CAlbumSettingsDlg::InsertUserEditedCover() {
    if (HasUserEditedCover())
        return;
    // Blocked because inserting at 0 shifts the current index and would otherwise run
    // OnCoverChanged.
    const QSignalBlocker quiet(m_cover);
    m_cover->insertItem(0, QString::fromStdString(UserEditedCover()));
}

void CAlbumSettingsDlg::SelectCoverQuietly(int position) {
    const QSignalBlocker quiet(m_cover);
    m_cover->setCurrentIndex(position);
    // Kept in step so that OnCoverChanged treats this quiet selection as the current one.
    m_nCoverPos = position;
}

void CAlbumSettingsDlg::OnCoverChanged(int position) {
    // An empty selection or a re-selection of the same position changes nothing.
    if (position < 0 || position == m_nCoverPos)
        return;
    // The edited page covers the theme until the user undoes the edit.
    if (m_nCoverPos == 0 && HasUserEditedCover() && FileAttrKind(m_szCoverPageFile) == 0 && showNote)
        showNote(LoadResString(57660));
    m_nCoverPos = position;
    m_szCover = CoverNameAt(position);
    ShowCoverPreview();
}

void CAlbumSettingsDlg::OnInsideChanged(int position) {
    if (position < 0)
        return;
    // The inside list has no extra items, so a position is a table index.
    m_szInside = themes::InsideThemes()[static_cast<size_t>(position)];
    ShowInsidePreview();
}

void CAlbumSettingsDlg::ShowMusic(const std::string& path) {
    // Music outside the folder is neither listed nor selected; the list stays as Init filled it.
    if (!IsInsideMusicFolder(path, m_szMusicFolder))
        return;
    // The list is filled from the music file's own folder, which may be a subfolder.
    m_musicList->Fill(std::filesystem::path(path).parent_path().string());
    m_musicList->SelectMusic(GetFileName(path));
}

void CAlbumSettingsDlg::PaintSwatch() {
    m_swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid gray;")
                                .arg(GetRValue(m_swatchColor))
                                .arg(GetGValue(m_swatchColor))
                                .arg(GetBValue(m_swatchColor)));
}

void CAlbumSettingsDlg::Populate() {
    setWindowTitle(QString::fromStdString(m_szCaption));
    // Mode 1 (the defaults) drops the page file, so no edited cover item is added for it.
    if (m_nMode == 1)
        m_szCoverPageFile.clear();
    if (m_nMode == 2)
        m_szInsideLabel = LoadResString(57907);
    m_insideTitle->setText(QString::fromStdString(m_szInsideLabel));

    // A cover theme missing from the table becomes the first theme.
    int cover = IndexOfExact(themes::CoverThemes(), m_szCover);
    if (cover < 0) {
        cover = 0;
        m_szCover = themes::CoverThemes()[0];
    }
    // An existing page file overrides the theme: its item goes in at the head and is selected.
    const bool edited = FileAttrKind(m_szCoverPageFile) == 0;
    if (edited)
        InsertUserEditedCover();
    if (edited) {
        cover = 0;
        m_szCover = UserEditedCover();
    }
    SelectCoverQuietly(cover);
    int inside = IndexOfExact(themes::InsideThemes(), m_szInside);
    if (inside < 0) {
        inside = IndexOfExact(themes::InsideThemes(), "Special Plain");
        m_szInside = "Special Plain";
    }
    {
        // Blocked so that OnInsideChanged does not run here; both previews are drawn just below.
        const QSignalBlocker quiet(m_inside);
        m_inside->setCurrentIndex(inside);
    }
    ShowCoverPreview();
    ShowInsidePreview();

    // The Background Music folder; the album's own music only when it lies inside it.
    m_musicList->Init(m_music, m_szMusicFolder, m_musicSource);
    ShowMusic(m_szMusic);

    // A sound that cannot be found gives -1, and -1 + 1 selects "None".
    const int sound = IndexOf(themes::FlipSounds(), themes::FindFlipSound(m_szFlipSound));
    m_sound->setCurrentIndex(sound + 1);
    // An out-of-range interval such as 75 becomes 1, which shows "2" seconds.
    if (m_nSeconds < 0 || m_nSeconds > 59)
        m_nSeconds = 1;
    m_seconds->setCurrentIndex(m_nSeconds);
    // The effect and speed lists have three items each, so the values are clamped to 0..2.
    m_effect->setCurrentIndex(std::clamp(m_nEffect, 0, 2));
    m_speed->setCurrentIndex(std::clamp(m_nSpeed, 0, 2));
    m_backdrop->setChecked(m_bBackdrop != 0);
    m_swatchColor = m_crBackdrop;
    PaintSwatch();
    // The organizer has no autoplay and no backdrop; only it has a cover page of its own to edit.
    const bool organizer = m_nMode == 2;
    for (QWidget* w : m_albumOnly) w->setVisible(!organizer);
    m_editCover->setVisible(organizer);
}

void CAlbumSettingsDlg::Collect() {
    // CoverNameAt maps the position back past the edited item when one is present.
    m_szCover = CoverNameAt(m_cover->currentIndex());
    m_szInside = themes::InsideThemes()[static_cast<size_t>(m_inside->currentIndex())];
    // Only music inside the Background Music folder is ever handed back.
    m_szMusic = m_musicList->ChosenMusic();
    // A choice outside the folder comes back as no music.
    if (!IsInsideMusicFolder(m_szMusic, m_szMusicFolder))
        m_szMusic.clear();
    const int sound = m_sound->currentIndex();
    // Position 0 ("None") comes back as an empty name.
    m_szFlipSound = sound > 0 ? themes::FlipSounds()[static_cast<size_t>(sound - 1)] : "";
    m_nSeconds = m_seconds->currentIndex();
    m_nEffect = m_effect->currentIndex();
    m_nSpeed = m_speed->currentIndex();
    m_bBackdrop = m_backdrop->isChecked() ? 1 : 0;
    m_crBackdrop = m_swatchColor;
}

// The current choices are collected first, and the controls are then reset to each mode's
// defaults. Mode 1 uses the fixed values below, mode 2 changes only effect and speed, and mode 0
// reads the m_Defaults record.
void CAlbumSettingsDlg::SetAsDefault() {
    Collect();
    int seconds = 1, effect = 1, speed = 1, sound = 1, cover = 0, inside = 0;
    bool backdrop = false;
    COLORREF color = 0;
    // The music list goes back to its first item in every mode; in mode 0 ShowMusic may then pick
    // the default record's music.
    m_music->setCurrentIndex(0);
    if (m_nMode == 2) {
        effect = 0;
        speed = 2;
    } else if (m_nMode == 0) {
        const AlbumSettings& d = m_Defaults;
        backdrop = d.backdrop != 0;
        color = d.backdropColor;
        effect = std::clamp(d.flipEffect, 0, 2);
        speed = std::clamp(d.flipSpeed, 0, 2);
        // An autoplaySeconds of 5 selects position 4, which shows "5".
        seconds = std::clamp(d.autoplaySeconds - 1, 0, 59);
        ShowMusic(d.music);
        sound = IndexOf(themes::FlipSounds(), themes::FindFlipSound(d.flipSound)) + 1;
        inside = std::max(IndexOf(themes::InsideThemes(), themes::FindInsideTheme(d.insideTheme)), 0);
        const int table = IndexOfExact(themes::CoverThemes(), d.coverTheme);
        // Past the edited cover at the head of the list, not onto its neighbour.
        cover = table < 0 ? 0 : table + (HasUserEditedCover() ? 1 : 0);
    }
    m_seconds->setCurrentIndex(seconds);
    m_backdrop->setChecked(backdrop);
    m_swatchColor = color;
    PaintSwatch();
    m_sound->setCurrentIndex(sound);
    m_effect->setCurrentIndex(effect);
    m_speed->setCurrentIndex(speed);
    // Selected quietly so that no note appears; in modes 1 and 2, position 0 selects the edited
    // item when one is present.
    SelectCoverQuietly(cover);
    m_szCover = CoverNameAt(cover);
    {
        const QSignalBlocker quiet(m_inside);
        m_inside->setCurrentIndex(inside);
    }
    m_szInside = themes::InsideThemes()[static_cast<size_t>(inside)];
    ShowCoverPreview();
    ShowInsidePreview();
    // Collected again so the members hold the defaults just shown.
    Collect();
}

void CAlbumSettingsDlg::EditCoverPage() {
    // Collected first so that m_szCover names the current selection.
    Collect();
    const std::string& pageFile = m_szCoverPageFile;
    // With no page file, as in mode 1 after Populate, there is nothing to edit.
    if (pageFile.empty())
        return;
    const bool before = FileAttrKind(pageFile) == 0;
    // An edited page already shown at the head edits on the organizer's own theme.
    const std::string theme = before && m_nCoverPos == 0 && HasUserEditedCover() ? m_szOrgCover : m_szCover;
    // The dialog and its owner step aside while the editor runs and come back afterwards, in that
    // order.
    hide();
    if (m_pOwner)
        m_pOwner->hide();
    if (editCoverPage)
        editCoverPage(pageFile, theme);
    if (m_pOwner)
        m_pOwner->show();
    show();
    // The page file existence is checked again after the editor, to see whether the edit created
    // or removed it.
    const bool after = FileAttrKind(pageFile) == 0;
    // A page that exists now becomes the selected head item.
    if (after) {
        InsertUserEditedCover();
        SelectCoverQuietly(0);
        m_szCover = UserEditedCover();
        ShowCoverPreview();
        return;
    }
    // Nothing changes if the page existed neither before nor after, or if the list has no edited
    // item to remove.
    if (!before || !HasUserEditedCover())
        return;
    const int position = m_nCoverPos;
    {
        const QSignalBlocker quiet(m_cover);
        // The page was removed, so its item goes and every position moves down by one.
        m_cover->removeItem(0);
    }
    // A theme selected at position p is the same theme at p-1; if the removed item itself was
    // selected, the organizer's theme takes its place, or the first theme when that theme cannot
    // be found.
    if (position > 0) {
        SelectCoverQuietly(position - 1);
        m_szCover = themes::CoverThemes()[static_cast<size_t>(position - 1)];
    } else {
        const int found = std::max(IndexOf(themes::CoverThemes(), themes::FindCoverTheme(m_szOrgCover)), 0);
        SelectCoverQuietly(found);
        m_szCover = themes::CoverThemes()[static_cast<size_t>(found)];
    }
    ShowCoverPreview();
}

void CAlbumSettingsDlg::keyPressEvent(QKeyEvent* event) {
    // Only plain Enter moves the focus; Enter with a modifier goes to QDialog's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

int CAlbumSettingsDlg::exec() {
    // Every run starts from the members, so changes the caller made since the last run are shown.
    Populate();
    // The dialog steps aside while the image editor works on the cover page; QDialog::exec
    // would take that for the dialog's end.
    return RunModalThroughHide(*this);
}
