#pragma once
// Holds the user's input (mouse, keys, wheel, touch, drops) off every window of the program
// while a job runs whose outcome depends on what is shown: a click made meanwhile is dropped,
// never delivered later to whatever is shown by then. A modal window that comes up meanwhile
// (a question the job asks) still takes its input. A window the user closes meanwhile (the
// window manager's close) closes once the last hold has ended: the job may be working on what
// the window's close would free.

#include <QObject>

class CInputHold : public QObject {
public:
    CInputHold();
    ~CInputHold() override;
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    // Lets input through again before the hold ends: the job's own modal window has come up.
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_holding = true;
};
