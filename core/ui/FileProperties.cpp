/*
 * Gathers what a properties dialog shows for one or several paths and shows it. ReadFileProperties
 * reads one path with lstat, a MIME lookup, the file times and, for a folder, a recursive count.
 * ReadFilesProperties merges several readings into a summary. FormatSizeText and FormatDateText
 * turn sizes and times into the loaded language's text, and CFilePropertiesDlg lays the values out
 * as read-only rows. CShellItemMenu::ShowProperties ties these together for its paths.
 */
#include "core/ui/FileProperties.h"

#include "core/files/LanguageLocale.h"
#include "core/files/MessageFormat.h"
#include "core/files/TextHelpers.h"
#include "core/ui/UiText.h"
#include "platform/FileTimes.h"
#include "platform/Messages.h"
#include "platform/RegularFile.h"

#include <sys/stat.h>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// The parent folder's .hidden file lists one name per line, matched exactly. When the file is
// missing, no line is read and the answer is false.
bool ListedInHiddenFile(const fs::path& path) {
    std::ifstream list(path.parent_path() / ".hidden");
    std::string line;
    const std::string name = path.filename().string();
    while (std::getline(list, line))
        if (line == name)
            return true;
    return false;
}

// The type by the name and, for a regular file, its first bytes, read through the path's own bytes.
std::string TypeText(const std::string& path, bool isFolder) {
    // A folder's type is a fixed text with no MIME lookup.
    if (isFolder)
        return UiString(61933, "Folder");
    const std::string name = fs::path(path).filename().string();
    const QMimeDatabase types;
    QFile content;
    // The content is examined only when the path opens as a regular file. Otherwise the type comes
    // from the name's extension alone.
    const QMimeType type = platform::OpenRegularFile(content, path)
                               ? types.mimeTypeForFileNameAndData(QString::fromStdString(name), &content)
                               : types.mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
    const std::string comment = type.comment().toStdString();
    const size_t dot = name.rfind('.');
    // For example, "notes.txt" gives the type's description followed by " (.txt)", while
    // "Makefile" and "name." give the description alone.
    if (dot == std::string::npos || dot + 1 == name.size())
        return comment;
    return comment + " (." + name.substr(dot + 1) + ")";
}

// Entries are classified by symlink_status, so links are counted as files and are never followed
// into other folders. Only regular files add to the size. The walk stops at its first error, while
// unreadable folders are skipped.
void CountFolder(const fs::path& folder, FileProperties& properties) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const auto status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            ++properties.folders;
        } else {
            ++properties.files;
            if (fs::is_regular_file(status))
                properties.size += int64_t(it->file_size(ec));
        }
    }
}

}  // namespace

FileProperties ReadFileProperties(const std::string& path) {
    FileProperties properties;
    const fs::path item(path);
    properties.name = item.filename().string();
    properties.folder = item.parent_path().string();
    struct stat st {};
    // A path lstat cannot read keeps exists false, with only its name and folder filled in.
    if (lstat(path.c_str(), &st) != 0)
        return properties;
    properties.exists = true;
    // lstat describes a link itself, so a link to a folder is not treated as a folder.
    properties.isFolder = S_ISDIR(st.st_mode);
    properties.type = TypeText(path, properties.isFolder);
    if (properties.isFolder)
        CountFolder(item, properties);
    else
        properties.size = int64_t(st.st_size);
    if (const std::optional<platform::FileTimes> times = platform::ReadFileTimes(path)) {
        properties.created = times->created;
        properties.modified = times->modified;
        properties.accessed = times->accessed;
    }
    // Read-only reflects only the owner's write bit.
    properties.readOnly = (st.st_mode & S_IWUSR) == 0;
    properties.hidden =
        (!properties.name.empty() && properties.name[0] == '.') || ListedInHiddenFile(item);
    return properties;
}

FileProperties ReadFilesProperties(const std::vector<std::string>& paths) {
    std::vector<FileProperties> items;
    for (const auto& path : paths) {
        FileProperties one = ReadFileProperties(path);
        if (one.exists)
            items.push_back(one);
    }
    // Paths that do not exist are dropped. With none left, the default value is returned, with
    // exists false; with one left, that item is returned unchanged.
    if (items.size() <= 1)
        return items.empty() ? FileProperties{} : items.front();
    FileProperties summary;
    summary.exists = true;
    summary.itemCount = int(items.size());
    summary.name = FillPlaceholders(UiString(61934, "%s items"), {std::to_string(items.size())});
    summary.folder = items.front().folder;
    summary.type = items.front().type;
    // Both flags start true and are ANDed over the items, so each stays true only if every item
    // has it.
    summary.readOnly = summary.hidden = true;
    for (const auto& item : items) {
        if (item.type != items.front().type)
            summary.type = UiString(61935, "Multiple types");
        summary.size += item.size;
        // A folder counts itself and its contents, a file counts as one. For example, a file plus
        // a folder holding 3 files and 1 subfolder gives 4 files and 2 folders.
        summary.files += item.isFolder ? item.files : 1;
        summary.folders += item.isFolder ? item.folders + 1 : 0;
        summary.readOnly = summary.readOnly && item.readOnly;
        summary.hidden = summary.hidden && item.hidden;
    }
    return summary;
}

std::string FormatSizeText(int64_t bytes) {
    const std::string exact = FillPlaceholders(UiString(61936, "%s bytes"), {FormatThousands(bytes)});
    // Sizes under 1024 bytes show only the exact count.
    if (bytes < 1024)
        return exact;
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // The value is divided by 1024 at most three more times, so TB is the largest unit.
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // For example, 1,572,864 bytes gives 1.5 in MB. Since that is under 10 it is shown with two
    // decimals, as "1.50", followed by the exact byte text.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    // The unit's name and the order around it are the language's.
    const std::string forms[] = {UiString(61956, "%s KB (%s)"), UiString(61957, "%s MB (%s)"),
                                 UiString(61958, "%s GB (%s)"), UiString(61959, "%s TB (%s)")};
    return FillPlaceholders(forms[unit], {LanguageLocale().toString(value, 'f', decimals).toStdString(), exact});
}

std::string FormatDateText(const QDateTime& time) {
    // An invalid time, such as one the platform could not read, shows as unknown.
    if (!time.isValid())
        return UiString(61937, "Unknown");
    // The form is a text of the table, the names of days and months the loaded language's.
    return LanguageLocale().toString(time, UiText(61955, "dddd, MMMM d, yyyy, h:mm:ss AP")).toStdString();
}

CFilePropertiesDlg::CFilePropertiesDlg(const FileProperties& p, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(FillPlaceholders(UiString(61921, "%s Properties"), {p.name})));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto row = [&](const QString& label, const std::string& value, const char* name) {
        auto* text = new QLabel(QString::fromStdString(value));
        text->setObjectName(name);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, text);
    };
    const auto line = [&] {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        form->addRow(rule);
    };
    row(UiText(61922, "Name:"), p.name, "name");
    line();
    row(UiText(61923, "Type:"), p.type, "type");
    row(UiText(61924, "Location:"), p.folder, "folder");
    row(UiText(61925, "Size:"), FormatSizeText(p.size), "size");
    // "Contains" appears only for a folder or for a summary of several items.
    if (p.isFolder || p.itemCount > 1)
        row(UiText(61926, "Contains:"),
            FillPlaceholders(UiString(61927, "%s Files, %s Folders"),
                             {std::to_string(p.files), std::to_string(p.folders)}),
            "contains");
    // Dates appear only when itemCount is 1, never for a summary of several items.
    if (p.itemCount == 1) {
        line();
        row(UiText(61928, "Created:"), FormatDateText(p.created), "created");
        row(UiText(61929, "Modified:"), FormatDateText(p.modified), "modified");
        row(UiText(61930, "Accessed:"), FormatDateText(p.accessed), "accessed");
    }
    line();
    auto* attributes = new QHBoxLayout;
    for (const auto& [label, on, name] :
         {std::tuple{UiText(61931, "&Read-only"), p.readOnly, "readOnly"},
          std::tuple{UiText(61932, "H&idden"), p.hidden, "hidden"}}) {
        auto* box = new QCheckBox(label);
        box->setObjectName(name);
        box->setChecked(on);
        box->setEnabled(false);  // shown, not changed here
        attributes->addWidget(box);
    }
    attributes->addStretch();
    form->addRow(UiText(61920, "Attributes:"), attributes);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(ButtonText(IDOK));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Returns null, and shows nothing, when none of the paths exists. Otherwise the dialog is shown
// without a modal loop and deletes itself when closed, so the caller must not keep the pointer
// past that.
QDialog* CShellItemMenu::ShowProperties(QWidget* owner) {
    const FileProperties properties = ReadFilesProperties(m_paths);
    if (!properties.exists)
        return nullptr;
    auto* dialog = new CFilePropertiesDlg(properties, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}
