#pragma once
// The macro language read as a list of pieces: plain text, the three marks "#" (serial
// number), "*" (own call) and "!" (the other station's call), and macros in braces with
// their name, argument and place. The message editor shows the problems found here, each
// with its place and a plain sentence; the expander itself keeps going over problems as the
// operator's messages always did (unknown names stay in the text, braces included).

#include <QList>
#include <QString>

namespace Macros {

struct MacroToken {
    enum Kind { Text, Mark, Macro };
    Kind kind = Text;
    // The piece as written ("{CAT1ASC FA;}", "#", "CQ TEST ").
    QString text;
    // Macros: the name in upper case without braces ("CAT1ASC", "MYCALL", "H") and the
    // argument as written after it (" FA;", "0D0A", "&A&B&2&").
    QString name;
    QString argument;
    // Where the piece starts in the message (0-based) and its length.
    qsizetype position = 0;
    qsizetype length = 0;
    // The name is one of the language's macros (always true for marks and text).
    bool known = true;
};

struct MacroProblem {
    qsizetype position = 0;  // 0-based, where the macro (or the lone "{") starts
    QString message;
    bool operator==(const MacroProblem&) const = default;
};

// The message as its pieces, in order; the pieces' texts joined give the message again.
QList<MacroToken> Tokenize(const QString& message);

// Which macros a message may hold besides the language's own: a message the digital windows
// send may also hold the macros they act on ({RX}, {PROFILE0}-{PROFILE8}, {DELALL}, {DELTOP},
// {DELSEL}, {FILE:...}, {QTC}).
enum class MacroSet { Language, DigitalWindow };

// Every problem of the message: a "{" without its "}", a name that is no macro, and
// arguments the macro cannot use (odd or non-hexadecimal CAT bytes, a delay that is no
// number, a "{CTRLF" form, the fields or modulus of a rotation macro).
QList<MacroProblem> CheckMacros(const QString& message, MacroSet set = MacroSet::Language);

// The name is a macro of the language (any case; without braces).
bool IsMacroName(const QString& name);

}  // namespace Macros
