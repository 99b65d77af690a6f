#pragma once
// A static text that works as a web-style link: blue underlined text, the highlight colour
// under the mouse, a hand cursor, its target as tooltip; a click opens the target with the
// desktop's default program and shows the text in the visited colour afterwards.

#include <QColor>
#include <QLabel>
#include <functional>
#include <string>

#include "platform/wintypes.h"

// Result codes of opening a target: above 32 is success; below, the reason it failed.
constexpr int kOpenOk = 33;
constexpr int kOpenFileNotFound = 2;
constexpr int kOpenNoAssociation = 31;

// The line of the error box for a failure code ("Unknown Error (%d) occurred." for others).
std::string LinkErrorText(int code);

// Opens the target with the desktop's default program and answers a result code. A target
// that names a local file that does not exist answers kOpenFileNotFound without starting
// anything.
int OpenUrl(const std::string& target);

class CLinkLabel : public QLabel {
public:
    static const QColor kLinkColor;
    static const QColor kVisitedColor;

    explicit CLinkLabel(QWidget* parent = nullptr);

    // Binds the label to its text, as a dialog does once its controls exist: an empty target
    // becomes the text, an empty text the target. Done on first show when not called before.
    void Attach();

    void SetUrl(const std::string& target);
    void SetUnderline(bool underline);
    void SetVisited(bool visited);
    // Shows the error box for a failed open.
    void ReportError(int code);

    std::string Url() const { return m_target; }
    bool IsVisited() const { return m_visited; }
    bool IsHover() const { return m_hover; }
    QColor TextColor() const;

    // Replaces the desktop opener (tests); nullptr restores it.
    static void SetOpener(std::function<int(const std::string&)> opener);

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void OnClicked();
    void ApplyColor();
    void SetHover(bool hover);

    QColor m_hoverColor;
    bool m_hover = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_attached = false;
    std::string m_target;
};
