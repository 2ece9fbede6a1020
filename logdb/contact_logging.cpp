/*
 * Fills a contact from a radio and the running contest, stores and removes its row, and works out
 * its points, multiplier flags and type. Station and contest are looked up through gStation on
 * each call and may be absent, in which case defaults apply; a missing radio reading or log
 * database throws instead. Adding goes through a recordset, whereas deletion finds the row by its
 * key values in the log database. Rescoring runs the country lookup, the multiplier tests, the
 * dupe test and the points in that order, and uses the contact's edit count to tell which answers
 * still hold afterwards.
 */
#include "logdb/contact_logging.h"

#include <algorithm>
#include <iterator>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/radio_services.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/edit_contact.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/walked_rows.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "core/station_services.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace {

// The shared pointer keeps the contest alive while the caller works with it, even if the station
// changes to another one meanwhile.
std::shared_ptr<Contest> ContactLoggingCurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }
std::shared_ptr<ContestInstance> ContactLoggingCurrentLog() {
    return gStation ? gStation->CurrentContestInstance() : nullptr;
}

// This computer's number in the network; 0 (the master) when no network manager says otherwise.
int MyStationNr() {
    return RunningNetworkStationNr().value_or(0);
}

}  // namespace

void Contact::UpdateContactInfoOn(int radioNr) {
    const auto radio = Installed(gRadioServices).Reading(radioNr);
    // Thrown before the first setter, so a radio without a reading leaves the contact as it was.
    if (!radio) throw ObjectNotSetError();
    SetTimestamp(CW::UtcNow());
    SetFreq(radio->frequency);
    SetXmitFrequency(radio->txFrequency);
    SetMode(radio->mode);
    // The radio's mode is only the starting value; gMode, where present, replaces it. It reads
    // m_Freq, so the frequency has to be set first.
    if (gMode) SetMode(gMode->ContactMode(radioNr, m_Freq));
    SetRadioNr(radioNr);
    SetContactNetworkedCompNr(gMyNetworkedNr);
    if (const auto c = ContactLoggingCurrentContest()) SetContestName(c->name());
    if (const auto log = ContactLoggingCurrentLog()) SetContestNR(log->ContestNR());
    if (gStation) SetStationPrefix(gStation->MyCall());
    // Scored only after frequency, mode and contest are set, because the contest's rules are
    // handed the whole contact. With no call yet, the points stay as they are.
    if (!m_CallSign.isEmpty()) ComputePoints();
    if (const auto log = ContactLoggingCurrentLog(); log && log->IsRoverMode() && gStation)
        SetRoverLocation(gStation->RoverQTH());
}

void Contact::ComputePoints() {
    const auto c = ContactLoggingCurrentContest();
    SetPoints(c ? c->ComputePoints(*this) : 0);
}

void Contact::LogContact(DBInterface::Recordset& aRecordSet) {
    CommonWithVemb::Guard(this, "Contact.LogContact", [&] {
        aRecordSet.AddNew();
        // A refused row leaves nothing new to point at.
        if (!ToRow(&aRecordSet, true, false, false)) return;
        // Moves the recordset to the row just added. Bof and Eof together mean that it holds no
        // rows, and then there is no position to set.
        if (!(aRecordSet.Bof() && aRecordSet.Eof())) aRecordSet.SetBookmark(aRecordSet.LastModified());
    });
}

void Contact::Edit() {
    CommonWithVemb::Guard(this, "Edit Contact", [&] {
        if (m_rs) m_rs->Edit();
    });
}

void Contact::EditRow(DBInterface::Recordset& rs) {
    FromRow(rs, true);
    // Keeps the address of the caller's recordset, not a copy, so rs must outlive any later use of
    // m_rs, such as Edit.
    m_rs = &rs;
    ShowEditContact(*this, true);
}

void Contact::EditData(bool Save) { ShowEditContact(*this, Save); }

bool Contact::DeleteContact() {
    // In multi-operator mode only the computer that logged a contact may delete it; the numbers
    // compared are network numbers, not radio numbers.
    if (gMultiOpMode && m_ContactNetworkedCompNr != MyStationNr()) {
        MsgBox(QStringLiteral("You may not delete contacts logged by another station while in "
                              "Networked-computer mode.  Ask station # ") +
                   QString::number(m_ContactNetworkedCompNr) + QStringLiteral(" to delete it."),
               vbCritical, QStringLiteral("Delete not performed!"));
        return false;
    }
    // The wording follows the same test on -1 that DeleteContactNoPrompt uses to choose between
    // moving and erasing, so the two must stay in step.
    const QString question = m_ContestNR == -1
                                 ? QStringLiteral("Are you sure you want to PERMANENTLY delete this contact with ")
                                 : QStringLiteral("Are you sure you want to move to DELETEDQS this contact with ");
    if (MsgBox(question + m_CallSign + QStringLiteral(" at ") + VB::FormatGeneralDate(m_Timestamp) +
                   QStringLiteral("?"),
               vbYesNo, QStringLiteral("Confirm Contact Delete")) != vbYes)
        return false;
    DeleteContactNoPrompt(false);
    // The network hears of the deletion only after the local one; if the database throws, nothing
    // is sent.
    if (gMultiOpMode && gMultiOpManager) gMultiOpManager->DeleteQSO(*this);
    return true;
}

void Contact::DeleteContactNoPrompt(bool ntwk) {
    // Not limited to the current log: the row is found by its key and its station.
    QString sql = m_ContestNR == -1 ? QStringLiteral("DELETE FROM ZUZOR WHERE ")
                                    : QStringLiteral("UPDATE ZUZOR SET ContestNR = -1 WHERE ");
    // For a contact in log 12 with ntwk false, the statement sets ContestNR to -1 where TS, Call
    // and RadioNR match. The contact's own m_ContestNR is not changed here, so a row is erased for
    // good only through a contact whose m_ContestNR is already -1.
    sql += QStringLiteral("TS = ? AND Call = ? AND ");
    sql += ntwk ? QStringLiteral("NetworkedCompNr = ?") : QStringLiteral("RadioNR = ?");
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    // The values are bound by position and must keep the order of the question marks: time, call,
    // then the station or radio number.
    DBInterface::gLogDatabase->Execute(
        sql, {DBInterface::DateTimeToSql(m_Timestamp), m_CallSign, ntwk ? m_ContactNetworkedCompNr : m_RadioNr});
    if (gStation) emit gStation->ContactDeleted(m_CallSign, m_Freq);
}

void Contact::Rescore() {
    // Remembered before the lookup, which may replace the prefix. The comparison below then marks
    // the contact changed by hand, since no setter runs for it here.
    const QString raw = m_CountryPrefixRaw;
    m_country->FindCountry(m_CallSign);
    SetBand(TovoLoggerCommon::BandFromFreq(m_Freq));
    if (raw != CountryPrefix()) m_IsChanged = true;

    // Drops the answers of an earlier scoring, so that none outlives the fields it was asked for.
    m_rescored = {};
    // Setters mark the contact changed when a value differs.
    bool mult[3] = {};
    mult[0] = DBInterface::IsMultiplier(*this);
    SetIsMultiplier1(mult[0] ? 1 : 0);
    const Contest* contest = gStation ? gStation->CurrentContestObject() : nullptr;
    // With no contest one kind is asked. With two kinds, the first two flags are set, asked ends
    // as 2, and the third flag keeps its present value unless the contact proves a dupe or not
    // workable.
    const int kinds = contest ? contest->Nummults() : 1;
    int asked = 1;
    if (kinds > 1) {
        mult[1] = DBInterface::IsMultiplierTwo(*this);
        SetIsMultiplier2(mult[1] ? 1 : 0);
        asked = 2;
    }
    if (kinds == 3) {
        mult[2] = DBInterface::IsMultiplierThree(*this);
        SetIsMultiplier3(mult[2] ? 1 : 0);
        asked = 3;
    }

    m_rescored.multKinds = asked;
    // Taken before the zone is filled in, so that an edit from here on can be told from the state
    // the multiplier tests saw.
    m_rescored.multEdits = m_fieldEdits;
    std::copy(std::begin(mult), std::end(mult), std::begin(m_rescored.mult));
    // A zone of 0 means none was given. It is filled in before the dupe test and the points rules,
    // which therefore see the default zone.
    if (m_ZN == 0) SetZN(m_country->DefaultCQZone(*this));

    const bool dupe = DBInterface::IsDuplicate(*this);
    quint32 afterDupe = m_fieldEdits;
    if (dupe) {
        // A dupe counts for nothing: no points and no multiplier.
        SetPoints(0);
        SetContactType(QStringLiteral("D"));
        SetIsMultiplier1(0);
        SetIsMultiplier2(0);
        SetIsMultiplier3(0);
        std::fill(std::begin(m_rescored.mult), std::end(m_rescored.mult), false);
        // The flags are the tests' outcome, not what they read: the dupe answer stands.
        afterDupe = m_fieldEdits;
    } else {
        ComputePoints();
        // An empty type also clears a D or N left by an earlier scoring when the contact now
        // counts.
        SetContactType(IsWorkable() ? QString() : QStringLiteral("N"));
        // A station the contest does not allow counts for nothing.
        if (DBInterface::IsNotWorkableType(m_ContactType)) {
            SetPoints(0);
            SetIsMultiplier1(0);
            SetIsMultiplier2(0);
            SetIsMultiplier3(0);
            std::fill(std::begin(m_rescored.mult), std::end(m_rescored.mult), false);
        }
    }
    // A field set after a test (a zone given only now, a key the points rules store) may
    // change its answer: the row then asks again.
    m_rescored.valid = true;
    m_rescored.edits = m_fieldEdits;
    // If the count was 7 after the dupe test and is 8 here, a field has changed since and the dupe
    // answer is not kept.
    m_rescored.dupeKnown = m_fieldEdits == afterDupe;
    m_rescored.dupe = dupe;
}

void Contact::SpotContact(bool IsWorked) {
    QString comment;
    if (const auto c = ContactLoggingCurrentContest()) comment = c->contestobj()->SpotInfo(*this);
    // Added whether or not the contest supplied a text, so with no contest the comment begins with
    // the space.
    if (!IsWorked) comment += QStringLiteral(" Self Spotted");
    // With no spot list installed the call ends here and has no effect on the contact's own
    // fields.
    if (!ContactLoggingHooks::AddSpotRow) return;
    ContactLoggingHooks::SpotRow spot;
    spot.call = m_CallSign;
    spot.timeText = TovoLoggerCommon::FormatDateTime(m_Timestamp);
    spot.kHz = m_Freq;
    spot.comment = comment;
    spot.xmitKHz = m_XmitFrequency;
    spot.spotter = gStation ? gStation->MyCall() : QString();
    spot.isWorked = IsWorked;
    spot.flag1 = true;
    spot.flag2 = false;
    ContactLoggingHooks::AddSpotRow(spot, *this);
}
