/*
 * Builds the album view's skin buttons from the layout file and keeps them in a fixed table
 * indexed by slot, so later calls find a button by slot or by the command id stored on it. Load
 * must run first and may run again, since each run deletes the previous buttons before reading.
 * Layout then moves each button to the place the window rules give for the style and width. The
 * hit test and the outline read the buttons' current geometry and visibility.
 */
#include "albumview/AlbumToolbar.h"

#include "albumview/AlbumWindowRules.h"
#include "core/files/ResString.h"
#include "core/ui/SkinWords.h"
#include "core/ui/ToolbarTips.h"
#include "platform/Profile.h"

namespace {

// Answers the resource text, or the given fallback when the resource loads as empty.
std::string Text(uint32_t id, const char* english) {
    std::string text = LoadResString(id);
    return text.empty() ? std::string(english) : text;
}

// A picture name of the layout file names a file of the skin's folder and nothing else.
bool IsPlainName(const std::string& name) {
    // Slashes of either kind and the two dot names are refused, so once "bkimage\" and ".bmp" are
    // added, a name stays inside the skin's folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

void CAlbumToolbar::Load(QWidget& parent, const std::string& layoutIni, const PictureLoader& load,
                         CommandSink onCommand, const TipSource& tip) {
    // The old buttons go first, so a second Load leaves no stale button, even one that returns
    // early below.
    for (CImageButton*& button : m_buttons) {
        delete button;
        button = nullptr;
    }
    const int highest = platform::GetPrivateProfileInt("btnzel", "btnnums", 0, layoutIni);
    // Checking the highest slot here keeps every index written to m_buttons below kSlots.
    if (highest >= kSlots)
        return;
    for (int slot = 0; slot <= highest; ++slot) {
        const std::string section = "btnnums" + std::to_string(slot);
        const int id = platform::GetPrivateProfileInt(section, "id", 0, layoutIni);
        // A section with no id, or no section at all, leaves its slot empty.
        if (id == 0)
            continue;
        const std::string on = platform::GetPrivateProfileString(section, "on", "", layoutIni);
        const std::string off = platform::GetPrivateProfileString(section, "off", "", layoutIni);
        if (!IsPlainName(on) || !IsPlainName(off))
            continue;
        // Without a loader, both pictures are empty.
        const PackedDib hover = load ? load("bkimage\\" + on + ".bmp") : PackedDib();
        const PackedDib normal = load ? load("bkimage\\" + off + ".bmp") : PackedDib();
        auto* button = new CImageButton(&parent);
        button->setFocusPolicy(Qt::NoFocus);
        button->LoadImages(&normal, nullptr, &hover, nullptr);
        button->resize(button->PictureSize());
        button->SetWord(SkinButtonWord(id), SkinWordLook::PlateWord);
        // The layout's own tip passes through ToolbarTip and then, when given, through the
        // caller's TipSource, which sees the slot and may replace the text.
        std::string text = ToolbarTip(id, platform::GetPrivateProfileString(section, "tip", "", layoutIni));
        if (tip)
            text = tip(slot, text);
        if (!text.empty())
            button->SetTooltipText(text, true);
        // The button is the connection's context, so the lambda goes away with the button. The id
        // is copied in, and an empty sink makes the click do nothing.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [onCommand, id] { if (onCommand) onCommand(id); });
        // ButtonFor finds buttons by this property.
        button->setProperty("commandId", id);
        button->show();
        m_buttons[static_cast<size_t>(slot)] = button;
    }
}

void CAlbumToolbar::Layout(ToolbarStyle style, int clientWidth, bool sizeEnlarges) {
    for (int slot = 0; slot < kSlots; ++slot) {
        CImageButton* button = Button(slot);
        if (!button)
            continue;
        const QPoint at = ToolbarButtonPosition(style, slot, clientWidth);
        // In the Album style, a button with no place is left where it was rather than hidden.
        if (at.x() >= 0)
            button->move(at);
        else if (style != ToolbarStyle::Album)
            button->hide();
    }
    if (CImageButton* size = Button(kSizeSlot))
        size->SetTooltipText(sizeEnlarges ? Text(57719, "Large") : Text(57718, "Small"), true);
}

CImageButton* CAlbumToolbar::ButtonFor(int commandId) const {
    for (CImageButton* button : m_buttons)
        if (button && button->property("commandId").toInt() == commandId)
            return button;
    return nullptr;
}

void CAlbumToolbar::ResetButton(int slot) {
    if (CImageButton* button = Button(slot))
        button->ResetState();
}

bool CAlbumToolbar::IsOverButton(QPoint pos) const {
    for (CImageButton* button : m_buttons) {
        if (!button)
            return false;
        if (button->isVisible() && button->geometry().contains(pos))
            return true;
    }
    return false;
}

QRegion CAlbumToolbar::Outline() const {
    QRegion buttons;
    for (const CImageButton* button : m_buttons)
        if (button && !button->isHidden())
            buttons += QRegion(button->geometry(), QRegion::Ellipse);
    return buttons;
}
