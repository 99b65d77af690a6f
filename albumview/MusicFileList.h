#pragma once
// CMusicFileList: the Background Music folder and its sub-folders as a browsable list, tied to
// a drop-down that offers the music files of the folder shown. A double-click on a sub-folder
// opens it, on ".." goes back up; choosing a file's row chooses it in the drop-down too.

#include "albumview/FolderBrowseList.h"

class QComboBox;

class CMusicFileList : public CFolderBrowseList {
public:
    explicit CMusicFileList(QWidget* parent = nullptr);

    // Sets the list up and shows the Background Music folder.
    void Init(QComboBox* combo, const std::string& musicFolder, FileListSource source);

    // Chooses the drop-down entry of exactly that name (never one that merely begins so).
    bool SelectMusic(const std::string& name);
    // The full path of the drop-down's music; empty for "None".
    std::string ChosenMusic() const;

private:
    std::vector<Column> Columns() const override;
    // The folder's music names fill the drop-down after "None", which is chosen.
    void FillItems(const std::string& folder) override;
    void OnCurrentRowChanged();

    QComboBox* m_combo = nullptr;
};
