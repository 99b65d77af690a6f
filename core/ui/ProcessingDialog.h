#pragma once
// The "Processing!" window shown while a long job runs: a line of text, a progress bar and
// an animated hourglass. The user cannot close it; it closes when the job sends it
// WM_COMMAND IDCANCEL. Steps arrive as UM_PROGRESS_STEP with the text in lParam and, for a
// batch of steps, their number in wParam (0 is one step).

#include <QDialog>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/wintypes.h"

class QLabel;
class QObject;
class QProgressBar;
class CGifPlayer;

class CProcessingDlg : public QDialog {
public:
    static constexpr int kDefaultMaximum = 100;

    explicit CProcessingDlg(QWidget* parent = nullptr);
    ~CProcessingDlg() override;

    // Set before the window is made.
    void SetCaption(const std::string& caption) { m_caption = caption; }
    void SetText(const std::string& text);
    void SetMaximum(int maximum) { m_maximum = maximum > 0 ? maximum : 1; }
    // The modal run keeps the window hidden for this long, so a job that ends sooner shows no
    // window at all; the other windows take no input meanwhile, as under the shown window.
    void SetShowDelay(std::chrono::milliseconds delay) { m_showDelay = delay; }

    // Modeless, over the parent (the job then runs on the calling thread).
    BOOL Create(QWidget* parent);
    // Modal: answers IDCANCEL once the job closes it.
    int DoModal();

    // Puts the bar at the position, kept within its range, and shows the line text.
    BOOL SetProgress(int position);

    // Where the hourglass comes from: a function that writes the animation to a file and
    // answers its path (empty when there is none); the dialog deletes the file once loaded.
    static void SetHourglassSource(std::function<std::string()> extract);

    std::string Text() const { return m_text; }
    int Position() const { return m_position; }
    int Maximum() const { return m_maximum; }
    const CGifPlayer* Player() const { return m_player.get(); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void accept() override {}  // Enter cannot close it
    void reject() override {}  // nor Esc nor the window manager's close

private:
    void InitDialog(bool withHourglass = true);
    int RunHiddenFirst();
    void OnProgressStep(const char* text, int steps);
    void OnCancel();
    void StartHourglass();
    void ShowText();

    std::string m_caption;
    std::string m_text;
    int m_maximum = kDefaultMaximum;
    int m_position = 0;
    std::chrono::milliseconds m_showDelay{0};
    bool m_initialised = false;
    QLabel* m_line = nullptr;
    QProgressBar* m_bar = nullptr;
    std::unique_ptr<CGifPlayer> m_player;
};

// A modeless "Processing!" window over the parent for a job run on the UI thread, with the
// bar's maximum and starting position; destroying the object closes the window. Null once the
// display is lost.
std::unique_ptr<QObject> CreateProcessingWindow(QWidget* parent, const std::string& caption,
                                                const std::string& text, int maximum, int position);
