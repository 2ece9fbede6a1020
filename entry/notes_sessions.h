#pragma once
// Notes on contacts, and the dupe sessions ("tours") of contests in which a station may be
// worked again in each session.

#include <QString>

namespace TovoLoggerCommon {
// Stores a note: on the focus window's contact while it has a call (written when it is
// logged), else on the last contact this computer logged, which is rewritten in the log and
// sent to the networked computers. Asks for the note when the text is empty.
void EditNote(QString& text);
}  // namespace TovoLoggerCommon

namespace NotesSessions {
// The dupe queries and the contest rules read the radio-1 window's session from here on.
void Install();
}  // namespace NotesSessions
