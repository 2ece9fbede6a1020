/*
 * Hands out serial numbers so that two radios and several networked computers do not use one
 * twice. The shared state is gQSONrs, the highest number per band index, together with the
 * reservation and the last number of each radio. A reservation is one above the highest known
 * number; it raises the table at once and is announced to the other computers. Their messages
 * raise the table in turn, or are answered with this computer's table when their number is behind.
 * The table can be rebuilt from the log at any time, with the held reservations put back on top.
 */
#include "network/serial_numbers_table.h"

#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "network/globals.h"
#include "radio/radio_interface.h"

namespace {

std::shared_ptr<Contest> SerialNumbersCurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

// The band index of the radio's receive frequency; 0 when there is no such radio.
int BandIndexOfRadio(int radioNr) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    return radio ? TovoLoggerCommon::BandIndexFromFreq(radio->Frequency()) : 0;
}

int BandIndexOf(const std::shared_ptr<RadioInterface>& radio) {
    return radio ? TovoLoggerCommon::BandIndexFromFreq(radio->Frequency()) : 0;
}

// Entries merged through here can only grow, so a late or repeated message cannot lower a number.
void Raise(int& entry, int value) { entry = std::max(entry, value); }

// Any value but 1 yields radio 1, so the radio number has to pass IsValidRadio first.
int Other(int radioNr) { return radioNr == 1 ? 2 : 1; }

bool IsValidRadio(int radioNr) { return radioNr == 1 || radioNr == 2; }

void SendTableToAll() {
    if (gMultiOpManager && gIsQsoNrExchangeOn) gMultiOpManager->SendQSONrs(-1);
}

}  // namespace

namespace TovoLoggerCommon {

bool IsNumberedByBand() {
    const auto contest = SerialNumbersCurrentContest();
    return contest && contest->IsQsoNumbersByBand();
}

int MaxQSONr() { return *std::max_element(gQSONrs.begin(), gQSONrs.end()); }

int NextQSONr(int radioNr) {
    // With 5 and 9 as the only entries, whole-log numbering gives 10 on either band, while
    // numbering by band gives 6 on the band that holds 5.
    if (!IsNumberedByBand()) return MaxQSONr() + 1;
    return gQSONrs[BandIndexOfRadio(radioNr)] + 1;
}

int LastQSONrFor(int radioNr) { return IsValidRadio(radioNr) ? gLastQSONr[radioNr] : 0; }

void ReserveQSONr(int radioNr) {
    if (!IsValidRadio(radioNr)) return;
    // While the station is stacking calls for other stations in multi-operator mode, a number is
    // reserved only if "Partner Logging" is true, which is the default.
    if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsStackingForOtherStations() &&
        CommonWithVemb::GetSetting(QStringLiteral("Partner Logging"), QStringLiteral("True")).toUpper() !=
            QStringLiteral("TRUE"))
        return;
    const int other = Other(radioNr);
    if (IsNumberedByBand()) {
        gReservedQSONr[radioNr] = NextQSONr(radioNr);
    } else {
        const auto otherContact = gStation ? gStation->ContactFor(other) : nullptr;
        const bool otherIdle = !otherContact || otherContact->CallSign().isEmpty();
        const int lastSent = gLastLoggedContact[radioNr] ? gLastLoggedContact[radioNr]->SentNR() : 0;
        // The other radio's number is taken only if it is above the last one logged on this radio,
        // so the numbers a radio sends keep rising. If radio 2 is idle and holds 15, radio 1 takes
        // it after logging 14, but not after logging 16.
        if (otherIdle && gReservedQSONr[other] > 0 && lastSent < gReservedQSONr[other]) {
            // The other radio's call was abandoned: its number is used here rather than skipped.
            gReservedQSONr[radioNr] = gReservedQSONr[other];
            // Clearing it leaves the number with one radio only.
            gReservedQSONr[other] = 0;
        } else {
            gReservedQSONr[radioNr] = NextQSONr(radioNr);
        }
    }
    // The table counts reserved numbers as used, so the next NextQSONr already goes past this one
    // before the contact is logged.
    Raise(gQSONrs[BandIndexOfRadio(radioNr)], gReservedQSONr[radioNr]);
    if (gMultiOpManager) {
        const auto focus = gStation ? gStation->FocusRadio() : nullptr;
        gMultiOpManager->SendReserveNr(gReservedQSONr[radioNr], focus ? focus->Frequency() : 0);
    }
}

void ResetQSONrs(bool send) {
    for (int r : {1, 2}) {
        // Reservations must be zero before the reload below, because LoadQSONrsFromLog raises the
        // table to any that are still held.
        gLastQSONr[r] = 0;
        gReservedQSONr[r] = 0;
        if (gLastLoggedContact[r]) gLastLoggedContact[r]->SetSentNR(0);
    }
    LoadQSONrsFromLog(send);
}

void LoadQSONrsFromLog(bool send) {
    // The table is cleared before the checks, so without a log or a contest it stays at zero
    // instead of keeping old numbers.
    gQSONrs.fill(0);
    if (!DBInterface::gLogDatabase || !gStation || !gStation->CurrentContest() ||
        !gStation->CurrentContestInstance())
        return;
    auto rs = DBInterface::GetMaxSentNrByBand();
    for (; !rs.Eof(); rs.MoveNext()) {
        // The log holds the band in MHz and the lookup wants kHz: 14 becomes 14000. A band without
        // an index counts under index 1, and where several rows share an index the highest number
        // stands.
        int index = BandIndexFromFreq(rs.Field(QStringLiteral("Band")).toDouble() * 1000.0);
        if (index == 0) index = 1;
        Raise(gQSONrs[index], rs.Field(QStringLiteral("maxnr")).toInt());
    }
    // Reservations held by the radios survive the rebuild, also on a band the log does not
    // reach yet: otherwise the next reservation could hand out a number already held.
    Raise(gQSONrs[BandIndexOf(gStation->leftradio())], gReservedQSONr[1]);
    Raise(gQSONrs[BandIndexOf(gStation->rightradio())], gReservedQSONr[2]);
    // The table is sent only after the reservations are merged, so the other computers learn of
    // them too.
    if (gMultiOpMode && send) SendTableToAll();
    if (IsNumberedByBand()) {
        gLastQSONr[1] = gQSONrs[BandIndexOfRadio(1)];
        gLastQSONr[2] = gQSONrs[BandIndexOfRadio(2)];
    } else {
        gLastQSONr[1] = gLastQSONr[2] = MaxQSONr();
    }
}

void ReserveNrReceived(int nr, double frequencyHundredths) {
    const int index = BandIndexFromFreq(frequencyHundredths / 100.0);
    if (IsNumberedByBand()) {
        // With 20 in the entry, a received 21 is stored. A received 20 or less is already taken,
        // so the table goes out and shows the sender the higher numbers.
        if (gQSONrs[index] < nr)
            gQSONrs[index] = nr;
        else
            SendTableToAll();
        return;
    }
    // In whole-log numbering the number must beat every band's entry, not just that of its own
    // band.
    if (MaxQSONr() < nr) {
        gQSONrs[index] = nr;
    } else if (gQSONrs[index] == nr) {
        // The same number already stands on the same band, so it is only traced and no table is
        // sent.
        TraceNetworkMessage(QStringLiteral("Nr ") + QString::number(nr) + QStringLiteral(" reject avoided"), QString());
    } else {
        SendTableToAll();
    }
}

void QSONrsReceived(const QString& contestName, const QList<int>& numbers) {
    const auto contest = SerialNumbersCurrentContest();
    if (!contest || contest->name() != contestName || !gIsQsoNrExchangeOn) return;
    // The shorter length wins, so a list of another size cannot reach past the table's end.
    const int n = std::min<int>(int(numbers.size()), int(gQSONrs.size()));
    for (int i = 0; i < n; ++i) Raise(gQSONrs[i], numbers[i]);
}

void RejectNrReceived(int nr) {
    for (int r : {1, 2}) {
        // Both radios are checked because numbering by band lets them hold the same number on
        // different bands. The reservation is cleared before the station is told, so one made in
        // response is not wiped. The table keeps the rejected number, so the next one is higher.
        if (gReservedQSONr[r] != nr) continue;
        gReservedQSONr[r] = 0;
        if (gStation) gStation->RaiseRejectedQSONr(r);
    }
}

}  // namespace TovoLoggerCommon
