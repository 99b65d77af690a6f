/*
 * Turns the ExifSummary that CExifReader fills into label and value rows for three lists, and
 * shows them in the dialog. ReadExifSummary zeroes the record, opens and decodes the file, and
 * tells whether it held EXIF data. MakeExifLists then adds most rows only for non-zero or
 * non-empty fields, so a field that was not decoded stays zero and gives no row. DoModal runs
 * OnInitDialog before exec, so m_szPath must be set first; a photo that opens but has no EXIF data
 * gets a message box instead of the dialog.
 */
#include "organizer/ExifDlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/OrganizerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"
#include "platform/RegularFile.h"

namespace {

// snprintf cuts output longer than the 63 characters the buffer holds and always ends it with a
// terminator.
std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Number(long value) { return std::to_string(value); }

// The record's text fields have a fixed size and need not end in a terminator: strnlen stops at
// the field's size, so a full field gives all its bytes and nothing beyond.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Three process values take resource texts and the listed others take built-in texts. Any value
// not listed shows "Unknown", so the encoding row always has a value.
std::string EncodingName(int process) {
    switch (process) {
    case 0xC0: return LoadResString(57711);
    case 0xC1: return LoadResString(57712);
    case 0xC2: return LoadResString(57713);
    case 0xC3: return UiString(62135, "Lossless");
    case 0xC5: return UiString(62136, "Differential sequential");
    case 0xC6: return UiString(62137, "Differential progressive");
    case 0xC7: return UiString(62138, "Differential lossless");
    case 0xC9: return UiString(62139, "Extended sequential, arithmetic coding");
    case 0xCA: return UiString(62140, "Progressive, arithmetic coding");
    case 0xCB: return UiString(62141, "Lossless, arithmetic coding");
    case 0xCD: return UiString(62142, "Differential sequential, arithmetic coding");
    case 0xCE: return UiString(62143, "Differential progressive, arithmetic coding");
    case 0xCF: return UiString(62144, "Differential lossless, arithmetic coding");
    default: return UiString(62145, "Unknown");
    }
}

void AddRow(ExifRows& rows, uint32_t labelId, const std::string& value) {
    rows.emplace_back(LoadResString(labelId), value);
}

// One "Comment" row a line; a line feed at the very end starts no further row.
void AddCommentRows(ExifRows& rows, const std::string& comments) {
    // The first row is added before the loop, and each line's text is written into rows.back()
    // when its line feed is found. The last line is written after the loop. "a\n\nb" gives the
    // rows "a", "" and "b", while "a\nb\n" gives only "a" and "b".
    std::string line;
    AddRow(rows, 57714, "");
    for (size_t i = 0; i < comments.size(); ++i) {
        if (comments[i] != '\n') {
            line += comments[i];
        } else if (i + 1 < comments.size()) {
            rows.back().second = line;
            line.clear();
            AddRow(rows, 57714, "");
        }
    }
    rows.back().second = line;
}

// Two columns with no header and no tree indentation, with cell borders, so the list reads as a
// table of label and value.
QTreeWidget* MakeList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 200);
    list->setColumnWidth(1, 200);
    list->setStyleSheet("QTreeWidget::item { border: 1px solid #d0d0d0; }");
    return list;
}

// The list is cleared first, so filling it again replaces the rows instead of adding to them.
void Fill(QTreeWidget* list, const ExifRows& rows) {
    list->clear();
    for (const auto& [label, value] : rows)
        list->addTopLevelItem(new QTreeWidgetItem(
            {QString::fromStdString(label), QString::fromStdString(value)}));
}

}  // namespace

ExifLists MakeExifLists(const ExifSummary& s) {
    zel::RegisterOrganizerStrings();
    ExifLists lists;
    ExifRows& camera = lists.camera;
    const std::string make = Text(s.make, sizeof s.make);
    // The model row comes only with a make, even when the model field is empty.
    if (!make.empty()) {
        AddRow(camera, 57669, make);
        AddRow(camera, 57670, Text(s.model, sizeof s.model));
    }
    const std::string dateTime = Text(s.dateTime, sizeof s.dateTime);
    if (!dateTime.empty()) AddRow(camera, 57671, dateTime);
    // The resolution over its unit is cut to a whole number: 180 over 2.5 shows 72. A zero in
    // either value gives no row.
    if (s.resolutionUnit != 0 && s.xResolution != 0)
        AddRow(camera, 57675, Number(static_cast<long>(s.xResolution / s.resolutionUnit)));
    if (s.resolutionUnit != 0 && s.yResolution != 0)
        AddRow(camera, 57676, Number(static_cast<long>(s.yResolution / s.resolutionUnit)));

    ExifRows& image = lists.image;
    // Width and height always get a row, even when they are zero.
    AddRow(image, 57673, Number(s.width));
    AddRow(image, 57674, Number(s.height));
    if (s.orientation > 1) AddRow(image, 57677, Number(s.orientation));
    if (s.isColor == 0) image.emplace_back(UiString(62134, "Color/bw"), LoadResString(57678));
    if (s.focalLength != 0) AddRow(image, 57682, Printf("%4.1f", s.focalLength) + LoadResString(57684));
    // The quotient times 36 is rounded half up: focal length 7.0 with width 5.27 gives 47.82, plus
    // 0.5 is 48.32, and 48 is shown.
    if (s.focalLength != 0 && s.ccdWidth != 0)
        AddRow(image, 57683,
               Number(static_cast<long>(s.focalLength / s.ccdWidth * 36 + 0.5)) + LoadResString(57684));
    if (s.ccdWidth != 0) AddRow(image, 57685, Printf("%4.2f", s.ccdWidth) + LoadResString(57684));
    if (s.exposureTime != 0) AddRow(image, 57686, Printf("%6.3f s ", s.exposureTime));
    // The brightness is a value in APEX units, not a time.
    if (s.brightness != 0) AddRow(image, 57687, Printf("%6.3f", s.brightness));
    if (s.fNumber != 0) AddRow(image, 57688, Printf("f/%3.1f", s.fNumber));
    if (s.subjectDistance != 0)
        AddRow(image, 57690,
               s.subjectDistance >= 0 ? Printf("%4.2fm", s.subjectDistance) : LoadResString(57689));
    if (s.isoEquivalent != 0) AddRow(image, 57691, Printf("%2.0f", s.isoEquivalent));
    if (s.exposureBias != 0) AddRow(image, 57692, Printf("%4.2f", s.exposureBias));
    if (s.lightSource != 0) {
        const uint32_t names[] = {57697, 57694, 57695, 57696};
        // Values 1 to 3 pick names[1] to names[3]. Any other non-zero value, negative or above 3,
        // falls back to 57697, the same text as names[0], so the array is never read out of range.
        AddRow(image, 57693,
               LoadResString(s.lightSource >= 1 && s.lightSource <= 3 ? names[s.lightSource] : 57697));
    }
    // Only metering modes 2, 3 and 5 get a row, and any other value is left out.
    if (s.meteringMode == 2 || s.meteringMode == 3 || s.meteringMode == 5)
        AddRow(image, 57698,
               LoadResString(s.meteringMode == 2 ? 57699 : s.meteringMode == 3 ? 57700 : 57701));
    if (s.exposureProgram >= 2 && s.exposureProgram <= 4)
        AddRow(image, 57702, LoadResString(57703 + (s.exposureProgram - 2)));
    if (s.compressionLevel == 1 || s.compressionLevel == 2 || s.compressionLevel == 4)
        AddRow(image, 57706,
               LoadResString(s.compressionLevel == 1 ? 57707 : s.compressionLevel == 2 ? 57708 : 57709));

    ExifRows& misc = lists.miscellaneous;
    const std::string version = Text(s.version, sizeof s.version);
    if (!version.empty()) AddRow(misc, 57672, version);
    // The flash and encoding rows are always present; a zeroed record shows the text for no flash
    // and the "Unknown" encoding.
    AddRow(misc, 57681, LoadResString(s.flashUsed ? 57679 : 57680));
    AddRow(misc, 57710, EncodingName(s.process));
    const std::string comments = Text(s.comments, sizeof s.comments);
    if (!comments.empty()) AddCommentRows(misc, comments);
    return lists;
}

bool ReadExifSummary(const std::string& path, ExifSummary& summary, bool& opened) {
    // Zeroing the record first keeps fields the reader does not reach at zero, and MakeExifLists
    // skips those.
    std::memset(&summary, 0, sizeof summary);
    QFile file;
    opened = platform::OpenRegularFile(file, path);
    // A file that cannot be opened answers false with opened false, so the caller can tell it
    // apart from a file with no EXIF data.
    if (!opened) return false;
    CExifReader reader(&summary);
    reader.DecodeFile(file);
    summary.thumbnail = nullptr;  // points into the reader, which goes now
    return summary.isExif;
}

CExifDlg::CExifDlg(QWidget* parent) : QDialog(parent) {
    zel::RegisterOrganizerStrings();
    setWindowTitle(UiText(62130, "EXIF"));
    auto* layout = new QVBoxLayout(this);
    QFont heading("Arial");
    heading.setPixelSize(14);
    heading.setBold(true);
    // The lambda writes each new list into the member it is handed, and puts the bold heading
    // above it.
    const auto addList = [&](const QString& title, QTreeWidget*& list, int height) {
        auto* label = new QLabel(title, this);
        label->setFont(heading);
        layout->addWidget(label);
        list = MakeList(this);
        list->setMinimumHeight(height);
        layout->addWidget(list);
    };
    addList(UiText(62131, "Camera"), m_camera, 90);
    addList(UiText(62132, "Image"), m_image, 120);
    addList(UiText(62133, "Miscellaneous"), m_misc, 70);
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(440, 420);
}

bool CExifDlg::OnInitDialog() {
    ExifSummary summary;
    bool opened = false;
    const bool exif = ReadExifSummary(m_szPath, summary, opened);
    // A file that cannot be opened shows empty lists.
    if (!opened) return true;
    // Only a file that opened but held no EXIF data answers false, which makes DoModal show the
    // message.
    if (!exif) return false;
    const ExifLists lists = MakeExifLists(summary);
    Fill(m_camera, lists.camera);
    Fill(m_image, lists.image);
    Fill(m_misc, lists.miscellaneous);
    return true;
}

// When OnInitDialog fails, the message box is shown and Rejected returned without running the
// dialog.
int CExifDlg::DoModal() {
    if (!OnInitDialog()) {
        zel::ZelMessageBox(this, LoadResString(57668), LoadResString(57809),
                           MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        return QDialog::Rejected;
    }
    return exec();
}
