/*
 * Registers the page-image class by name and decodes the image in the constructor; FitToView then
 * takes the view's page rectangle as the position.
 */
#include "albumview/DrawCover.h"

#include "albumview/AlbumView.h"

namespace {

CDrawObj* MakeDrawCover() { return new CDrawCover; }

}  // namespace

const CRuntimeClass CDrawCover::classCDrawCover{"CDrawCover", 0, MakeDrawCover};

CDrawCover::CDrawCover(const std::string& path, const RECT& position, IMessageSink& sink)
    : CDrawPicture(position, path) {
    m_block.LoadForScreen(path, sink);
}

void CDrawCover::FitToView(const IAlbumView& view) { m_position = view.GetPageRect(); }
