#pragma once
// How the main frame makes the album view the first time the album section is shown.

#include "zelapp/ZELApp.h"

class CZELDoc;
class IMessageSink;

// A factory for ZelAppParts::albumView: the view shows the frame's album, is a child the frame
// owns, and fills `document`; both `document` and `sink` outlive the frame.
zel::ViewFactory MakeAlbumViewFactory(CZELDoc& document, IMessageSink& sink);
