// Qt's Open and Save dialogs open large enough for their columns and buttons, within the screen,
// on a small laptop screen too, and with the longer words of a German translation.

#include "core/ui/FileDialogRoom.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTranslator>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include "tests/common/QtTranslation.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

// One screen to test: name labels the failure trace, and room is the area the dialog's size must
// fit within.
struct Screen {
    const char* name;
    QRect room;  // the screen's available area less the window's frame
};

// What a user cannot see of the dialog at `size` once its folder is listed: a column narrower
// than its title or its rows, the columns wider than the list, a button narrower than its words;
// empty when everything shows.
std::string WhatIsCut(QFileDialog& dialog, QSize size) {
    // The size is set before showing. The directoryLoaded spy is made before show so the signal
    // cannot be missed, and the columns have rows to size to only once the folder is listed.
    dialog.resize(size);
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return "no file list";
    QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    if (!listed.wait(testenv::kEventLimitMs))
        return "the folder was never listed";
    QApplication::processEvents();
    std::string cut;
    // Each visible column's shown width is kept, then resizeColumnToContents widens it to what its
    // title and rows need, and a smaller shown width is reported. The shown widths are also
    // summed, and a total above the viewport's width means the list must scroll sideways.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QHeaderView* header = list->header();
        int columns = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int shown = header->sectionSize(i);
            columns += shown;
            list->resizeColumnToContents(i);  // the width its title and rows need
            if (shown < header->sectionSize(i))
                cut += "column " + model->headerData(i, Qt::Horizontal).toString().toStdString() + " is " +
                       std::to_string(shown) + " of " + std::to_string(header->sectionSize(i)) + "; ";
        }
        if (columns > list->viewport()->width())
            cut += "columns need " + std::to_string(columns) + " of " + std::to_string(list->viewport()->width()) + "; ";
    }
    // A visible button narrower than its size hint cannot show its whole text.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible() && button->width() < button->sizeHint().width())
            cut += "button \"" + button->text().toStdString() + "\"; ";
    dialog.hide();
    return cut;
}

}  // namespace

TEST(FileDialogRoom, OpenAndSaveShowTheirColumnsAndButtonsWithinTheScreen) {
    const std::string folder = testenv::MakeTempFolder("files");
    ASSERT_TRUE(testenv::WriteFile(folder + "/a photo with a long name of its own.jpg", "x"));
    ASSERT_TRUE(std::filesystem::create_directory(folder + "/a folder"));
    std::unique_ptr<QTranslator> german;
    // Without installed German Qt translations, german stays null and the language loop runs the
    // English pass twice.
    if (testenv::QtTranslationInstalled("de")) {
        german = std::make_unique<QTranslator>();
        ASSERT_TRUE(german->load(QLocale("de"), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
    // Worked: the rooms come to 1000 by 672 and 1342 by 672.
    const Screen screens[] = {{"1024x768", QRect(0, 0, 1024 - 24, 768 - 32 - 64)},
                              {"1366x768", QRect(0, 0, 1366 - 24, 768 - 32 - 64)}};
    // Two languages, two screens and three dialog kinds make twelve cases, each with its own
    // trace.
    for (QTranslator* language : {static_cast<QTranslator*>(nullptr), german.get()}) {
        if (language)
            QCoreApplication::installTranslator(language);
        for (const Screen& screen : screens) {
            // Open, Save, and the editor's Open with a preview beside the list.
            for (const auto& [mode, preview] : {std::pair{QFileDialog::AcceptOpen, false},
                                                std::pair{QFileDialog::AcceptSave, false},
                                                std::pair{QFileDialog::AcceptOpen, true}}) {
                SCOPED_TRACE(std::string(screen.name) + (language ? " German " : " English ") +
                             (mode == QFileDialog::AcceptOpen ? "Open" : "Save") + (preview ? " with a preview" : ""));
                QFileDialog dialog(nullptr, QStringLiteral("Title"), QString::fromStdString(folder));
                // Qt's own dialog is needed so the tree view and file-system model exist as
                // children for WhatIsCut to inspect; a native dialog has none.
                dialog.setOption(QFileDialog::DontUseNativeDialog, true);
                dialog.setAcceptMode(mode);
                dialog.setViewMode(QFileDialog::Detail);
                // In the preview case a fixed 200 by 200 label takes a new column right of the
                // grid, from row 1 down through the remaining rows, and the size must make room
                // for it too.
                if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && preview) {
                    auto* picture = new QLabel(&dialog);
                    picture->setFixedSize(200, 200);
                    grid->addWidget(picture, 1, grid->columnCount(), grid->rowCount() - 1, 1);
                }
                // The columns are fitted before the size is asked for, so the size is computed for
                // the fitted dialog.
                FitFileDialogColumns(dialog);
                const QSize size = FileDialogSizeFor(dialog, screen.room);
                EXPECT_LE(size.width(), screen.room.width());
                EXPECT_LE(size.height(), screen.room.height());
                EXPECT_EQ(WhatIsCut(dialog, size), "");
            }
        }
        if (language)
            QCoreApplication::removeTranslator(language);
    }
}

TEST(FileDialogRoom, EveryFileDialogOfTheProgramOpensAtThatSize) {
    // GiveFileDialogsRoom is called before the dialog exists, so the dialog below must open at the
    // computed size without any call of its own.
    GiveFileDialogsRoom();
    QFileDialog dialog(nullptr, QStringLiteral("Title"), QString::fromStdString(testenv::MakeTempFolder("files")));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QSize before = dialog.size();
    // The room here is the real screen's available area less 24 in width and 64 in height.
    const QRect room = dialog.screen()->availableGeometry().adjusted(0, 0, -24, -64);
    const QSize wanted = FileDialogSizeFor(dialog, room);
    dialog.show();
    QApplication::processEvents();
    // The wanted size grows to at least the size before showing, then is capped to the room:
    // wanted 800x500 with before 900x400 gives 900x500.
    EXPECT_EQ(dialog.size(), wanted.expandedTo(before).boundedTo(room.size()));
    // Placed at the room's corner, the dialog's rectangle must lie wholly inside the room.
    EXPECT_TRUE(room.contains(QRect(QPoint(), dialog.size()).translated(room.topLeft())));
}
