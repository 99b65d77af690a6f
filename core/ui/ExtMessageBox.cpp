/*
 * Shows the program's message boxes, always on the GUI thread: a worker's call is sent there and
 * the worker blocks until it returns. ShowOnGuiThread answers at once when the program is ending
 * or the display is gone, hands system-modal stop boxes to QMessageBox, and otherwise builds a
 * CMsgBoxTemplate. The template measures the text's parts into BoxPiece values, lets FitPieces
 * make them scroll when the screen is too short, takes a layout from LayOutMsgBox and records each
 * control as an Item. Build turns the items into widgets of a CMsgBoxDialog, whose buttons and Esc
 * become the result. The help button goes through a handler kept under g_helpLock.
 */
#include "core/ui/ExtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <memory>
#include <mutex>

#include "core/files/ResString.h"
#include "core/ui/BoxText.h"
#include "core/ui/DisplayLoss.h"
#include "core/ui/TerminationSignals.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/UiText.h"
#include "platform/FixedText.h"

namespace {

// Guards g_helpHandler, which SetExtMessageBoxHelpHandler may replace from any thread while a box
// on the GUI thread reads it.
std::mutex g_helpLock;
std::function<void(unsigned)> g_helpHandler;

// The default help opens "<program dir>/<program base name>.hlp" when that file exists and does
// nothing otherwise. The context id is ignored.
void OpenProgramHelp(unsigned) {
    const QString path = QCoreApplication::applicationDirPath() + "/" +
                         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                         ".hlp";
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The handler is copied under the lock and run after the lock is released. A handler that itself
// calls SetExtMessageBoxHelpHandler therefore does not lock the non-recursive mutex twice.
void RunHelp(unsigned helpContextId) {
    std::function<void(unsigned)> handler;
    {
        std::lock_guard lock(g_helpLock);
        handler = g_helpHandler;
    }
    (handler ? handler : OpenProgramHelp)(helpContextId);
}

// Only the icon bits count. SP_CustomBase stands for "no icon", and the constructor tests for it
// to decide whether the layout reserves an icon.
QStyle::StandardPixmap IconOf(uint32_t type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QStyle::SP_MessageBoxCritical;
        case MB_ICONQUESTION:
            return QStyle::SP_MessageBoxQuestion;
        case MB_ICONEXCLAMATION:
            return QStyle::SP_MessageBoxWarning;
        case MB_ICONINFORMATION:
            return QStyle::SP_MessageBoxInformation;
        default:
            return QStyle::SP_CustomBase;
    }
}

constexpr int kIconSide = 32;
constexpr uint32_t kApplicationTitleId = 57344;

// A label in the language of the loaded language file (ButtonText), or the built-in where the
// type asks for it.
std::string LabelFor(int id, uint32_t type) {
    if (type & EMB_BUILTINLABELS)
        return MsgBoxLabel(id);
    return std::string(fixedtext::FitUtf8(ButtonText(id).toStdString(), 100));
}

QSize AvailableScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the box is laid out for 1024 by 768.
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

// A part without the blank lines at its edges: the box puts one blank line between parts.
QString Trimmed(const std::string& part) {
    QString text = QString::fromStdString(part);
    // Carriage returns are dropped first, so "\r\n\nHello\r\nWorld\n" becomes "Hello\nWorld": only
    // the outer newlines go, the inner ones stay.
    text.remove(QLatin1Char('\r'));
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == QLatin1Char('\n'))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char('\n'))
        --end;
    return text.mid(first, end - first);
}

// The box itself: Esc and Close answer as the type allows; every other button ends it.
class CMsgBoxDialog : public QDialog {
public:
    CMsgBoxDialog(QWidget* owner, uint32_t type, unsigned helpContextId)
        : QDialog(owner), m_type(type), m_helpContextId(helpContextId) {}

    void SetCheckBox(QCheckBox* box) { m_check = box; }
    // The help button leaves the box open. Every other id closes it with MsgBoxButtonResult, which
    // also receives whether the check box is ticked.
    void Press(int id) {
        if (id == kMsgBoxHelpId) {
            RunHelp(m_helpContextId);
            return;
        }
        done(MsgBoxButtonResult(m_type, id, Checked()));
    }
    // A result of 0 means Esc or Close has no answer for this type, so the box stays open.
    void reject() override {
        // A program that is ending answers even a box the user must answer with a button.
        const int result = TerminationRequested() ? MsgBoxEndingResult(m_type)
                                                  : MsgBoxEscapeResult(m_type, Checked());
        if (result != 0)
            done(result);
    }

private:
    // A box without a check box counts as unticked.
    bool Checked() const { return m_check && m_check->isChecked(); }

    uint32_t m_type;
    unsigned m_helpContextId;
    QCheckBox* m_check = nullptr;
};

// The system's own box, for stop-icon boxes that must be system-modal.
int SystemMessageBox(QWidget* owner, const QString& text, const QString& caption, uint32_t type) {
    // Used only for stop-icon system-modal boxes. Any icon bits other than question, exclamation
    // or information show the critical icon.
    QMessageBox box(owner);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (type & MB_ICONMASK) {
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setWindowModality(Qt::ApplicationModal);
    BreakLongWordsIn(box);
    // Only the low 16 bits go on, and MB_HELP is cleared from the button set, so this box never
    // shows a help button.
    const uint32_t plain = type & 0xFFFF;
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int id : MsgBoxButtonIds(plain & ~MB_HELP)) {
        // Cancel takes the reject role, so Esc in this box counts as a click on Cancel.
        const auto role = id == IDCANCEL ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(QString::fromStdString(LabelFor(id, plain)), role);
        if (id == MsgBoxDefaultId(plain))
            box.setDefaultButton(button);
        buttons.emplace_back(button, id);
    }
    box.exec();
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    // If no listed button was clicked, the answer is IDCANCEL when the set has Cancel, otherwise
    // IDOK.
    return MsgBoxHasCancel(plain) ? IDCANCEL : IDOK;
}

// The ending check comes before any window is made, because after a termination request or a
// display loss nobody can answer the box.
int ShowOnGuiThread(QWidget* owner, const BoxParts& text, const std::string& caption,
                    uint32_t type, unsigned helpContextId) {
    // Nobody is left to answer: the program is ending, or has no display any more.
    if (TerminationRequested() || DisplayLost())
        return MsgBoxEndingResult(type);
    const std::string title = MsgBoxCaption(caption, LoadResString(kApplicationTitleId));
    if ((type & MB_ICONHAND) && (type & MB_SYSTEMMODAL))
        return SystemMessageBox(owner, QString::fromStdString(text.Whole()), QString::fromStdString(title),
                                type);
    return CMsgBoxTemplate(text, type, helpContextId).Display(owner, title);
}

}  // namespace

// One part of a box's text as the box shows it: laid out at its width, and shown whole or
// through a scroll bar in a place of `shownHeight`.
struct BoxPiece {
    // The piece's text with its outer blank lines removed.
    QString text;
    // Marks the scrolling list part; FitPieces looks for it first.
    bool list = false;
    // The size of the text when laid out at the allowed width, or at the narrower width once it
    // scrolls.
    QSize laidOut;
    bool scrolls = false;
    // The height of the place the piece gets in the box: its laid-out height, or less once it
    // scrolls.
    int shownHeight = 0;
};

namespace {

// The parts with text in them, each laid out within `maxWidth`.
std::vector<BoxPiece> PiecesOf(const BoxParts& parts, const QFont& font, int maxWidth) {
    std::vector<BoxPiece> pieces;
    // Parts are taken in the order head, list, tail. An empty part is skipped, so it takes no
    // place and no gap.
    for (const auto& [part, list] : {std::pair{&parts.head, false}, std::pair{&parts.list, true}, std::pair{&parts.tail, false}}) {
        BoxPiece piece;
        piece.text = Trimmed(*part);
        piece.list = list;
        if (piece.text.isEmpty())
            continue;
        piece.laidOut = BoxTextSize(font, piece.text, maxWidth);
        piece.shownHeight = piece.laidOut.height();
        pieces.push_back(piece);
    }
    return pieces;
}

QSize ShownSize(const std::vector<BoxPiece>& pieces, int gap) {
    // The height starts with one gap between each pair of pieces. For example, pieces of 40, 100
    // and 20 pixels with a gap of 16 give 32 + 160 = 192. The width is that of the widest piece,
    // plus a scroll bar for a piece that scrolls.
    QSize size(0, pieces.empty() ? 0 : gap * int(pieces.size() - 1));
    for (const BoxPiece& piece : pieces)
        size = QSize(std::max(size.width(), piece.laidOut.width() + (piece.scrolls ? ScrollBarWidth() : 0)),
                     size.height() + piece.shownHeight);
    return size;
}

// Makes the pieces fit `room` in height: the list scrolls when what stays in view leaves it a few
// lines, otherwise all of the text scrolls as one piece.
void FitPieces(std::vector<BoxPiece>& pieces, int room, const QFont& font, int maxWidth, int gap) {
    // Text that already fits keeps its natural layout.
    if (ShownSize(pieces, gap).height() <= room)
        return;
    // A scrolling text is laid out narrower by the scroll bar, so the bar does not cover it.
    const int textWidth = maxWidth - ScrollBarWidth();
    const auto list = std::find_if(pieces.begin(), pieces.end(), [](const BoxPiece& p) { return p.list; });
    // The height of everything except the list, gaps included.
    const int others = ShownSize(pieces, gap).height() - (list != pieces.end() ? list->shownHeight : 0);
    // For example, with room 500, others 300 and gap 16, 200 ≥ 48, so only the list scrolls, in a
    // place 200 high. With others at 460 the list would keep only 40 < 48, so the whole text
    // scrolls instead.
    if (list != pieces.end() && room - others >= 3 * gap) {
        list->laidOut = BoxTextSize(font, list->text, textWidth);
        list->scrolls = true;
        list->shownHeight = room - others;
        return;
    }
    QStringList texts;
    for (const BoxPiece& piece : pieces)
        texts << piece.text;
    BoxPiece whole;
    // Parts are joined with one blank line, the same separation the box gives separate parts.
    whole.text = texts.join(QStringLiteral("\n\n"));
    whole.laidOut = BoxTextSize(font, whole.text, textWidth);
    whole.scrolls = true;
    whole.shownHeight = room;
    // One piece, as tall as the room, replaces them all.
    pieces = {whole};
}

}  // namespace

void SetExtMessageBoxHelpHandler(std::function<void(unsigned)> handler) {
    std::lock_guard lock(g_helpLock);
    g_helpHandler = std::move(handler);
}

int ExtMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t type, unsigned helpContextId) {
    // A single text becomes the list part, so when it is too tall it is the part that scrolls.
    return ExtMessageBox(owner, BoxParts{"", text, ""}, caption, type, helpContextId);
}

int ExtMessageBox(QWidget* owner, const BoxParts& text, const std::string& caption, uint32_t type,
                  unsigned helpContextId) {
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return ShowOnGuiThread(owner, text, caption, type, helpContextId);
    // A worker never shows a window: the GUI thread shows the box and the worker waits.
    QPointer<QWidget> guardedOwner(owner);
    // Stays IDCANCEL if the queued call never runs.
    int result = IDCANCEL;
    // The lambda captures locals by reference. That holds only because the blocking connection
    // keeps this worker waiting until the lambda has finished.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] { result = ShowOnGuiThread(guardedOwner.data(), text, caption, type, helpContextId); },
        Qt::BlockingQueuedConnection);
    return result;
}

// A positive screenWidth replaces only the width. The height is always the primary screen's.
CMsgBoxTemplate::CMsgBoxTemplate(const std::string& text, uint32_t type, unsigned helpContextId,
                                 int screenWidth)
    : CMsgBoxTemplate(BoxParts{"", text, ""}, type, helpContextId,
                      QSize(screenWidth > 0 ? screenWidth : AvailableScreen().width(),
                            AvailableScreen().height())) {}

CMsgBoxTemplate::CMsgBoxTemplate(const BoxParts& text, uint32_t type, unsigned helpContextId, QSize screen)
    : m_type(type), m_helpContextId(helpContextId) {
    if (screen.isEmpty())
        screen = AvailableScreen();
    m_screenWidth = screen.width();
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const bool hasIcon = IconOf(type) != QStyle::SP_CustomBase;
    const QSize iconSize = hasIcon ? QSize(kIconSide, kIconSide) : QSize();
    const int maxWidth = MsgBoxMaxTextWidth(screen.width(), iconSize.width());
    const int checkBit = MsgBoxCheckBit(type);
    const int checkWidth =
        checkBit ? metrics.horizontalAdvance(QString::fromStdString(LabelFor(checkBit, type))) : 0;
    std::vector<BoxPiece> pieces = PiecesOf(text, font, maxWidth);
    const int gap = metrics.lineSpacing();
    // A first layout, with the text's width and no height, measures the height taken by everything
    // but the text. BoxTextRoom turns that into the height left for the text, and after FitPieces
    // the final layout is made with the fitted size.
    const int otherHeight =
        LayOutMsgBox(type, QSize(ShownSize(pieces, gap).width(), 0), iconSize, checkWidth, screen.width())
            .client.height();
    FitPieces(pieces, BoxTextRoom(screen.height(), otherHeight), font, maxWidth, gap);
    m_layout = LayOutMsgBox(type, ShownSize(pieces, gap), iconSize, checkWidth, screen.width());

    // Controls are recorded in the order icon, text, buttons, check box. Build creates the widgets
    // in that same order.
    if (m_layout.hasIcon)
        AddItem(Kind::Icon, kMsgBoxIconId, m_layout.icon, "");
    AddTextItems(pieces);
    for (const MsgBoxControl& button : m_layout.buttons)
        AddItem(Kind::PushButton, button.id, button.rect, LabelFor(button.id, type));
    if (m_layout.hasCheck)
        AddItem(Kind::CheckBox, kMsgBoxCheckId, m_layout.check, LabelFor(checkBit, type));
}

void CMsgBoxTemplate::AddTextItems(const std::vector<BoxPiece>& pieces) {
    // An empty text still has its control, as a box without words has.
    if (pieces.empty())
        AddItem(Kind::Static, kMsgBoxTextId, m_layout.text, "");
    // The gap between text parts is one line spacing, the same value the constructor used when
    // fitting.
    const int gap = QFontMetrics(QApplication::font()).lineSpacing();
    int top = m_layout.text.top();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const BoxPiece& piece = pieces[i];
        // The last piece reaches down to the bottom of the text place. Each other piece takes its
        // shownHeight, and the next one starts one gap below it. For example, top 10 with height
        // 40 gives bottom 49, so with a gap of 16 the next piece starts at 66.
        const int bottom = i + 1 == pieces.size() ? m_layout.text.bottom() : top + piece.shownHeight - 1;
        const QRect place(QPoint(m_layout.text.left(), top), QPoint(m_layout.text.right(), bottom));
        AddItem(piece.scrolls ? Kind::ScrollingStatic : Kind::Static, kMsgBoxTextId + int(i), place,
                piece.text.toStdString());
        top = bottom + 1 + gap;
    }
}

bool CMsgBoxTemplate::AddItem(Kind kind, int id, const QRect& rect, const std::string& text) {
    // Once kMaxItems controls are recorded, further items are not added.
    if (m_items.size() >= kMaxItems)
        return false;
    const bool isText = kind == Kind::Static || kind == Kind::ScrollingStatic;
    m_items.push_back({kind, id, rect,
                       QString::fromStdString(isText ? text : std::string(fixedtext::FitUtf8(text, kMaxLabelBytes + 1)))});
    return true;
}

QDialog* CMsgBoxTemplate::Build(QWidget* owner, const std::string& caption) const {
    // The dialog is returned without a parent taking ownership away from the caller: Display wraps
    // it in unique_ptr, and tests delete it themselves.
    auto* dialog = new CMsgBoxDialog(owner, m_type, m_helpContextId);
    dialog->setWindowTitle(QString::fromStdString(caption));
    // Qt has no system-wide modality, so MB_SYSTEMMODAL becomes application modality.
    if (m_type & MB_SYSTEMMODAL)
        dialog->setWindowModality(Qt::ApplicationModal);
    // A box that must be answered with a button offers no Close item.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint |
                           (MsgBoxCanClose(m_type) ? Qt::WindowCloseButtonHint : Qt::Widget));
    const QString title = QString::fromStdString(caption);
    // For example, a caption needing 400 pixels on a 1024-pixel screen, with a 300-pixel client,
    // gains 100. The box becomes 400 wide, and every control moves right by 50, so the controls
    // stay centred.
    const int gained = std::max(0, std::min(WidthForTitle(title), m_screenWidth) - m_layout.client.width());
    dialog->setFixedSize(m_layout.client + QSize(gained, 0));
    QPushButton* defaultButton = nullptr;
    for (const Item& item : m_items) {
        QWidget* control = nullptr;
        switch (item.kind) {
            case Kind::Icon: {
                auto* label = new QLabel(dialog);
                label->setPixmap(
                    dialog->style()->standardIcon(IconOf(m_type)).pixmap(kIconSide, kIconSide));
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                control = label;
                break;
            }
            case Kind::Static:
                control = new CBoxText(item.text, dialog);
                break;
            case Kind::ScrollingStatic:
                control = ScrollingBoxText(item.text, item.rect.size(), dialog);
                break;
            case Kind::PushButton: {
                auto* button = new QPushButton(item.text, dialog);
                const int id = item.id;
                QObject::connect(button, &QPushButton::clicked, dialog,
                                 [dialog, id] { static_cast<CMsgBoxDialog*>(dialog)->Press(id); });
                if (id == MsgBoxDefaultId(m_type))
                    defaultButton = button;
                control = button;
                break;
            }
            case Kind::CheckBox: {
                auto* box = new QCheckBox(item.text, dialog);
                dialog->SetCheckBox(box);
                control = box;
                break;
            }
        }
        // Each widget is named after its control id, so callers such as tests can find it.
        control->setObjectName(QString::number(item.id));
        control->setGeometry(item.rect.translated(gained / 2, 0));
    }
    // The default button also takes focus, so Enter answers it at once.
    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    return dialog;
}

int CMsgBoxTemplate::Display(QWidget* owner, const std::string& caption) const {
    // The unique_ptr deletes the dialog once exec returns the value given to done.
    std::unique_ptr<QDialog> dialog(Build(owner, caption));
    return dialog->exec();
}
