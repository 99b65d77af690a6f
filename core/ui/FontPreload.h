#pragma once
// The system's fonts are found and the application font loaded the first time any text is
// measured, which costs a start several milliseconds on the user-interface thread while it
// builds the first window. A program keeps a FontPreload beside its QApplication: a worker does
// that first measurement meanwhile (the font database is safe on any thread and locks itself),
// and the destructor waits for it.

#include <thread>

class FontPreload {
public:
    FontPreload();  // after the QApplication is made
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

private:
    std::thread m_worker;
};
