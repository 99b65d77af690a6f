#pragma once
// The reminder that a newer Mnemora is available: "&Update Now!" opens the update page and
// closes with OK, "Cancel" (or Escape) closes with Cancel. The caller stores the answer.

#include <QDialog>
#include <functional>

namespace zel {

class CUpdateReminderDlg : public QDialog {
public:
    static constexpr int IDC_UPDATE_NOW = 1, IDC_CANCEL = 2;

    // `openUpdatePage` empty: the running program's CZELApp::OpenUpdatePage.
    explicit CUpdateReminderDlg(QWidget* parent = nullptr,
                                std::function<void()> openUpdatePage = {});

    void OnUpdateNow();

private:
    std::function<void()> m_openUpdatePage;
};

}  // namespace zel
