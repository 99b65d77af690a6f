/*
 * Checks the helpers that handle paths coming from outside the program. They cover the single-path
 * check with its refusal reasons and text/uri-list encoding and parsing in both directions. They
 * also cover splitting a separator-joined hand-over list and the clipboard data that marks a cut
 * apart from a copy. Each test feeds literal paths or built mime data to one helper and compares
 * the result field by field.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "organizer/ExternalPaths.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileItem.h"

namespace {

TEST(ExternalPaths, OnlyAbsoluteNormalisedLocalPathsThatFitAreTaken) {
    // Exactly kMaxItemPath characters long (the slash plus kMaxItemPath - 1 letters) is the
    // longest path accepted; one more character makes it TooLong.
    const std::string longest = "/" + std::string(kMaxItemPath - 1, 'a');
    const struct {
        std::string path;
        PathRefusal why;
    } cases[] = {
        {"/home/u/beach.jpg", PathRefusal::None},
        {"/home/u/trailing blanks.jpg  ", PathRefusal::None},
        {"/home/u/\xe9t\xe9.jpg", PathRefusal::None},  // Latin-1 bytes, not UTF-8
        {longest, PathRefusal::None},
        {longest + "b", PathRefusal::TooLong},
        {"", PathRefusal::Empty},
        {"beach.jpg", PathRefusal::NotAbsolute},
        {"/home//u/beach.jpg", PathRefusal::NotNormalised},
        {"/home/u/../v/beach.jpg", PathRefusal::NotNormalised},
        {"/home/./beach.jpg", PathRefusal::NotNormalised},
        {"/home/u/", PathRefusal::NotNormalised},
        {"/home/u/..", PathRefusal::DotName},
        {"/home/u/.", PathRefusal::DotName},
        {"/", PathRefusal::DotName},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckExternalPath(c.path), c.why) << c.path;
}

TEST(ExternalPaths, UriListsCarryAnyBytesBothWays) {
    // Space, '#', '%', raw non-UTF-8 bytes and a trailing blank must all survive a round trip
    // unchanged.
    const std::vector<std::string> paths = {"/a/b c#1%.jpg", "/a/\xff\xfe raw.jpg", "/a/end blank "};
    const QByteArray list = MakeUriList(paths);
    // Reserved bytes become percent escapes, e.g. "b c#1%" becomes "b%20c%231%25", and each line
    // ends with CRLF.
    EXPECT_TRUE(list.startsWith("file:///a/b%20c%231%25.jpg\r\n")) << list.toStdString();
    const ExternalPaths parsed = ParseUriList(list);
    EXPECT_EQ(parsed.accepted, paths);
    EXPECT_TRUE(parsed.refused.empty());

    // The comment line is skipped without being counted. The localhost URL is taken. The http URL,
    // the other host, the escaped ".." and the invalid escape "%zz" are the four refusals.
    const ExternalPaths mixed = ParseUriList(
        "# a comment\r\nfile://localhost/x/y.jpg\nhttp://host/z.jpg\nfile://other/w.jpg\n"
        "file:///x/%2e%2e/etc/passwd\nfile:///x/bad%zz.jpg\n");
    EXPECT_EQ(mixed.accepted, std::vector<std::string>{"/x/y.jpg"});
    EXPECT_EQ(mixed.refused.size(), 4u);
    // The first line refused is the http one, so the reason kept is NotLocal.
    EXPECT_EQ(mixed.firstRefusal, PathRefusal::NotLocal);
    EXPECT_NE(RefusedPathsText(mixed).find("http://host/z.jpg"), std::string::npos);
}

TEST(ExternalPaths, HandOverListsSplitAtTheSeparatorKeepBlanksAndTakeFoldersMarkedAsFolders) {
    const ExternalPaths list =
        SplitHandOverList("/a/x.jpg|/a/y .jpg |relative.jpg||/a/trip/|/a/b//|/|");
    EXPECT_EQ(list.accepted, (std::vector<std::string>{"/a/x.jpg", "/a/y .jpg ", "/a/trip"}));
    EXPECT_EQ(list.refused, (std::vector<std::string>{"relative.jpg", "/a/b//", "/"}));
}

TEST(FileClipboard, CutAndCopyAreToldApartTheWayFileManagersTellThem) {
    const std::vector<std::string> paths = {"/a/x.jpg", "/a/x.x9k"};
    for (const bool cut : {true, false}) {
        std::unique_ptr<QMimeData> data(MakeFileMimeData(paths, cut));
        // Two formats say the same thing: one as a "1"/"0" flag, the other as a "cut"/"copy" line
        // followed by the file URLs.
        EXPECT_EQ(data->data(kKdeCutSelectionFormat), cut ? "1" : "0");
        EXPECT_EQ(data->data(kGnomeCopiedFilesFormat),
                  QByteArray(cut ? "cut" : "copy") + "\nfile:///a/x.jpg\nfile:///a/x.x9k");
        const ClipboardFiles read = ReadFileMimeData(data.get());
        EXPECT_EQ(read.cut, cut);
        EXPECT_EQ(read.paths.accepted, paths);
        // The clipboard still holds the cut only when it is a cut carrying the same URL list that
        // was read.
        EXPECT_EQ(StillHoldsCut(data.get(), read.uriList), cut);
    }
    // A file manager that offers only its own format is understood too.
    QMimeData gnomeOnly;
    gnomeOnly.setData(kGnomeCopiedFilesFormat, "cut\nfile:///b/y.jpg");
    const ClipboardFiles read = ReadFileMimeData(&gnomeOnly);
    EXPECT_TRUE(read.cut);
    EXPECT_EQ(read.paths.accepted, std::vector<std::string>{"/b/y.jpg"});

    // After the user copied something else, the clipboard no longer holds the pasted cut.
    std::unique_ptr<QMimeData> cut(MakeFileMimeData({"/a/x.jpg"}, true));
    std::unique_ptr<QMimeData> later(MakeFileMimeData({"/a/other.jpg"}, true));
    // A different cut or plain text on the clipboard means the earlier cut is no longer there.
    EXPECT_FALSE(StillHoldsCut(later.get(), ReadFileMimeData(cut.get()).uriList));
    QMimeData text;
    text.setText("just text");
    EXPECT_FALSE(StillHoldsCut(&text, ReadFileMimeData(cut.get()).uriList));
    EXPECT_TRUE(ReadFileMimeData(&text).paths.accepted.empty());
}

}  // namespace
