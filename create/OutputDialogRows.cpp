/*
 * Builds the rows and choosers that the output dialogs share. Each builder returns a new
 * horizontal layout that the caller adds to its own layout, with every button parented to the
 * dialog. Each click handler is connected with the dialog as its context object, so Qt drops the
 * connection when the dialog is destroyed. Browse goes through BrowseStartPlace into the save
 * chooser, and every OK handler is meant to pass through AcceptDestination before anything is
 * written.
 */
#include "create/OutputDialogRows.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/files/FileUtils.h"
#include "core/ui/ZelMessageBox.h"
#include "create/OutputDestination.h"
#include "create/ZipArchiveWriter.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "core/ui/UiText.h"

// `edit` is an out-parameter so the dialog keeps the edit and can read the typed path when OK is
// pressed; the stretch factor 1 gives the edit all the spare width.
QHBoxLayout* MakeDestinationRow(QDialog* dialog, const char* editId, QLineEdit*& edit,
                                std::function<void()> onBrowse) {
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(dialog);
    edit->setObjectName(editId);
    edit->setMinimumWidth(360);
    row->addWidget(edit, 1);
    auto* browse = new QPushButton(UiText(62240, "&Browse..."), dialog);
    browse->setObjectName("1010");
    QObject::connect(browse, &QPushButton::clicked, dialog, std::move(onBrowse));
    row->addWidget(browse);
    return row;
}

QHBoxLayout* MakeOkCancelRow(QDialog* dialog, const char* okId, const char* cancelId,
                             std::function<void()> onOk) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(ButtonText(IDOK), dialog);
    ok->setObjectName(okId);
    // Being the default button, OK also runs `onOk` when Enter is pressed in the edit.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), dialog);
    cancel->setObjectName(cancelId);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QHBoxLayout* MakeOkRow(QDialog* dialog, const char* okId) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(ButtonText(IDOK), dialog);
    ok->setObjectName(okId);
    ok->setDefault(true);
    // Unlike MakeOkCancelRow there is no handler to consult, so OK closes the dialog as accepted
    // at once.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(ok);
    return row;
}

void AddLeftButton(QDialog* dialog, QHBoxLayout* row, const QString& text, const char* id,
                   std::function<void()> onClick) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(id);
    QObject::connect(button, &QPushButton::clicked, dialog, std::move(onClick));
    // Index 0 puts the button before the stretch, at the left end; each further call puts its
    // button left of the earlier ones.
    row->insertWidget(0, button);
}

QString BrowseStartPlace(const QString& suggested) {
    // The chooser starts in the working folder when the suggestion's folder does not exist (a
    // new account has no Desktop folder yet): the nearest folder of it that exists is closer.
    const QFileInfo file(suggested);
    // Example: "/home/u/Desktop/Album.exe" with no Desktop folder gives "/home/u/Desktop", then
    // the loop climbs to "/home/u" and the result is "/home/u/Album.exe"; the climb stops at the
    // root.
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).path();
    return QDir(folder).filePath(file.fileName());
}

void BrowseDestinationFile(QWidget* owner, QLineEdit* edit, const QString& title, const QString& filter) {
    const QString chosen = QFileDialog::getSaveFileName(owner, title, BrowseStartPlace(edit->text()), filter);
    // A cancelled chooser returns an empty string, so the edit keeps what it had.
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

QString FileFilter(const QString& description, const char* patterns) {
    // Example: "Album" and "*.exe" give "Album (*.exe)".
    return description + " (" + patterns + ")";
}

QString AllFilesFilter() {
    return FileFilter(UiText(62273, "All Files"), "*");
}

QString SelectDestinationTitle() {
    return UiText(62272, "Select Destination");
}

bool AcceptDestination(QWidget* owner, const std::string& path, bool folder) {
    // The question is asked only when FileAttrKind gives 1 for a folder destination or 0 for a
    // file destination; any other answer goes on without asking, and any reply but Yes returns
    // false.
    if (FileAttrKind(path) == (folder ? 1 : 0) &&
        zel::ZelMessageBox(owner, ZipReplaceQuestion(path), ZipReplaceCaption(),
                           MB_YESNO | MB_ICONWARNING | MB_TOPMOST) != IDYES)
        return false;
    MakeDestinationFolder(path);  // when it cannot be made, the writer reports the failure
    return true;
}
