#pragma once
// The album view's skin buttons. Which command each slot carries and its pictures and tooltip
// come from the skin layout file "zl_para.ini" (section "btnzel", then "btnnums<slot>"); the
// view places them by slot (AlbumWindowRules) and hears their clicks as commands.

#include "albumview/AlbumWindowRules.h"
#include "core/ui/ImageButton.h"

#include <QRegion>

#include <array>
#include <functional>
#include <string>

class CAlbumToolbar {
public:
    static constexpr int kSlots = 20;  // slots 0 to 19

    // Button slots of the commands the view treats by slot.
    static constexpr int kAutoplaySlot = 0, kMinimizeSlot = 8, kSizeSlot = 10, kEditSlot = 11;

    using PictureLoader = std::function<PackedDib(const std::string& entry)>;
    using CommandSink = std::function<void(int id)>;
    // The tooltip of a slot from the one its section gives ("tip").
    using TipSource = std::function<std::string(int slot, const std::string& layoutTip)>;

    // Reads the layout file and makes the buttons as children of `parent`: slot i when its
    // section has a command id and both pictures ("bkimage\<name>.bmp" through `load`; a
    // picture name is a plain name, never a path). A highest slot number above 19 makes no
    // button at all (the table holds 20).
    void Load(QWidget& parent, const std::string& layoutIni, const PictureLoader& load,
              CommandSink onCommand, const TipSource& tip = {});
    // Places the buttons of the row `style`; a button without a place there is hidden. The
    // Size button's tooltip says whether it enlarges the window.
    void Layout(ToolbarStyle style, int clientWidth, bool sizeEnlarges);

    CImageButton* Button(int slot) const {
        return slot >= 0 && slot < kSlots ? m_buttons[static_cast<size_t>(slot)] : nullptr;
    }
    CImageButton* ButtonFor(int commandId) const;
    // Back to the normal picture after its command ran.
    void ResetButton(int slot);
    // Whether `pos` (parent coordinates) lies on a visible button; the walk stops at the first
    // slot without a button.
    bool IsOverButton(QPoint pos) const;
    // The shown buttons in parent coordinates, each as the round button its picture draws. A
    // window whose outline leaves the header out keeps these in it: a press that comes at once
    // after the pointer arrived lands on the button, not on whatever lies behind the window.
    QRegion Outline() const;

private:
    std::array<CImageButton*, kSlots> m_buttons{};
};
