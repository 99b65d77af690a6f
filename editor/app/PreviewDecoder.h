#pragma once
// The open dialog's preview picture of a file, made small enough for the preview box. A JPEG is
// decoded already reduced by the library's DCT scaling, so a large photo costs about what an
// eighth-size decode costs; other formats go through the editor's decoders. Only regular files
// are read: a pipe named like a photo would block the reader forever. A picture the editor would
// refuse for its size is refused here too, however cheaply its reduced copy could be had.

#include <QImage>
#include <QSize>
#include <string>

QImage DecodePreview(const std::string& path, QSize box);
// The same; when there is no picture, `reason` says why in the words the editor uses when it
// refuses to open the file (empty for a folder, which is simply no picture).
QImage DecodePreview(const std::string& path, QSize box, std::string& reason);
