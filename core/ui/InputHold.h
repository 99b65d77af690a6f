#pragma once
// Holds the user's input (mouse, keys, wheel, touch, drops) off every window of the program
// while a job runs whose outcome depends on what is shown: a click made meanwhile is dropped,
// never delivered later to whatever is shown by then. A modal window that comes up meanwhile
// (a question the job asks) still takes its input. A window whose close comes meanwhile (the
// window manager's close is no input the hold sees) may wait for the last hold's end with
// CloseAfterwards: the job may be working on what the window's close would free.

#include <QObject>

class QWidget;

class CInputHold : public QObject {
public:
    CInputHold();
    ~CInputHold() override;
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    // Lets input through again before the hold ends: the job's own modal window has come up.
    void Release();

    // Whether a hold is on now.
    static bool IsOn();
    // Closes the window once the last hold has ended (now when none is on).
    static void CloseAfterwards(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_holding = true;
};
