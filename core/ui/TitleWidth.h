#pragma once
// A box's title where the program draws the title bar itself (a Wayland compositor that leaves
// the decorations to the client): Qt centres the title in the bar and cuts it at the window
// buttons, so a box narrower than its title shows a cut title ("Open Password Protected Albur").
// Where the window manager draws the title bar (X11) the box keeps its own width.

class QString;
class QWidget;

// The width a box needs to show `title` whole in a title bar drawn by the program.
int TitleBarWidthFor(const QString& title);
// The width a box is given for `title`: that width where the program draws the title bar, none
// where the window manager draws it (X11): the manager shortens a long title itself, and a box
// widened there shows a blank strip beside its fixed layout.
int WidthForTitle(const QString& title);
// Widens `box` (a fixed size too) to WidthForTitle of its window title, never past its screen's
// available width; call it once the title is set.
void WidenToTitle(QWidget& box);
// Every dialog of the program is widened to its title as it shows (a dialog placed by its own
// rules that already has the width is left as it is). Call it once the application object exists.
void KeepDialogTitlesWhole();
