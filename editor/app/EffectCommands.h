#pragma once
// The editor's effect commands: whether an effect may start on the document, the message when
// it may not, and the dialog that runs it. The main frame sends each of them here.

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

class CQivImagerDoc;

namespace imager {

class CChildFrame;
class CMainFrame;
class CQivImagerView;

// Why the command cannot start on the document, or nothing when it can.
std::optional<std::string> EffectRefusal(int command, const CQivImagerDoc& doc);

// Records what the Rotate and Resize Region commands hand their dialogs (the centre and scale
// of a placed photo, the selection box).
void PrepareEffect(int command, CQivImagerDoc& doc);

// The dialog of an effect command; null for any other command.
std::unique_ptr<QDialog> MakeEffectDialog(int command, CQivImagerDoc& doc, CQivImagerView& view,
                                          QWidget* parent);

// The command as its menu item runs it: the refusal message, or the dialog run modally.
void RunEffectCommand(int command, CChildFrame& child, QWidget* parent);

// Registers every effect command, Add Text included, with the frame.
void RegisterEffectCommands(CMainFrame& frame);

}  // namespace imager
