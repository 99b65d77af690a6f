#pragma once
// The system's fonts are found and a font loaded the first time text in it is measured, which
// costs a start several milliseconds on the user-interface thread while it builds the first
// window. A program keeps a FontPreload beside its QApplication: a worker measures a text in
// the application font and in each font given meanwhile (the font database is safe on any
// thread and locks itself), and the destructor waits for it.

#include <QFont>

#include <thread>
#include <vector>

class FontPreload {
public:
    explicit FontPreload(std::vector<QFont> others = {});  // after the QApplication is made
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

private:
    std::thread m_worker;
};
