#pragma once
// Two small painted windows of the file list: CHintLabel, a one-line bold label that fits its
// width to its text (the hints an empty list shows), and CHintPanel, a window painted solid
// black (the line that shows where dropped rows will go).

#include <QWidget>

#include <string>

class CHintLabel : public QWidget {
public:
    explicit CHintLabel(QWidget* parent = nullptr);
    // Sets the text and repaints.
    void SetText(const std::string& text);
    const QString& Text() const { return m_text; }
    // The width the label takes for a text of width `textWidth` in a window `width` wide: a
    // window 1 to 10 pixels wider than the text keeps its width, any other becomes text + 6.
    static int FittedWidth(int textWidth, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

class CHintPanel : public QWidget {
public:
    explicit CHintPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
