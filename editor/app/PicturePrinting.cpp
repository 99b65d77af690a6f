// Printing a document's picture through Qt's print dialog.
#include "editor/app/PicturePrinting.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <filesystem>

#include "editor/app/EditorMessageBox.h"
#include "core/account/AccountProtectorFolder.h"
#include "core/files/MessageFormat.h"
#include "core/ui/ProtectorQuestion.h"
#include "core/ui/ZelMessageBox.h"
#include "editor/app/FolderPlaces.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"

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
    const std::string name = (picturePath.empty() ? std::string("print") : fs::path(picturePath).stem().string()) + ".pdf";
    const std::string beside = fs::path(picturePath).parent_path().string();
    if (!picturePath.empty() && IsWritableFolder(beside) && !IsWithinFolder(beside, programFolder) &&
        !IsWithinFolder(beside, protectorFolder))
        return (fs::path(beside) / name).string();
    const std::string folder = IsWritableFolder(picturesFolder) ? picturesFolder : QDir::homePath().toStdString();
    return (fs::path(folder) / name).string();
}

namespace {

// Runs the print dialog until the user cancels or chooses where to print. A file is never placed
// in the Photo Protector, whose walk leaves anything but photos plain.
bool ChoosePrintTarget(QWidget* parent, QPrinter& printer, const QString& proposal,
                       const std::string& protector) {
    for (;;) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            printer.setOutputFileName(proposal);
        QPrintDialog dialog(&printer, parent);
        ProposePrintFile(dialog, proposal);
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const std::string file =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString() : std::string();
        if (file.empty())
            return true;  // to a printer
        if (IsWithinFolder(file, protector)) {
            zel::ZelMessageBox(parent, FillPlaceholders(ImagerString(IDS_PRINT_IN_PROTECTOR), {file}),
                               ImagerString(IDS_PRINT_CAPTION), MB_OK | MB_ICONWARNING);
            continue;
        }
        return true;
    }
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
    const QString proposal = QString::fromStdString(PrintToFileProposal(
        doc.GetPathName(), platform::ProgramFolder(), PicturesOrHome(), protector));
    if (!ChoosePrintTarget(parent, printer, proposal, protector))
        return false;

    const QImage bitmap = picture->MakeBitmap();
    const auto failed = [parent] {
        ShowMessageBox(parent, QMessageBox::Warning, ImagerLabel(IDS_PRINT_CAPTION), ImagerLabel(IDS_PRINT_FAILED));
        return false;
    };
    QPainter painter;
    if (bitmap.isNull() || !painter.begin(&printer))
        return failed();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = PrintedPlacement(
        bitmap.size(), QSizeF(picture->HorizontalDpi(), picture->VerticalDpi()),
        QRect(QPoint(0, 0), page.size()), QSizeF(printer.resolution(), printer.resolution()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, bitmap);
    return painter.end() || failed();
}

}  // namespace imager
