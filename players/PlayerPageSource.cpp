#include "players/PlayerPageSource.h"

#include "albumview/PageSequence.h"
#include "players/PlayerFrame.h"

namespace player {

int CPlayerPageSource::PageCount() const { return static_cast<int>(m_frame.PageList().size()); }

std::string CPlayerPageSource::PagePath(int index) const {
    if (index < 0 || index >= PageCount())
        return {};
    return m_frame.PageList()[static_cast<size_t>(index)];
}

// A player always opens its album at the closed cover.
int CPlayerPageSource::StartPage() const { return kPageNotOpen; }

std::string CPlayerPageSource::CoverPageFile(int which) { return m_frame.GetCoverPageFile(which); }

// The album carries one inside page of its own; there is no theme to change.
std::string CPlayerPageSource::InsideTheme() const { return "album"; }

PackedDib CPlayerPageSource::LoadInsidePageImage() { return m_frame.LoadInsidePageImage(); }

COLORREF CPlayerPageSource::InsideThemeColor() const { return m_frame.GetInsideThemeColor(); }

PackedDib CPlayerPageSource::LoadHeaderImage() { return m_frame.LoadHeaderImage(); }

const PackedDib* CPlayerPageSource::FrameSkin() const {
    return m_frame.SkinImage().IsNull() ? nullptr : &m_frame.SkinImage();
}

int CPlayerPageSource::SkinLeft() const { return m_frame.SkinLeft(); }

PageLayout CPlayerPageSource::Layout() const {
    return m_frame.Kind() == PlayerKind::Pocketreel ? PageLayout::Compact : PageLayout::Book;
}

}  // namespace player
