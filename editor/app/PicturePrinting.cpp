// Printing a document's picture through Qt's print dialog.
#include "editor/app/PicturePrinting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "editor/app/EditorMessageBox.h"
#include "core/account/AccountProtectorFolder.h"
#include "core/files/DescriptorIo.h"
#include "core/files/MessageFormat.h"
#include "core/files/SystemReason.h"
#include "core/ui/InputHold.h"
#include "core/ui/ProtectorQuestion.h"
#include "core/ui/WorkerRun.h"
#include "core/ui/ZelMessageBox.h"
#include "editor/app/FolderPlaces.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"
#include "platform/ShownPaths.h"

namespace imager {

QRect PrintedPlacement(QSize picture, QSizeF pictureDpi, const QRect& page, QSizeF deviceDpi) {
    if (picture.isEmpty() || page.isEmpty())
        return {};
    // A picture that names no resolution is taken at the screen's usual 96 dpi.
    const double dpiX = pictureDpi.width() > 0 ? pictureDpi.width() : 96.0;
    const double dpiY = pictureDpi.height() > 0 ? pictureDpi.height() : 96.0;
    double width = picture.width() * deviceDpi.width() / dpiX;
    double height = picture.height() * deviceDpi.height() / dpiY;
    const double shrink = std::min({1.0, page.width() / width, page.height() / height});
    width = std::max(1.0, width * shrink);
    height = std::max(1.0, height * shrink);
    const int w = std::min(page.width(), int(width + 0.5));
    const int h = std::min(page.height(), int(height + 0.5));
    return QRect(page.x() + (page.width() - w) / 2, page.y() + (page.height() - h) / 2, w, h);
}

namespace {

namespace fs = std::filesystem;

bool IsWritableFolder(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

// Qt's own dialog proposes the current folder for Print to File, which is the program folder
// when ZELapp started the editor. Where no printer is there the printer already carries the
// proposal; with printers the dialog's file field takes it, so the printer chosen first stays.
void ProposePrintFile(QPrintDialog& dialog, const QString& path) {
    if (auto* name = dialog.findChild<QLineEdit*>("filename"))
        name->setText(path);
}

}  // namespace

std::string PrintToFileProposal(const std::string& picturePath, const std::string& programFolder,
                                const std::string& picturesFolder, const std::string& protectorFolder) {
    const std::string name = (picturePath.empty() ? ImagerString(IDS_PRINT_FILE_NAME) : fs::path(picturePath).stem().string()) + ".pdf";
    const std::string beside = fs::path(picturePath).parent_path().string();
    if (!picturePath.empty() && IsWritableFolder(beside) && !IsWithinFolder(beside, programFolder) &&
        !IsWithinFolder(beside, protectorFolder))
        return (fs::path(beside) / name).string();
    const std::string folder = IsWritableFolder(picturesFolder) ? picturesFolder : QDir::homePath().toStdString();
    return (fs::path(folder) / name).string();
}

namespace {

// The file a name in the print dialog's field stands for, as stored: the proposal's bytes when
// the user kept a name shown with a stand-in; a relative name is taken in the home folder, as
// the dialog takes it.
std::string PrintTargetOf(const QString& shown, const std::string& proposal) {
    const QString absolute = QDir::isRelativePath(shown) ? QDir::homePath() + "/" + shown : shown;
    return platform::PathOfShownText(absolute, proposal);
}

// Whether the printout may go to `file`: a folder of that name, or a folder that cannot be
// written, is told; an existing file is replaced only when the user says so.
bool MayPrintInto(QWidget* parent, const std::string& file) {
    struct stat status {};
    const bool exists = ::lstat(file.c_str(), &status) == 0;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    int refusal = exists && S_ISDIR(status.st_mode) ? EISDIR : 0;
    if (refusal == 0 && ::access(folder.empty() ? "/" : folder.c_str(), W_OK | X_OK) != 0)
        refusal = errno;
    if (refusal != 0) {
        zel::ZelMessageBox(parent, FillPlaceholders(ImagerString(IDS_NOT_SAVED), {file, SystemReasonText(refusal)}),
                           ImagerString(IDS_PRINT_CAPTION), MB_OK | MB_ICONWARNING);
        return false;
    }
    return !exists || zel::ZelMessageBox(parent, FillPlaceholders(ImagerString(IDS_REPLACE_QUESTION), {file}),
                                         ImagerString(IDS_PRINT_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Qt's dialog checks the file its field names before it closes: it asks about replacing that
// file, and opens and removes it to see that it can be written. For a name shown with a stand-in
// that is another file than the one printed: the printout went over its own earlier self without
// a question, and a file of the shown name was asked about, made and removed. The Print button
// therefore checks the file that will be written itself, then lets Qt's checks of everything
// else run with the field out of their way.
void CheckPrintTargetOnPrint(QPrintDialog& dialog, const std::string& proposal, const std::string& protector) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, proposal, protector] {
        auto* name = dialog.findChild<QLineEdit*>("filename");
        const bool toFile = name && name->isEnabled();
        if (toFile) {
            const std::string file = PrintTargetOf(name->text(), proposal);
            // A place in the Photo Protector is refused once the dialog has closed.
            if (!IsWithinFolder(file, protector) && !MayPrintInto(&dialog, file))
                return;
            name->setEnabled(false);
        }
        const bool checked = QMetaObject::invokeMethod(&dialog, "_q_checkFields");
        if (toFile)
            name->setEnabled(true);
        if (!checked)
            dialog.accept();
    });
}

// Runs the print dialog until the user cancels or chooses where to print: nothing when cancelled,
// an empty path for a printer, else the file's path as stored (the proposal's bytes when the user
// kept a name shown with a stand-in). A file is never placed in the Photo Protector, whose walk
// leaves anything but photos plain.
std::optional<std::string> ChoosePrintTarget(QWidget* parent, QPrinter& printer, const std::string& proposal,
                                             const std::string& protector) {
    const QString shown = QString::fromStdString(proposal);
    for (;;) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            printer.setOutputFileName(shown);
        QPrintDialog dialog(&printer, parent);
        ProposePrintFile(dialog, shown);
        CheckPrintTargetOnPrint(dialog, proposal, protector);
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
            return std::string();  // to a printer
        const std::string file = PrintTargetOf(printer.outputFileName(), proposal);
        if (IsWithinFolder(file, protector)) {
            zel::ZelMessageBox(parent, FillPlaceholders(ImagerString(IDS_PRINT_IN_PROTECTOR), {file}),
                               ImagerString(IDS_PRINT_CAPTION), MB_OK | MB_ICONWARNING);
            continue;
        }
        return file;
    }
}

// Whether the descriptor's file ends as a whole PDF does: a writer that met a full disk on the
// way may still have closed its document without a word.
bool EndsAsAWholePdf(int fd) {
    constexpr std::string_view kEnd = "%%EOF";
    char tail[16] = {};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < static_cast<off_t>(sizeof tail))
        return false;
    if (!ReadExactlyAt(fd, tail, sizeof tail, size - static_cast<off_t>(sizeof tail)))
        return false;
    return std::string_view(tail, sizeof tail).find(kEnd) != std::string_view::npos;
}

// The printout is written into a file without a name in the chosen folder, which takes the
// chosen name, its very bytes, only once the PDF is whole and on the disk: the printer's own file
// name could not carry a byte that is no character, a failed print leaves nothing behind, and an
// old file of that name stays whole until then.
// On failure `error` is the system's reason when it gave one, else 0.
bool PrintIntoFile(QPrinter& printer, const std::string& file, const std::function<bool(QPrinter&)>& paint,
                   int& error) {
    platform::ReplacementFile out(file, {.hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = true});
    error = 0;
    if (!out.Create()) {
        error = out.Error();
        return false;
    }
    printer.setOutputFileName(QString::fromStdString("/proc/self/fd/" + std::to_string(out.Descriptor())));
    errno = 0;
    if (!paint(printer) || !EndsAsAWholePdf(out.Descriptor())) {
        error = errno;
        return false;
    }
    if (out.Commit())
        return true;
    error = out.Error();
    return false;
}

// A large photo takes seconds to be drawn and compressed for the printer: that runs on a worker
// while the window goes on painting, its input held.
bool RunPrintJob(const std::function<bool()>& job) {
    CInputHold hold;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    RunOnWorker([&] { done = job(); });
    QGuiApplication::restoreOverrideCursor();
    return done;
}

}  // namespace

bool PrintDocument(QWidget* parent, const CQivImagerDoc& doc) {
    const std::unique_ptr<CRaster> picture = doc.PrintedPicture();
    if (!picture)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(QString::fromStdString(doc.GetTitle())).fileName());
    const std::string protector = AccountProtectorFolder();
    // A photo of the Photo Protector is printed only after the user heard, before choosing
    // anything, that the printout leaves it readable.
    if (IsWithinFolder(doc.Folder, protector) &&
        !zel::ConfirmPlainProtectorPhoto(parent, ImagerString(IDS_PRINT_FILE_OUTPUT)))
        return false;
    const std::string proposal =
        PrintToFileProposal(doc.GetPathName(), platform::ProgramFolder(), PicturesOrHome(), protector);
    const std::optional<std::string> file = ChoosePrintTarget(parent, printer, proposal, protector);
    if (!file)
        return false;

    const auto paint = [&picture](QPrinter& device) {
        const QImage bitmap = picture->MakeBitmap();
        QPainter painter;
        if (bitmap.isNull() || !painter.begin(&device))
            return false;
        const QRect page = device.pageLayout().paintRectPixels(device.resolution());
        const QRect target = PrintedPlacement(
            bitmap.size(), QSizeF(picture->HorizontalDpi(), picture->VerticalDpi()),
            QRect(QPoint(0, 0), page.size()), QSizeF(device.resolution(), device.resolution()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, bitmap);
        return painter.end();
    };
    if (file->empty()) {
        if (RunPrintJob([&] { return paint(printer); }))
            return true;
        ShowMessageBox(parent, QMessageBox::Warning, ImagerLabel(IDS_PRINT_CAPTION), ImagerLabel(IDS_PRINT_FAILED));
        return false;
    }
    int error = 0;
    if (RunPrintJob([&] { return PrintIntoFile(printer, *file, paint, error); }))
        return true;
    const std::string reason = error != 0 ? SystemReasonText(error) : ImagerString(IDS_NOT_WRITTEN);
    zel::ZelMessageBox(parent, FillPlaceholders(ImagerString(IDS_NOT_SAVED), {*file, reason}),
                       ImagerString(IDS_PRINT_CAPTION), MB_OK | MB_ICONWARNING);
    return false;
}

}  // namespace imager
