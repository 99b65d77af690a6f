// Printing a document's picture through Qt's print dialog.
#include "editor/app/PicturePrinting.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"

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

bool PrintDocument(QWidget* parent, const CQivImagerDoc& doc) {
    const std::unique_ptr<CRaster> picture = doc.PrintedPicture();
    if (!picture)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The print-to-file dialog offers the document's name beside the working folder.
    printer.setDocName(QFileInfo(QString::fromStdString(doc.GetTitle())).fileName());
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const QImage bitmap = picture->MakeBitmap();
    const auto failed = [parent] {
        QMessageBox::warning(parent, ImagerLabel(IDS_PRINT_CAPTION), ImagerLabel(IDS_PRINT_FAILED));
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
