#pragma once
// Printing a document's picture: one page, the picture at its own resolution, made smaller to
// fit the printable area when it is larger, centred on the page.

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <string>

class CQivImagerDoc;
class QWidget;

namespace imager {

// Where the picture lands on the page, in device pixels: its physical size from its resolution
// (`pictureDpi`) at the device's resolution (`deviceDpi`), scaled down with its proportions kept
// when that exceeds `page`, and centred in `page`. Empty for an empty picture or page.
QRect PrintedPlacement(QSize picture, QSizeF pictureDpi, const QRect& page, QSizeF deviceDpi);

// Where "Print to File" proposes the PDF, named after the picture ("print.pdf" without a file):
// beside the picture, else (a new picture, one in the program folder or below it, one whose
// folder cannot be written) in `picturesFolder`, else in the home folder. Never the program
// folder, which holds only what was installed.
std::string PrintToFileProposal(const std::string& picturePath, const std::string& programFolder,
                                const std::string& picturesFolder, const std::string& protectorFolder);

// Asks for a printer with the system's print dialog and prints the document's picture. False
// when the user cancels or nothing could be printed; a printer that fails says so in a box.
bool PrintDocument(QWidget* parent, const CQivImagerDoc& doc);

}  // namespace imager
