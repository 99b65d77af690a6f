#pragma once
// The confirmation before the Photo Protector folder is deciphered for good: question icon, two
// texts, the same radios; its action button is always enabled but ends the dialog with OK only
// while "&Yes, I do." is chosen, otherwise as Cancel.

#include "uninstall/UninstallConfirmDlg.h"

namespace uninst {

class CSecureDeleteConfirmDlg : public CUninstallConfirmDlg {
public:
    static constexpr int IDD = 219;

    explicit CSecureDeleteConfirmDlg(const ConfirmTexts& texts, QWidget* parent = nullptr);

protected:
    void OnChoice() override {}
    void OnAction() override;
};

}  // namespace uninst
