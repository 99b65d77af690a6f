#pragma once
// The two one-time hints (Best Fit before Copy Background, Undo All when a page opens): a text,
// OK and "Don't show this dialog in the future.". Answers whether that box was ticked.

#include <string>

class QWidget;

bool RunHintDialog(QWidget* parent, const std::string& text);
