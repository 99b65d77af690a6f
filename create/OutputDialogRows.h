#pragma once
// The rows the output dialogs share: where the output goes (an edit with "&Browse..." beside
// it) and "&OK" / "&Cancel" at the right; with them the save-file chooser behind Browse and the
// question before an existing destination is replaced. One place, so every output dialog looks
// and answers alike.

#include <QHBoxLayout>
#include <QLineEdit>
#include <functional>
#include <string>

class QDialog;
class QWidget;

// "<edit> &Browse...": the edit (named `editId`) goes to `edit`; Browse runs `onBrowse`.
QHBoxLayout* MakeDestinationRow(QDialog* dialog, const char* editId, QLineEdit*& edit,
                                std::function<void()> onBrowse);

// "&OK" (named `okId`) and "&Cancel" (named `cancelId`) at the right; OK runs `onOk`, which
// accepts the dialog when it agrees, and Cancel rejects it. A dialog may put buttons of its own
// at the left with insertWidget(0, ...).
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, const char* okId, const char* cancelId,
                             std::function<void()> onOk);

// "&OK" (named `okId`) alone at the right; it accepts the dialog.
QHBoxLayout* MakeOkRow(QDialog* dialog, const char* okId);

// A button of the dialog's own at the left end of such a row.
void AddLeftButton(QDialog* dialog, QHBoxLayout* row, const QString& text, const char* id,
                   std::function<void()> onClick);

// Where a file chooser for `suggested` starts: the suggestion itself, its folder being the
// nearest of its folders that exists.
QString BrowseStartPlace(const QString& suggested);
// Browse for a destination file: the save-file chooser starts at the edit's path (as above) and,
// when the user chose a file, puts it into the edit.
void BrowseDestinationFile(QWidget* owner, QLineEdit* edit, const QString& title, const QString& filter);

// A file chooser's filter, "<description> (<patterns>)": the description is a text of the string
// table, the patterns stay as the code gives them, so a translation cannot break them.
QString FileFilter(const QString& description, const char* patterns);
// "All Files (*)" in the user's language.
QString AllFilesFilter();

// "Select Destination", the title of the folder choosers of the outputs.
QString SelectDestinationTitle();

// Every output dialog's OK goes through here before anything is written. True when the
// destination may be written: nothing of that kind (a file, or a folder when `folder`) is there,
// or the user answered Yes to "... already exists. Do you want to replace it?". The missing folders
// above it are made then: the proposed place is the desktop folder, which a new account need not
// have.
bool AcceptDestination(QWidget* owner, const std::string& path, bool folder);
