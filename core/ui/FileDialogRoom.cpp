#include "core/ui/FileDialogRoom.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// The name column shows a long file name whole; the list keeps a dozen rows in sight.
constexpr int kNameColumn = 300;
constexpr int kListHeight = 300;
// The window frame a desktop puts around the dialog, and the dialog's own margins and spacing.
constexpr int kFrameWidth = 24, kFrameHeight = 64, kMargins = 48;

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
        const QRect room = RoomOn(*dialog);
        if (room.isEmpty())
            return false;
        // Before the dialog's own show handler places it: it is centred at its new size.
        dialog->resize(FileDialogSizeFor(*dialog, room).expandedTo(dialog->size()).boundedTo(room.size()));
        if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
            list->header()->resizeSection(0, std::max(list->header()->sectionSize(0), kNameColumn));
        return false;
    }
};

}  // namespace

QSize FileDialogSizeFor(const QFileDialog& dialog, const QRect& room) {
    int columns = kNameColumn;
    if (const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QHeaderView* header = list->header();
        for (int i = 1; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                columns += std::max(header->sectionSize(i), header->sectionSizeHint(i));
    }
    int places = 0;
    if (const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar")); sidebar && sidebar->isVisibleTo(&dialog))
        places = sidebar->sizeHint().width();
    const QSize least = dialog.minimumSizeHint();
    const QSize wanted(std::max(least.width(), places + columns + kMargins),
                       std::max(least.height(), kListHeight + least.height()));
    return wanted.boundedTo(room.size());
}

void GiveFileDialogsRoom() {
    static QPointer<CFileDialogRoom> room;
    if (room)
        return;
    room = new CFileDialogRoom;
    room->setParent(qApp);  // goes with the application object
    qApp->installEventFilter(room);
}
