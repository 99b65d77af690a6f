#pragma once
// A photo shown as an album page by the screen saver, the wallpaper and the video disc: the
// user's own album page file when the photo has one, otherwise the photo composed on the page
// model (the blank inside page of the album's theme, made once per run by the main frame).

#include <string>

#include "platform/wintypes.h"

class IMessageSink;

// The page image of the photo as a JPEG at `output`: the page file (when it names an existing
// file) cut to the page, else the photo composed on the model. TRUE when written; without a
// page file and without a model nothing can be made.
BOOL MakePageImage(const std::string& photo, const std::string& pageFile,
                   const std::string& pageModel, const std::string& output, IMessageSink& sink);

// The photo's album page file when it has one that exists; empty otherwise.
std::string ExistingPageFile(const std::string& photo);
