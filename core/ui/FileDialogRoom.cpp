#include "core/ui/FileDialogRoom.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// The name column shows a long file name whole; the list keeps a dozen rows in sight.
constexpr int kNameColumn = 300;
constexpr int kListHeight = 300;
// The window frame a desktop puts around the dialog.
constexpr int kFrameWidth = 24, kFrameHeight = 64;
// The list's frame and its vertical scroll bar beside the columns.
constexpr int kListFrame = 24;
// A column's padding beside its widest row.
constexpr int kColumnPadding = 24;
constexpr const char* kFitted = "mnemoraColumnsFitted";

QTreeView* ListOf(const QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }

// The widest row each column is likely to show before the folder is listed: a size, a type's
// name, a date and time, in the desktop's language as the list writes them.
int LikelyRowWidth(const QFontMetrics& metrics, int column) {
    const QLocale locale = QLocale::system();
    switch (column) {
        case 1: return metrics.horizontalAdvance(locale.formattedDataSize(1023LL * 1024 * 1024 - 1));
        case 2: return metrics.horizontalAdvance(QStringLiteral("JPEG-Bild-Datei"));
        case 3:
            return metrics.horizontalAdvance(
                locale.toString(QDateTime(QDate(2026, 9, 28), QTime(23, 59, 59)), QLocale::ShortFormat));
        default: return 0;
    }
}

QRect RoomOn(const QWidget& dialog) {
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->availableGeometry().adjusted(0, 0, -kFrameWidth, -kFrameHeight);
}

class CFileDialogRoom : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QFileDialog*>(object);
        if (!dialog || !dialog->isWindow() || event->spontaneous())
            return false;
        FitFileDialogColumns(*dialog);
        const QRect room = RoomOn(*dialog);
        if (room.isEmpty())
            return false;
        // Before the dialog's own show handler places it: it is centred at its new size.
        dialog->resize(FileDialogSizeFor(*dialog, room).expandedTo(dialog->size()).boundedTo(room.size()));
        return false;
    }
};

}  // namespace

QSize FileDialogSizeFor(const QFileDialog& dialog, const QRect& room) {
    // The dialog at its least, then its list and its places widened to what they show: whatever
    // else a program put beside them (a preview) keeps its own room.
    const QSize least = dialog.minimumSizeHint();
    int wider = 0;
    if (const QTreeView* list = ListOf(dialog)) {
        const QHeaderView* header = list->header();
        const QFontMetrics metrics(list->font());
        int columns = kNameColumn;
        for (int i = 1; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                columns += std::max({header->sectionSize(i), header->sectionSizeHint(i),
                                     LikelyRowWidth(metrics, i) + kColumnPadding});
        wider += std::max(0, columns + kListFrame - list->minimumSizeHint().width());
    }
    if (const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
        sidebar && sidebar->isVisibleTo(&dialog))
        wider += std::max(0, sidebar->sizeHint().width() - sidebar->minimumSizeHint().width());
    const QSize wanted(least.width() + wider, least.height() + kListHeight);
    return wanted.boundedTo(room.size());
}

void FitFileDialogColumns(QFileDialog& dialog) {
    QTreeView* list = ListOf(dialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!list || !model || dialog.property(kFitted).toBool())
        return;
    dialog.setProperty(kFitted, true);
    list->header()->resizeSection(0, std::max(list->header()->sectionSize(0), kNameColumn));
    QObject::connect(model, &QFileSystemModel::directoryLoaded, list, [list] {
        for (int i = 1; i < list->header()->count(); ++i)
            if (!list->header()->isSectionHidden(i))
                list->resizeColumnToContents(i);
    });
}

void GiveFileDialogsRoom() {
    static QPointer<CFileDialogRoom> room;
    if (room)
        return;
    room = new CFileDialogRoom;
    room->setParent(qApp);  // goes with the application object
    qApp->installEventFilter(room);
}
