/*
 * Maps each skin button's command to its language-file number and English tip. Lookups run through
 * one linear search of the fixed table, and ToolbarTip joins a match with the text the skin's
 * layout gave.
 */
#include "core/ui/ToolbarTips.h"

#include "core/files/ResString.h"

namespace {

constexpr ToolbarTipText kTips[] = {
    // The album view.
    {1800, 62530, "Autoplay"},
    {1801, 62531, "Stop"},
    {1802, 62532, "First Page"},
    {1803, 62533, "Previous Page"},
    {1804, 62534, "Next Page"},
    {1805, 62535, "Last Page"},
    {1806, 62536, "Setting"},
    {1807, 62537, "Exit Album"},
    {1808, 62538, "Minimize"},
    {1809, 62539, "Exit"},
    {1811, 62541, "Edit"},
    // The organizer.
    {1830, 62550, "Album View"},
    {1831, 62551, "Rotate"},
    {1832, 62552, "Edit Photo"},
    {1833, 62553, "Search"},
    {1834, 62554, "Create"},
    {1835, 62555, "Options"},
    {1836, 62556, "Minimize"},
    {1837, 62557, "Exit"},
    {1838, 62558, "New Folder"},
    {1839, 62559, "Delete Folder"},
    {1840, 62560, "Move Up"},
    {1841, 62561, "Move Down"},
    {1842, 62562, "View"},
    {1843, 62563, "Refresh"},
    // The Options panel.
    {1850, 62520, "Default Album Settings"},
    {1851, 62521, "Mnemora Settings"},
    {1852, 62522, "Move Folder-Album"},
    {1853, 62523, "Change Password"},
    {1854, 62524, "Tutorial"},
    {1855, 62525, "Help"},
    {1856, 62526, "FAQ"},
};

// Returns a pointer into the static table, valid for the program's whole run, or nullptr for an
// unlisted command; each command appears once, so the first match is the only one.
const ToolbarTipText* TipOf(int command) {
    for (const ToolbarTipText& tip : kTips)
        if (tip.command == command)
            return &tip;
    return nullptr;
}

}  // namespace

std::span<const ToolbarTipText> ToolbarTipTexts() { return kTips; }

std::string ToolbarTipEnglish(int command) {
    const ToolbarTipText* tip = TipOf(command);
    return tip ? tip->english : "";
}

std::string ToolbarTip(int command, const std::string& layoutTip) {
    const ToolbarTipText* tip = TipOf(command);
    // An unlisted command, or a button whose layout gives no tip, gets the layout's text back
    // unchanged, so an empty tip stays empty.
    if (!tip || layoutTip.empty())
        return layoutTip;
    // The layout's text, not the table's English, is what UiString receives: command 1833 with
    // layout tip "Search" becomes UiString(62553, "Search").
    return UiString(tip->number, layoutTip.c_str());
}
