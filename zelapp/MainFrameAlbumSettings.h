#pragma once
// The album settings dialog as the main frame runs it, over the frame's record of one mode:
// with the skin's previews and page-turn sounds, the Background Music folder and the image
// editor for the organizer's cover page. The frame has it from the start, so the Options
// panel's settings open before any album has been shown.

#include "zelapp/MainFrame.h"

bool RunAlbumSettingsDialog(QWidget* frame, zel::AlbumSettingsDialogData& data);
