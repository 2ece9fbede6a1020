#pragma once
// The sent exchange a log may send. A new log proposes what the own station sends; where only
// the operator knows the value (the own oblast, department, province, area code, county,
// member number, power...) the proposal holds a placeholder that names it. Such a placeholder
// never goes out: the log dialog's OK and the Cabrillo export refuse a sent exchange that
// still holds one, with a message that says what to put there. One check for every contest.
// The message names where the value is put: `where` is said after "there" (the export sends
// the operator to File, Open Log in Database; the log dialog points at its own box).

#include <QString>
#include <QStringList>

class ContestInstance;
class IContest;

namespace SentExchangeCheck {

inline const QString kOpenLogInDatabase = QStringLiteral(" (File, Open Log in Database)");
inline const QString kThisDialogsBox = QStringLiteral(" (the Sent Exchange box of this dialog)");

// The placeholders of a proposal, each as the proposal writes it ("Your Oblast", "4 digit
// Grid"): its words that name a value instead of being one. A word is a value when it is a
// number, one of `ownWords` (the station's call, name, grid, state, section, country,
// continent), "DX", or a single letter; it names one when it holds a small letter (the sent
// exchange box upper-cases what is typed, so no operator wrote it) or is one of the
// upper-case placeholder words proposals use (COUNTY, DOK, CK, XX, HB0000, MYNAME). The words
// between two placeholder words belong to the phrase ("your EU area code").
QStringList Placeholders(const QString& proposal, const QStringList& ownWords);

// "" when `sent` holds none of the proposal's placeholders; else what to put there.
QString Refusal(const QString& proposal, const QString& sent, const QStringList& ownWords,
                const QString& where = kOpenLogInDatabase);

// The same for the log's contest, its proposal as File > New makes it for the own station,
// then ValueRefusal; an empty one as EmptyRefusal judges it. A rover's log is not checked: its
// location goes out from the county line and the rover location, never from the sent exchange box.
QString Refusal(IContest& rules, ContestInstance& log, const QString& sent, const QString& where = kOpenLogInDatabase);

// "" when the log may send an empty exchange; else what to put there. An empty sent exchange
// never goes out where the contest proposes a value to the own station, nor where the
// contest's own exchange check refuses empty boxes from another station of the own country
// (a Hungarian station's county in the HA DX contest). Where each contact's serial number goes
// out from its own box, the other station's number box holds that serial.
QString EmptyRefusal(IContest& rules, ContestInstance& log, const QString& where = kOpenLogInDatabase);

// "" when the contest's own exchange check takes `sent` from another station of the own
// station's country: the sent words typed into the contest's receive boxes in their order (or,
// where that is refused, the numbers into its number boxes and the rest into the others), as
// the entry window reads them. Else why the contest refuses it and what to put there. Only a
// refusal about the exchange counts (not one about the call, band, mode, time or who may be
// worked), and a sent
// exchange whose words do not fit the boxes one to one is taken (a lone exchange box takes the
// whole line, with the serial number before or after it where the serial goes out from its own
// box): the operator is never kept from a log with a value the check cannot place. Also ""
// where the contest's check cannot run, or judges by the log already open (a refusal about
// what is "sent", the state QSO parties) or by a list shipped as a sample only (EUPSKDX).
QString ValueRefusal(IContest& rules, ContestInstance& log, const QString& sent,
                     const QString& where = kOpenLogInDatabase);

// Why a sent exchange of that contest cannot be placed on its receive boxes ("" when it can):
// the words and the boxes do not pair one to one, or the contest reads its exchange as one line
// of its own (Sweepstakes). Such an exchange is never refused by ValueRefusal.
QString UnplacedReason(IContest& rules, const QString& sent);

// The own station's words a proposal may hold as real values.
QStringList OwnWords();

}  // namespace SentExchangeCheck
