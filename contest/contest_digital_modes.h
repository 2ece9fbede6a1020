#pragma once
// The digital mode a contest is worked in, where its rules allow a single one: the digital
// window opens in it, "PSK" typed in the call field means it, the log takes it as the mode of a
// contact without a digital window, and a refusal for any other mode says how to set it. And
// the mode commands the call field takes for the sound-card modems.

#include <QString>
#include <QStringList>

namespace ContestDigitalModes {

// The one digital mode the contest's rules accept, as the log names it ("PSK63"); empty where
// they accept several or do not say.
QString OnlyMode(const QString& contestKey);

// The same for the contest in use.
QString CurrentOnlyMode();

// The logged mode a mode command typed in the call field asks for: "PSK" the contest's one PSK
// mode (PSK31 where it has none), a PSK modem by the log's name ("PSK63") or fldigi's
// ("BPSK63") that mode, "RTTY" RTTY; empty for any other text.
QString ModeOfCommand(const QString& typed, const QString& contestKey);

// The mode commands the call field takes besides "RTTY" and "PSK".
const QStringList& ModemCommands();

// fldigi's name for a logged digital mode ("PSK63" -> "BPSK63"); empty for a mode fldigi's
// modem list does not have by that name.
QString FldigiModem(const QString& loggedMode);

// What a refusal of a contact in another mode adds: how the operator sets the contest's mode.
QString HowToSet(const QString& loggedMode);

}  // namespace ContestDigitalModes
