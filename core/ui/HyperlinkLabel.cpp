/*
 * Opens link targets and shows links as labels. OpenUrl calls the opener installed by SetOpener,
 * if there is one, or else a default that checks that a local path exists and then asks the
 * desktop to open it. CLinkLabel keeps hover, visited and underline state and recolours itself
 * through its palette. On a left click inside it, it opens m_target: success turns visited on, and
 * failure beeps and shows LinkErrorText's line in a warning box.
 */
#include "core/ui/HyperlinkLabel.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <mutex>

#include "core/files/MessageFormat.h"
#include "core/ui/UiText.h"
#include "platform/DesktopOpen.h"
#include "platform/Messages.h"

namespace {

// Guards g_opener, which SetOpener may replace while another thread opens a link.
std::mutex g_openerLock;
std::function<int(const std::string&)> g_opener;

bool IsLocalPath(const std::string& target) {
    const QUrl url(QString::fromStdString(target));
    // "C:..." would parse as a scheme; a real scheme has more than one letter.
    return url.scheme().size() <= 1 || url.isLocalFile();
}

int OpenWithDesktopDefault(const std::string& target) {
    if (target.empty())
        return kOpenFileNotFound;
    if (IsLocalPath(target)) {
        const QUrl url(QString::fromStdString(target));
        // A file URL is checked as its local path, but the desktop still gets the target as given;
        // the error_code overload keeps a failing check from throwing.
        const std::string path = url.isLocalFile() ? url.toLocalFile().toStdString() : target;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return kOpenFileNotFound;
    }
    return platform::OpenWithDesktop(target) ? kOpenOk : kOpenNoAssociation;
}

}  // namespace

const QColor CLinkLabel::kLinkColor(0, 0, 238);
const QColor CLinkLabel::kVisitedColor(85, 26, 139);

// A code without a case of its own, such as 7, gives the unknown-error line with the number filled
// in.
std::string LinkErrorText(int code) {
    switch (code) {
        case 0:
            return UiString(61940, "The operating system is out\nof memory or resources.");
        case 2:
            return UiString(61941, "The specified file cannot be found.");
        case 3:
            return UiString(61942, "The specified path cannot be found.");
        case 5:
            return UiString(61943, "The operating system denied\nyour access to the specified file.");
        case 8:
            return UiString(61944, "The memory is insufficient to complete the here was not "
                                   "enough memory to complete the operation.");
        case 11:
            return UiString(61945, "The <*.exe> file is invalid\n(because of non-Win32 <*.exe> "
                                   "file format \nor error in <*.exe> image).");
        case 26:
            return UiString(61946, "A sharing violation occurred. ");
        case 27:
            return UiString(61947, "The filename association is\nincomplete or invalid.");
        case 28:
            return UiString(61948, "The DDE transaction cannot be\ncompleted because the request timed out.");
        case 29:
            return UiString(61949, "The DDE transaction failed.");
        case 30:
            return UiString(61950, "The DDE transaction cannot be \ncompleted because other DDE "
                                   "transactions\nare being processed.");
        case 31:
            return UiString(61951, "There is no application associated\nwith the given filename extension.");
        case 32:
            return UiString(61952, "The specified dynamic-link library cannot be found.");
        default:
            return FillPlaceholders(UiString(61953, "Unknown Error (%s) occurred."), {std::to_string(code)});
    }
}

// The opener is copied under the lock and called outside it, so a slow open does not hold the lock
// and an opener that calls SetOpener does not deadlock.
int OpenUrl(const std::string& target) {
    std::function<int(const std::string&)> opener;
    {
        std::lock_guard lock(g_openerLock);
        opener = g_opener;
    }
    return opener ? opener(target) : OpenWithDesktopDefault(target);
}

void CLinkLabel::SetOpener(std::function<int(const std::string&)> opener) {
    std::lock_guard lock(g_openerLock);
    g_opener = std::move(opener);
}

CLinkLabel::CLinkLabel(QWidget* parent)
    : QLabel(parent), m_hoverColor(QApplication::palette().color(QPalette::Highlight)) {
    setMouseTracking(true);
    // The text is plain, so a target used as text is never read as markup.
    setTextFormat(Qt::PlainText);
    // The system's pointing hand stands in for the help program's hand cursor.
    setCursor(Qt::PointingHandCursor);
    ApplyColor();
}

void CLinkLabel::Attach() {
    m_attached = true;
    // The target is filled first, then the text; when both are empty both stay empty. The stored
    // underline setting is then applied to the font.
    if (m_target.empty())
        m_target = text().toStdString();
    if (text().isEmpty())
        setText(QString::fromStdString(m_target));
    SetUnderline(m_underline);
    setToolTip(QString::fromStdString(m_target));
}

void CLinkLabel::showEvent(QShowEvent* e) {
    if (!m_attached)
        Attach();
    QLabel::showEvent(e);
}

void CLinkLabel::SetUrl(const std::string& target) {
    m_target = target;
    // Before Attach the tooltip is left alone; Attach sets it from the target.
    if (m_attached)
        setToolTip(QString::fromStdString(m_target));
}

void CLinkLabel::SetUnderline(bool underline) {
    m_underline = underline;
    QFont underlined = font();
    underlined.setUnderline(underline);
    setFont(underlined);
    update();
}

void CLinkLabel::SetVisited(bool visited) {
    m_visited = visited;
    ApplyColor();
}

QColor CLinkLabel::TextColor() const {
    // Hover takes precedence over visited.
    if (m_hover)
        return m_hoverColor;
    return m_visited ? kVisitedColor : kLinkColor;
}

void CLinkLabel::ApplyColor() {
    QPalette colors = palette();
    // QLabel draws its text in the WindowText role.
    colors.setColor(QPalette::WindowText, TextColor());
    setPalette(colors);
    update();
}

void CLinkLabel::SetHover(bool hover) {
    // Skipping an unchanged state spares a repaint on every mouse move.
    if (hover == m_hover)
        return;
    m_hover = hover;
    ApplyColor();
    repaint();
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    // Mouse tracking delivers moves without a button held; a move that leaves the rect ends the
    // hover.
    SetHover(rect().contains(e->position().toPoint()));
}

void CLinkLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    SetHover(false);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Pressing on the link and releasing beside it opens nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OnClicked();
}

void CLinkLabel::OnClicked() {
    const int result = OpenUrl(m_target);
    // A failure clears a visited state set by an earlier success.
    m_visited = result > 32;
    if (m_visited) {
        SetVisited(true);
        return;
    }
    ApplyColor();
    QApplication::beep();
    ReportError(result);
}

void CLinkLabel::ReportError(int code) {
    QMessageBox box(QMessageBox::Warning, UiText(61938, "Warning!"),
                    QString::fromStdString(FillPlaceholders(
                        UiString(61939, "Unable to open hyperlink:\n\n%s"), {LinkErrorText(code)})),
                    QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(ButtonText(IDOK));
    // The box is modal and stays above other windows until closed.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}
