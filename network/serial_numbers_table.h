#pragma once
// Serial numbering of the entry windows: the highest number used or reserved per band, the
// number reserved for each radio's current contact and the last number each radio sent.
// Numbers run per band or over the whole log, as the contest chooses; with two radios and
// with networked computers no number is given twice.

#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "core/band_plan.h"

class Contact;

// The highest serial number logged or reserved, by band index (index 0: a frequency on no band).
inline std::array<int, TovoLoggerCommon::kBandCount + 1> gQSONrs{};
// The number reserved for the current contact of radio 1 and 2 (index 0 unused); 0 = none.
inline int gReservedQSONr[3] = {0, 0, 0};
// The highest number sent so far per radio.
inline int gLastQSONr[3] = {0, 0, 0};
// A copy of the last contact each radio logged; its SentNR is the last number that radio sent.
inline std::shared_ptr<Contact> gLastLoggedContact[3];
// The radio number of the entry window editing a logged contact; 0 = none. While set, that
// window neither re-stamps its contact nor reserves numbers.
inline int gQuickEditRadioNr = 0;
// The SentNR of the contact being quick-edited (the serial-number macro sends it then).
inline int gQuickEditSentNr = 0;
// Follow-on contacts of a QSO-party county split take new sent and received numbers.
inline bool gCountyLineIncrementNrs = false;

namespace TovoLoggerCommon {

// Numbers run per band in the current contest.
bool IsNumberedByBand();
// The next number for the radio: per band the entry of its band + 1, else MaxQSONr + 1.
int NextQSONr(int radioNr);
// The largest entry of gQSONrs (0 when all are 0).
int MaxQSONr();
// gLastQSONr of the radio.
int LastQSONrFor(int radioNr);
// Reserves the next number for the radio (a free reservation of the other radio is taken over
// in whole-log numbering) and tells the networked computers.
void ReserveQSONr(int radioNr);
// Forgets every reservation and last number, then rebuilds the table from the log.
void ResetQSONrs(bool send);
// Rebuilds the table from the log; reservations held by the radios survive.
void LoadQSONrsFromLog(bool send);

// ---- messages of the networked computers ----
// "ReserveNr": a number reserved on another computer, its frequency in hundredths of kHz.
void ReserveNrReceived(int nr, double frequencyHundredths);
// "QSONRS": another computer's table (one number per band index).
void QSONrsReceived(const QString& contestName, const QList<int>& numbers);
// "RejectNr": a radio's reservation of that number is void; the station raises RejectedQSONr.
void RejectNrReceived(int nr);

}  // namespace TovoLoggerCommon
