#pragma once
// "Create: Autorun Photo Album CD": the folder that will hold what the CD needs (the album
// program and the files that start it), and optionally a password and description. The folder
// proposed is "CD_Folder" on the desktop, numbered while taken; OK asks before an existing
// folder is written into.

#include <QDialog>
#include <string>

#include "create/AlbumHeaderPanel.h"

class QLineEdit;

class CAutorunCdDlg : public QDialog {
public:
    CAutorunCdDlg(QWidget* owner, const AlbumHeader& album);

    std::string Destination() const;
    void SetDestination(const std::string& folder);
    const std::string& Password() const { return m_password; }
    const std::string& Description() const { return m_description; }

    // "CD_Folder" on the desktop, or "CD_Folder 2", ... while a folder of that name is there.
    static std::string DefaultDestination();

    // "&Add Password && Description": a confirmed dialog replaces the password and description.
    void OnAddPassword();
    // Ends the dialog with OK unless the destination is empty or the user keeps an existing one.
    void OnOK();

private:
    void OnBrowse();

    QLineEdit* m_destination = nullptr;
    std::string m_password;
    std::string m_description;
};
