#pragma once
// The album view as the page tools see it: its window for the mouse capture, the cursor and
// the next-page command, its selection and coordinate conversion. Autoplay belongs to the
// view's playing side, which hands in how to ask whether it runs and how to stop it.

#include "albumview/PageTool.h"

#include <functional>

class CZELView;

class CZELViewToolHost : public IPageToolHost {
public:
    explicit CZELViewToolHost(CZELView& view, std::function<bool()> autoplayRunning = {},
                              std::function<void()> stopAutoplay = {});

    bool IsAutoplayRunning() const override;
    void StopAutoplay() override;
    bool HasMouseCapture() const override;
    void CaptureMouse() override;
    void ReleaseMouseCapture() override;
    const std::vector<CDrawObj*>& Selection() const override;
    POINT DeviceToLogical(POINT point) const override;
    const IAlbumView& AlbumView() const override;
    void SendCommand(int id) override;
    void ShowCursor(Qt::CursorShape shape) override;

private:
    CZELView& m_view;
    std::function<bool()> m_autoplayRunning;
    std::function<void()> m_stopAutoplay;
    bool m_captured = false;  // between a tool's press and its release
    bool m_grabbed = false;   // and the view holds a pointer grab for it
};
