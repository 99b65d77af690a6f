// The main frame's menus, toolbars, status bar and colour bar.
#include <QDockWidget>
#include <QGridLayout>
#include <QToolButton>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "core/formats/SkinArchive.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/ColorBar.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "editor/document/UndoSteps.h"

namespace imager {

namespace {

// Zero in the button and menu lists marks a separator, so no command placed in those lists may
// have id 0.
constexpr int kSeparator = 0;
// The left bar's column count; each button's grid cell is derived from it.
constexpr size_t kLeftBarColumns = 2;

// The top toolbar's order, separators included. Each id must already have an action from
// CreateActions, since fill looks it up in m_actions.
const int kTopBarButtons[] = {
    ID_FILE_OPEN, ID_FILE_SAVE, kSeparator, ID_BEST_FIT, ID_ZOOM_NORMAL, ID_ZOOM_IN, ID_ZOOM_OUT,
    kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_PASTE_FROM_CLIPBOARD, kSeparator,
    ID_COPY_BACKGROUND, ID_PASTE_BACKGROUND, kSeparator, ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator,
    ID_UNDO_ALL, ID_REDO_ALL, kSeparator, ID_SELECT_RECTANGLE, ID_SELECT_ELLIPSE,
    ID_SELECT_FREEFORM, ID_SELECT_ALL, ID_DESELECT, kSeparator, ID_PICK_COLOR, ID_FILL_COLOR,
    kSeparator, ID_ADD_TEXT, ID_TEXT_EFFECT, kSeparator, ID_ADD_PHOTO, ID_PHOTO_BORDER};

// The left toolbar's order, laid out row by row into the grid.
const int kLeftBarButtons[] = {
    ID_VERTICAL_FLIP, ID_HORIZONTAL_FLIP, ID_ROTATE, ID_MIX, ID_CONVERT_SIZE, ID_RESIZE_REGION,
    ID_REMOVE_RED_EYE, ID_REMOVE_WRINKLES, ID_REPAIR, ID_GAMMA, ID_GRAY_SCALE, ID_NEGATIVE,
    ID_BRIGHTNESS, ID_CONTRAST, ID_ADJUST_HUE, ID_ADJUST_SATURATION, ID_ADJUST_RGB, ID_SOLARIZE,
    ID_EMBOSS, ID_ADD_NOISE};

// A command's menu text without the key the menu shows after a tab.
QString MenuLabel(int id) {
    // Only the text before the tab is kept, so a label such as "Open\tCtrl+O" becomes "Open".
    return ImagerLabel(MenuTextId(id)).section('\t', 0, 0);
}

// The skin's picture of a button: "x9kimager/<command id>.bmp"; blue is see-through.
QIcon ButtonIcon(CSkinArchive& skin, int id) {
    // A missing picture gives a null image and so an empty icon, which leaves the action without
    // an icon.
    QImage picture = skin.LoadSkinImage("x9kimager/" + std::to_string(id) + ".bmp");
    if (picture.isNull())
        return {};
    // ARGB32 stores one 32-bit pixel per QRgb, so each scan line can be read as an array of QRgb.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops alpha and compares red, green and blue only. A match becomes 0, which
            // is fully transparent.
            if ((line[x] & 0xFFFFFF) == 0x0000FF)
                line[x] = 0;
        }
    }
    return QIcon(QPixmap::fromImage(picture));
}

}  // namespace

QAction* CMainFrame::NewAction(int id, const QString& text, const QKeySequence& key) {
    // The frame parents the action and deletes it with itself.
    auto* action = new QAction(text, this);
    if (!key.isEmpty())
        action->setShortcut(key);
    action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
    action->setToolTip(QString::fromStdString(CommandTooltip(id)));
    // Every menu item, button and shortcut for this command ends in Dispatch with the same id.
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    m_actions[id] = action;
    // Adding the action to the frame keeps its shortcuts live even where no menu or toolbar shows
    // it, which New and Print rely on.
    addAction(action);
    return action;
}

void CMainFrame::CreateActions() {
    // Every command that a menu, toolbar or key reaches needs its action here, before CreateMenus
    // and CreateToolBars look it up.
    const int items[] = {
        ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS_PAGE, ID_CLOSE_ALL, ID_APP_EXIT,
        ID_EDIT_UNDO, ID_EDIT_REDO, ID_UNDO_ALL, ID_REDO_ALL, ID_EDIT_CUT, ID_EDIT_COPY,
        ID_EDIT_PASTE, ID_PASTE_FROM_CLIPBOARD, ID_EDIT_DELETE, ID_COPY_BACKGROUND,
        ID_PASTE_BACKGROUND, ID_PICK_COLOR, ID_FILL_COLOR, ID_ADD_TEXT, ID_TEXT_EFFECT,
        ID_ADD_PHOTO, ID_PHOTO_BORDER, ID_SELECT_RECTANGLE, ID_SELECT_ELLIPSE, ID_SELECT_FREEFORM,
        ID_SELECT_ALL, ID_DESELECT, ID_BEST_FIT, ID_ZOOM_NORMAL, ID_ZOOM_IN, ID_ZOOM_OUT,
        ID_VERTICAL_FLIP, ID_HORIZONTAL_FLIP, ID_ROTATE, ID_MIX, ID_CONVERT_SIZE, ID_RESIZE_REGION,
        ID_REMOVE_RED_EYE, ID_REMOVE_WRINKLES, ID_REPAIR, ID_GAMMA, ID_GRAY_SCALE, ID_NEGATIVE,
        ID_BRIGHTNESS, ID_CONTRAST, ID_ADJUST_HUE, ID_ADJUST_SATURATION, ID_ADJUST_RGB,
        ID_SOLARIZE, ID_EMBOSS, ID_ADD_NOISE, ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_HELP_MANUAL,
        ID_APP_ABOUT,
    };
    // The key after the tab is the accelerator table's business, below.
    for (int id : items) NewAction(id, MenuLabel(id));
    // The accelerator table: Ctrl+Y and Ctrl+W, which the menu texts show, are not bound.
    const std::pair<int, QList<QKeySequence>> keys[] = {
        {ID_FILE_OPEN, {QKeySequence("Ctrl+O")}},
        {ID_FILE_NEW, {QKeySequence("Ctrl+N")}},
        {ID_FILE_SAVE, {QKeySequence("Ctrl+S")}},
        {ID_FILE_PRINT, {QKeySequence("Ctrl+P")}},
        {ID_EDIT_UNDO, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {ID_EDIT_CUT, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {ID_EDIT_COPY, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {ID_EDIT_PASTE, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
    };
    // New and Print have keys but no menu items.
    NewAction(ID_FILE_NEW, MenuLabel(ID_FILE_NEW));
    // Both are created before the key loop, so its m_actions lookups find them.
    NewAction(ID_FILE_PRINT, MenuLabel(ID_FILE_PRINT));
    // setShortcuts replaces any earlier key, and the first sequence in each list becomes the
    // primary shortcut.
    for (const auto& [id, sequences] : keys) m_actions[id]->setShortcuts(sequences);
    // F6 and Shift+F6 step through the open documents.
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F6));
    // These two stay out of m_actions: they only move between document windows and never pass
    // through Dispatch.
    connect(next, &QAction::triggered, m_mdi, &QMdiArea::activateNextSubWindow);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previous, &QAction::triggered, m_mdi, &QMdiArea::activatePreviousSubWindow);
    // Like the other actions, they respond to their keys only once they are added to the frame.
    addAction(next);
    addAction(previous);
    // Made checkable so their buttons and menu items can show a pressed state.
    for (int id : {ID_PICK_COLOR, ID_FILL_COLOR, ID_SELECT_RECTANGLE, ID_SELECT_ELLIPSE,
                   ID_SELECT_FREEFORM, ID_SELECT_ALL, ID_ZOOM_IN, ID_ZOOM_OUT, ID_COPY_BACKGROUND})
        m_actions[id]->setCheckable(true);
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    // Appends the ids in order, turning kSeparator into a menu separator.
    const auto fill = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == kSeparator)
                menu->addSeparator();
            else
                menu->addAction(m_actions[id]);
        }
    };
    m_fileMenu = bar->addMenu(ImagerLabel(IDS_MENU_FILE));
    fill(m_fileMenu, {ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS_PAGE, kSeparator,
                      ID_CLOSE_ALL, kSeparator, ID_APP_EXIT});
    QMenu* edit = bar->addMenu(ImagerLabel(IDS_MENU_EDIT));
    fill(edit, {ID_EDIT_UNDO, ID_EDIT_REDO, ID_UNDO_ALL, ID_REDO_ALL, kSeparator, ID_EDIT_CUT,
                ID_EDIT_COPY, ID_EDIT_PASTE, ID_PASTE_FROM_CLIPBOARD, ID_EDIT_DELETE, kSeparator,
                ID_COPY_BACKGROUND, ID_PASTE_BACKGROUND});
    QMenu* select = bar->addMenu(ImagerLabel(IDS_MENU_SELECT));
    fill(select, {ID_SELECT_RECTANGLE, ID_SELECT_ELLIPSE, ID_SELECT_FREEFORM, kSeparator,
                  ID_SELECT_ALL, ID_DESELECT});
    // The View menu stays empty here; CreateColorBar fills it once the toolbars and the dock
    // exist.
    m_viewMenu = bar->addMenu(ImagerLabel(IDS_MENU_VIEW));
    QMenu* image = bar->addMenu(ImagerLabel(IDS_MENU_IMAGE));
    fill(image, {ID_VERTICAL_FLIP, ID_HORIZONTAL_FLIP, ID_ROTATE, ID_CONVERT_SIZE,
                 ID_RESIZE_REGION, kSeparator, ID_PICK_COLOR, ID_FILL_COLOR, kSeparator,
                 ID_ADD_TEXT, ID_TEXT_EFFECT, ID_ADD_PHOTO, ID_PHOTO_BORDER});
    QMenu* effects = bar->addMenu(ImagerLabel(IDS_MENU_EFFECTS));
    fill(effects, {ID_MIX, ID_REMOVE_RED_EYE, ID_REMOVE_WRINKLES, ID_REPAIR, kSeparator, ID_GAMMA,
                   ID_GRAY_SCALE, ID_NEGATIVE, ID_BRIGHTNESS, ID_CONTRAST, ID_ADJUST_HUE,
                   ID_ADJUST_SATURATION, ID_ADJUST_RGB, kSeparator, ID_SOLARIZE, ID_EMBOSS,
                   ID_ADD_NOISE});
    QMenu* window = bar->addMenu(ImagerLabel(IDS_MENU_WINDOW));
    fill(window, {ID_WINDOW_CASCADE, ID_WINDOW_TILE, kSeparator, ID_CLOSE_ALL});
    // The open documents, one item each, below the window commands.
    QAction* listStart = window->addSeparator();
    connect(window, &QMenu::aboutToShow, this, [this, window, listStart] {
        const QList<QAction*> items = window->actions();
        for (qsizetype i = items.indexOf(listStart) + 1; i < items.size(); ++i) {
            // The previous list is removed, and deleteLater frees each item once control returns
            // to the event loop.
            window->removeAction(items[i]);
            items[i]->deleteLater();
        }
        int number = 0;
        for (CChildFrame* child : Children()) {
            // Items are numbered from 1 with a mnemonic, as in "&1 name". The "[*]" modified
            // placeholder is stripped from the title.
            QAction* item = window->addAction(QString("&%1 %2").arg(++number).arg(child->windowTitle().remove("[*]")));
            item->setCheckable(true);
            // Only the active document's item is ticked.
            item->setChecked(child == ActiveChild());
            connect(item, &QAction::triggered, this, [this, child] { m_mdi->setActiveSubWindow(child); });
        }
    });
    m_helpMenu = bar->addMenu(ImagerLabel(IDS_MENU_HELP));
    fill(m_helpMenu, {ID_HELP_MANUAL, ID_APP_ABOUT});
    // Shown only while a document is open; index 4 ("Image") doubles as the view's context menu.
    m_documentMenus = {edit, select, nullptr, nullptr, image, effects, window};
}

void CMainFrame::CreateToolBars() {
    // The skin archive is read from the program folder and stays open until every icon, top and
    // left, has been loaded.
    CSkinArchive skin(m_app.ProgramFolder());
    skin.OpenSkinArchive();
    const auto fill = [this, &skin](QToolBar* bar, const int* ids, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (ids[i] == kSeparator) {
                bar->addSeparator();
                continue;
            }
            QAction* action = m_actions[ids[i]];
            const QIcon icon = ButtonIcon(skin, ids[i]);
            // The icon is set on the action itself, so its menu item shows it too.
            if (!icon.isNull())
                action->setIcon(icon);
            bar->addAction(action);
        }
    };
    m_topBar = addToolBar(ImagerLabel(IDS_TOP_BAR_TITLE));
    m_topBar->setObjectName("TopBar");
    m_topBar->setIconSize(QSize(16, 16));
    fill(m_topBar, kTopBarButtons, std::size(kTopBarButtons));
    m_leftBar = new QToolBar(ImagerLabel(IDS_LEFT_BAR_TITLE), this);
    m_leftBar->setObjectName("LeftBar");
    m_leftBar->setIconSize(QSize(16, 16));
    m_leftBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    addToolBar(Qt::LeftToolBarArea, m_leftBar);
    // The left bar's buttons wrap into two columns, ten rows of two.
    auto* grid = new QWidget(m_leftBar);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (size_t i = 0; i < std::size(kLeftBarButtons); ++i) {
        QAction* action = m_actions[kLeftBarButtons[i]];
        const QIcon icon = ButtonIcon(skin, kLeftBarButtons[i]);
        if (!icon.isNull())
            action->setIcon(icon);
        auto* button = new QToolButton(grid);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        // Without an icon, the button shows the action's text instead.
        if (icon.isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Button i goes to row i / 2, column i % 2. For example, the sixth button (i = 5) sits in
        // row 2, column 1, and the twentieth (i = 19) in row 9, column 1.
        layout->addWidget(button, int(i / kLeftBarColumns), int(i % kLeftBarColumns));
    }
    m_leftBar->addWidget(grid);
    skin.CloseSkinArchive();
}

void CMainFrame::CreateStatusBar() {
    // An entry of 0 leaves a pane blank. Pane 0 starts with the ready text, and panes 4 to 6 start
    // with the key indicators.
    const uint32_t initial[7] = {IDS_READY, 0, 0, 0, IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM,
                                 IDS_INDICATOR_SCRL};
    for (int i = 0; i < 7; ++i) {
        m_panes[i] = new QLabel(initial[i] ? ImagerLabel(initial[i]) : QString(), this);
        if (i == 0) {
            // Pane 0 is the only ordinary widget, with stretch 1, so it takes the width left over.
            // The rest are permanent panes on the right.
            statusBar()->addWidget(m_panes[i], 1);
        } else {
            // Panes 2 and 3 get 180 pixels, pane 1 gets 8, and panes 4 to 6 get 36.
            m_panes[i]->setMinimumWidth(i == 2 || i == 3 ? 180 : (i == 1 ? 8 : 36));
            m_panes[i]->setFrameShape(QFrame::Panel);
            m_panes[i]->setFrameShadow(QFrame::Sunken);
            statusBar()->addPermanentWidget(m_panes[i]);
        }
    }
}

void CMainFrame::CreateColorBar() {
    m_colorDock = new QDockWidget(QString::fromStdString(ImagerString(IDS_COLOR_BAR)), this);
    m_colorDock->setObjectName("ColorBar");
    m_colorDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_colorDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    m_colorBar = new CColorBar(m_colorDock);
    // The colour argument is ignored; only ID_COLOR_CHOSEN is dispatched.
    m_colorBar->colorChosen = [this](COLORREF) { Dispatch(ID_COLOR_CHOSEN); };
    m_colorDock->setWidget(m_colorBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_colorDock);

    // Needs m_topBar, m_leftBar and m_viewMenu, so this must run after CreateToolBars and
    // CreateMenus.
    QAction* top = m_topBar->toggleViewAction();
    top->setText(MenuLabel(ID_VIEW_TOOLBAR));
    QAction* left = m_leftBar->toggleViewAction();
    left->setText(MenuLabel(ID_VIEW_LEFTBAR));
    // QStatusBar has no toggle action of its own, so one is made here. It starts checked because
    // the bar starts visible.
    QAction* status = new QAction(MenuLabel(ID_VIEW_STATUS_BAR), this);
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    QAction* colour = m_colorDock->toggleViewAction();
    colour->setText(MenuLabel(ID_VIEW_COLORBAR));
    m_viewMenu->addAction(top);
    m_viewMenu->addAction(left);
    m_viewMenu->addAction(status);
    m_viewMenu->addAction(colour);
    m_viewMenu->addSeparator();
    // These are the same QAction objects that the top toolbar shows, so both places share one
    // checked and enabled state.
    for (int id : {ID_BEST_FIT, ID_ZOOM_NORMAL, ID_ZOOM_IN, ID_ZOOM_OUT})
        m_viewMenu->addAction(m_actions[id]);
}

}  // namespace imager
