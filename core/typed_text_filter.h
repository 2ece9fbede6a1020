#pragma once
// Key filters of text boxes: each typed character passes a function before it reaches the
// box, which may change it (upper case) or drop it (an empty result). Pasted text and text
// set by code are not filtered, as with the classic KeyPress handlers.

#include <QString>
#include <functional>

class QLineEdit;
class QComboBox;

namespace TovoLoggerCommon {

using TypedTextFilter = std::function<QString(const QString& typed)>;

void FilterTypedText(QLineEdit* box, TypedTextFilter filter);
// The same on the edit box of an editable combo box.
void FilterTypedText(QComboBox* box, TypedTextFilter filter);

// Filters: every character upper-cased; the punctuation that no call, section or locator
// holds dropped ("+" and "-" kept), the rest upper-cased.
QString UpperCaseTyped(const QString& typed);
QString NoPunctuationUpperCaseTyped(const QString& typed);

}  // namespace TovoLoggerCommon
