/*
 * Builds two dialogs. The search dialog turns its fields into a SearchJob, and the results dialog
 * lists the hits with a preview. FillJob lower-cases the texts and turns each checked date range
 * into seconds, from the start of the From day to the last second of the To day, leaving 0 when
 * the range is unchecked. The results dialog fills its report list from the hit paths, previews
 * the selected row's photo and description, and opens a double-clicked row with the desktop.
 * Search Again ends it with accept and Close with reject.
 */
#include "organizer/SearchDlg.h"

#include "albumview/FileReportList.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PhotoPreview.h"
#include "organizer/PhotoSearch.h"
#include "platform/DesktopOpen.h"

namespace zel {
namespace {

QDateTimeEdit* MakePicker(QWidget* parent, const QDateTime& start) {
    auto* picker = new QDateTimeEdit(start, parent);
    // Pickers start hidden; checking their range's box shows them together with their labels.
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("yyyy-MM-dd");
    picker->hide();
    return picker;
}

// The last second of the day a "To:" picker shows: it shows a day, and a photo changed late
// on that day is within it (the picker itself holds the day's midnight).
int64_t EndOfPickedDay(const QDateTimeEdit* picker) {
    // Midnight of the next day minus one second: a To day of the 5th ends at 23:59:59 local time
    // on the 5th.
    return QDateTime(picker->date().addDays(1), QTime(0, 0)).toSecsSinceEpoch() - 1;
}

// Lower-cased here so that the job's texts are all lower case.
std::string Lower(const QLineEdit* field) { return field->text().toLower().toStdString(); }

}  // namespace

CSearchDlg::CSearchDlg(QWidget* parent) : QDialog(parent) {
    RegisterOrganizerStrings();
    setWindowTitle(UiText(62100, "Search"));
    auto* grid = new QGridLayout(this);
    // Each text field spans columns 1 to 4, so it lines up with the two date pickers of the rows
    // below.
    const auto addField = [&](int row, const QString& label, QLineEdit*& field, const char* name) {
        grid->addWidget(new QLabel(label, this), row, 0);
        field = new QLineEdit(this);
        field->setObjectName(name);
        grid->addWidget(field, row, 1, 1, 4);
    };
    addField(0, UiText(62101, "Filename:"), m_fileName, "filename");
    addField(1, UiText(62102, "Description:"), m_description, "description");
    addField(2, UiText(62103, "Keyword:"), m_keyword, "keyword");

    const QDateTime now = QDateTime::currentDateTime();
    const auto addRange = [&](int row, const QString& label, QCheckBox*& check, QDateTimeEdit*& from,
                              QDateTimeEdit*& to) {
        check = new QCheckBox(label, this);
        grid->addWidget(check, row, 0);
        auto* fromLabel = new QLabel(UiText(62104, "From:"), this);
        auto* toLabel = new QLabel(UiText(62105, "To:"), this);
        // A range starts as the year up to now: From a year back, To today.
        from = MakePicker(this, now.addDays(-365));
        to = MakePicker(this, now);
        fromLabel->hide();
        toLabel->hide();
        grid->addWidget(fromLabel, row, 1);
        grid->addWidget(from, row, 2);
        grid->addWidget(toLabel, row, 3);
        grid->addWidget(to, row, 4);
        // The four widget pointers are captured by copy, because the references handed to addRange
        // are no longer in use when the box is toggled.
        connect(check, &QCheckBox::toggled, this, [=](bool on) {
            for (QWidget* widget : {static_cast<QWidget*>(fromLabel), static_cast<QWidget*>(toLabel),
                                    static_cast<QWidget*>(from), static_cast<QWidget*>(to)})
                widget->setVisible(on);
        });
    };
    addRange(3, UiText(62106, "Modified Date:"), m_modifiedCheck, m_modifiedFrom, m_modifiedTo);
    addRange(4, UiText(62107, "Created Date:"), m_createdCheck, m_createdFrom, m_createdTo);

    auto* search = new QPushButton(UiText(62108, "&Search"), this);
    search->setDefault(true);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    // Search accepts and Cancel rejects; being the default button, Search also takes Enter.
    connect(search, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(search);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 5);
    setMinimumWidth(480);
}

void CSearchDlg::FillJob(SearchJob& job) const {
    job.fileName = Lower(m_fileName);
    job.description = Lower(m_description);
    job.keyword = Lower(m_keyword);
    job.modifiedCheck = m_modifiedCheck->isChecked() ? 1 : 0;
    job.createdCheck = m_createdCheck->isChecked() ? 1 : 0;
    // All four are reset first, so an unchecked range leaves 0 rather than a former job's values.
    job.modifiedFrom = job.modifiedTo = job.createdFrom = job.createdTo = 0;
    if (job.modifiedCheck) {
        // The From picker also holds the time of day it was made with, so its value is cut back to
        // local midnight.
        job.modifiedFrom = StartOfLocalDay(m_modifiedFrom->dateTime().toSecsSinceEpoch());
        job.modifiedTo = EndOfPickedDay(m_modifiedTo);
    }
    if (job.createdCheck) {
        job.createdFrom = StartOfLocalDay(m_createdFrom->dateTime().toSecsSinceEpoch());
        job.createdTo = EndOfPickedDay(m_createdTo);
    }
}

CSearchResultsDlg::CSearchResultsDlg(std::vector<std::string> results, std::string albumRoot,
                                     QWidget* parent)
    : QDialog(parent), m_results(std::move(results)), m_root(std::move(albumRoot)) {
    RegisterOrganizerStrings();
    setWindowTitle(UiText(62100, "Search"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(UiText(62109, "Search Results:"), this), 0, 0);
    auto* list = new CFileReportList(this);
    // The dialog keeps the list through m_list; the CFileReportList type is needed only to fill
    // it.
    m_list = list;
    m_list->setMinimumSize(420, 280);
    grid->addWidget(m_list, 1, 0, 4, 1);
    grid->addWidget(new QLabel(UiText(62110, "Image Preview:"), this), 0, 1);
    m_preview = new CPhotoPreview(this, QSize(160, 120));
    grid->addWidget(m_preview, 1, 1);
    grid->addWidget(new QLabel(UiText(62102, "Description:"), this), 2, 1);
    m_descriptionBox = new QPlainTextEdit(this);
    m_descriptionBox->setReadOnly(true);
    m_descriptionBox->setMaximumWidth(200);
    grid->addWidget(m_descriptionBox, 3, 1);
    auto* again = new QPushButton(UiText(62111, "&Search Again"), this);
    auto* close = new QPushButton(UiText(62112, "&Close"), this);
    connect(again, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(close);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // The "Path" column is the hit's folder inside the Folder-Album.
    FillPhotoReportList(*list, m_results, true, m_root);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSearchResultsDlg::ShowSelected);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(m_list->indexOfTopLevelItem(item)); });
    // The selection signal is connected above, so selecting the first hit fills the preview at
    // once.
    if (!m_results.empty()) m_list->setCurrentItem(m_list->topLevelItem(0));
}

void CSearchResultsDlg::ShowSelected() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    // Rows map to m_results by index, so a row outside it is ignored.
    if (row < 0 || row >= static_cast<int>(m_results.size())) return;
    const std::string& path = m_results[static_cast<size_t>(row)];
    // Only files are previewed; a gone path or a folder leaves the former preview in place.
    if (FileAttrKind(path) != 0) return;
    m_preview->SetPhoto(path);
    // The text of resource 57661 is shown unless a non-empty description is read.
    std::string description = LoadResString(57661);
    std::string stored;
    if (ReadPhotoDescription(path, stored) && !stored.empty()) description = stored;
    // CRLF line ends become LF for the text box.
    m_descriptionBox->setPlainText(QString::fromStdString(description).replace("\r\n", "\n"));
}

void CSearchResultsDlg::OpenRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_results.size())) return;
    // Only a row within the results is opened.
    platform::OpenWithDesktop(m_results[static_cast<size_t>(row)]);
}

}  // namespace zel
