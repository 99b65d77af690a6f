#pragma once
// What the page-preview panel needs of the program around it: the organizer's cover theme (and
// the defaults' to fall back on), the skin archive, and the organizer's page-turn files. The
// organizer provides it from the main frame; tests give a small stand-in.

#include "albumview/PageTurnEngine.h"

#include <string>

class IPagePreviewHost {
public:
    virtual ~IPagePreviewHost() = default;

    // The user-edited cover of the program ("qiv_cvpg.x9k" of the program folder); it need not
    // exist.
    virtual std::string UserCoverPageFile() const = 0;
    // The organizer settings' cover theme, which the panel may replace in memory, and the
    // default album settings' one.
    virtual std::string OrganizerCoverTheme() const = 0;
    virtual void SetOrganizerCoverTheme(const std::string& theme) = 0;
    virtual std::string DefaultCoverTheme() const = 0;
    // The bytes of an entry of the skin archive ("coverpg\\Snowy Day.jpg") as stored, without
    // the cover's words, which the panel writes itself; false when it cannot be read. Asked on
    // the worker that decodes the cover.
    virtual bool ReadSkinEntry(const std::string& entry, std::string& bytes) = 0;
    // The organizer settings' flip file (forward) and page-turn sound; either empty when none.
    virtual PageTurnFiles OrganizerTurnFiles() = 0;
};
