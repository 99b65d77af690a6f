#pragma once
// Two small children of the organizer view: the description panel under the file list, which
// shows the previewed photo's description read-only and turns a double-click into the view's
// edit command, and the splitter bar between the folder tree and the file list.

#include <QPlainTextEdit>
#include <QWidget>

class QRubberBand;

// The description's font; the program's start loads it ahead (FontPreload).
QFont DescriptionFont();

class CDescriptionWnd : public QPlainTextEdit {
public:
    explicit CDescriptionWnd(QWidget* view);
    // Shows the text as plain text; the scroll bar only once it runs over 4 lines.
    void SetDescription(const std::string& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class COrgSplitterBar : public QWidget {
public:
    explicit COrgSplitterBar(QWidget* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint ToView(QPoint local) const;

    bool m_dragging = false;
    QPoint m_press;  // in the bar's coordinates
    QRubberBand* m_line = nullptr;
};
