#pragma once
// The search's two dialogs: the criteria ("Search": file name, description, keyword, and the
// modified and created date ranges, each shown only while its box is ticked) and the results
// (the hits with their folder inside the Folder-Album, a preview and the description).

#include <QDialog>
#include <string>
#include <vector>

#include "organizer/SearchJob.h"

class CPhotoPreview;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace zel {

class CSearchDlg : public QDialog {
public:
    explicit CSearchDlg(QWidget* parent = nullptr);

    // Puts the criteria into the job: texts in lower case, each ticked range from local
    // midnight of its first day to the moment picked as its end.
    void FillJob(SearchJob& job) const;

    QLineEdit* FileNameField() const { return m_fileName; }
    QLineEdit* DescriptionField() const { return m_description; }
    QLineEdit* KeywordField() const { return m_keyword; }
    QCheckBox* ModifiedCheck() const { return m_modifiedCheck; }
    QCheckBox* CreatedCheck() const { return m_createdCheck; }
    QDateTimeEdit* ModifiedFrom() const { return m_modifiedFrom; }
    QDateTimeEdit* ModifiedTo() const { return m_modifiedTo; }
    QDateTimeEdit* CreatedFrom() const { return m_createdFrom; }
    QDateTimeEdit* CreatedTo() const { return m_createdTo; }

private:
    QLineEdit* m_fileName;
    QLineEdit* m_description;
    QLineEdit* m_keyword;
    QCheckBox* m_modifiedCheck;
    QCheckBox* m_createdCheck;
    QDateTimeEdit* m_modifiedFrom;
    QDateTimeEdit* m_modifiedTo;
    QDateTimeEdit* m_createdFrom;
    QDateTimeEdit* m_createdTo;
};

class CSearchResultsDlg : public QDialog {
public:
    // Accepted ("Search Again") starts a new search; Rejected ("Close") ends it.
    CSearchResultsDlg(std::vector<std::string> results, std::string albumRoot,
                      QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    QPlainTextEdit* DescriptionBox() const { return m_descriptionBox; }
    // Opens the hit of the row with the desktop's program for it.
    void OpenRow(int row) const;

private:
    void ShowSelected();

    std::vector<std::string> m_results;
    std::string m_root;
    QTreeWidget* m_list;
    QPlainTextEdit* m_descriptionBox;
    CPhotoPreview* m_preview;
};

}  // namespace zel
