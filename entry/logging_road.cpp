// The road from a filled-in entry window to a contact in the log: the checks that may refuse
// the contact (in a fixed order, each with its message), the write, and what follows a
// logged contact (also in a fixed order).

#include "entry/logging_road.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "contest/score_document.h"
#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/dialog_helpers.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "contest/globals.h"
#include "core/mode.h"
#include "station/scheduler.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact_persistence.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/logged_calls.h"
#include "windows/log_window.h"
#include "logdb/network_record.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "messages/digital_sending.h"

using CommonWithVemb::GetSetting;

namespace {

const QString kCantLog = QStringLiteral("Can't log contact!");

bool IsOn(const QString& key, const QString& fallback) {
    return GetSetting(key, fallback).toUpper() == QStringLiteral("TRUE");
}

// A refusal: the attempt ends with nothing written.
struct Refused {};

// A logged contact goes to every networked computer. The option is read from memory (its
// menu item keeps it in step with the settings file): each contact waits for this answer.
bool ShouldSendToNetwork() { return gMultiOpMode && !gIsShuttingDown && gMultiOpManager && gLogQsAtAllStations; }

// The contact being logged went out already, right after its row was committed.
bool sentToNetwork = false;

void LoggingRoadSetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// Letters, digits and "/" between parts that are not empty: what every station's call is made
// of. Text a contest took from a junk exchange ("JA1XYZ-1", "OH2ABC/") is no call.
bool HasCallShape(const QString& call) {
    if (!TovoLoggerCommon::IsCallCharacters(call.toUpper())) return false;
    for (const QStringView part : QStringView(call).split(u'/'))
        if (part.isEmpty()) return false;
    return true;
}

// A box's number as typed, within what the contact's fields hold: a number beyond the log's
// number columns stays beyond them (never wrapped or cut to their limit), and the log refuses
// it before the row is written.
int NumberOf(const QString& text) { return VB::ValLong(text.trimmed()); }

// The limits of the log's number columns (serial, check, zone).
constexpr int kColumnMax = 32767;
constexpr int kColumnMin = -32768;

bool FitsColumn(int value) { return value >= kColumnMin && value <= kColumnMax; }

// The largest of the whole numbers written in the text (each run of digits, its sign aside),
// as a double so that no digit string overflows.
double LargestTypedNumber(const QString& text) {
    double largest = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        double value = 0;
        for (; i < text.size() && text[i].isDigit(); ++i) value = value * 10 + text[i].digitValue();
        largest = std::max(largest, value);
    }
    return largest;
}

// Why the contact cannot be logged as typed: a serial, check, zone or power that does not fit
// what the log holds, whatever the box held before the operator typed into it; empty when
// every number fits. Asked after the contest's own checks, whose message comes first, and
// also for a contact the operator insists on: such a number is refused, never wrapped or cut.
QString NumberBeyondTheLog(EntryWindow& w, const Contact& c, const QString& contestName) {
    auto visible = [](QLineEdit* box) { return box && !box->isHidden(); };
    auto text = [](QLineEdit* box) { return box->text().trimmed(); };
    static const QString kSerial = QStringLiteral("Serial Number Exceeds 32767");
    // Read by the boxes as typed, or by the contest from its exchange.
    if (!FitsColumn(c.NR())) return kSerial;
    if (!FitsColumn(c.CK())) return QStringLiteral("Check Exceeds 32767");
    if (!FitsColumn(c.ZN())) return QStringLiteral("Zone Exceeds 32767");
    if (visible(w.SntNrText) && std::abs(VB::Val(text(w.SntNrText))) > 2147483647.0) return kSerial;
    if (visible(w.PowerText) && LargestTypedNumber(text(w.PowerText)) > kColumnMax)
        return QStringLiteral("Power Exceeds 32767");
    // A number the exchange box or the one-line exchange carries: the contests that take a
    // longer number there (a city code) keep it as text.
    if (visible(w.SSExchange) && LargestTypedNumber(text(w.SSExchange)) > kColumnMax) return kSerial;
    static const QStringList kLongNumberExchanges = {QStringLiteral("JADOMESTIC"), QStringLiteral("RFCHAMPCW"),
                                                     QStringLiteral("CME")};
    if (visible(w.Exchange1Text) && !kLongNumberExchanges.contains(contestName) &&
        VB::IsNumeric(text(w.Exchange1Text)) && std::abs(VB::Val(text(w.Exchange1Text))) > kColumnMax)
        return kSerial;
    // A contest that reads a number at the columns' limit from a box that held more digits
    // than fit: the limit is no number the station sent.
    double typed = 0;
    for (QLineEdit* box : {w.RcvNrText, w.CQZoneText, w.Exchange1Text, w.SectionText, w.MiscText, w.SSExchange})
        if (visible(box)) typed = std::max(typed, LargestTypedNumber(text(box)));
    if (typed > kColumnMax) {
        auto atLimit = [](int v) { return v == kColumnMax || v == kColumnMin; };
        if (atLimit(c.NR())) return kSerial;
        if (atLimit(c.CK())) return QStringLiteral("Check Exceeds 32767");
        if (atLimit(c.ZN())) return QStringLiteral("Zone Exceeds 32767");
    }
    return {};
}

// The visible exchange boxes and the call written into the window's contact, as the boxes'
// change handlers do while the operator types; a box already in step changes nothing. Kept
// for callers that fill the boxes without their handlers (the macro expander, tests).
void ContactFromFields(EntryWindow& w, Contact& c) {
    const bool quickEdit = gQuickEditRadioNr != 0 && gQuickEditRadioNr == w.RadioNr();
    const QString call = w.CallSign->text().trimmed().toUpper();
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    auto visible = [](QLineEdit* box) { return box && !box->isHidden(); };
    if (!call.isEmpty() && c.CallSign() != call) {
        c.SetCallSign(call);
        // A call named in the one-line exchange corrects the call field's, as it did while typed:
        // the call the exchange names is the call logged.
        if (visible(w.SSExchange) && contest) contest->Exchange1Changed(c, w.SSExchange);
    }
    if (visible(w.Exchange1Text) && c.Exchange1() != w.Exchange1Text->text().trimmed()) {
        c.SetExchange1(w.Exchange1Text->text().trimmed());
        if (contest) contest->Exchange1Changed(c, w.Exchange1Text);
    }
    if (visible(w.NameText) && c.name() != w.NameText->text()) {
        c.Setname(w.NameText->text());
        if (contest) contest->NameChanged(c, w.NameText);
    }
    if (visible(w.SectionText)) c.SetSect(w.SectionText->text().trimmed());
    if (visible(w.MiscText)) c.SetMiscText(w.MiscText->text().trimmed());
    if (visible(w.SNTText)) c.SetSNT(w.SNTText->text().trimmed());
    if (visible(w.RCVText)) c.SetRCV(w.RCVText->text().trimmed());
    if (visible(w.SntNrText)) c.SetSentNR(NumberOf(w.SntNrText->text()));
    if (visible(w.RcvNrText)) {
        c.SetNR(NumberOf(w.RcvNrText->text()));
        // In WAE 0 is a number a station may send: an empty box stays "no number" (-1).
        if (contest && contest->name().startsWith(QLatin1String("WAE")) && w.RcvNrText->text().trimmed().isEmpty())
            c.SetNR(-1);
    }
    if (visible(w.CQZoneText)) c.SetZN(NumberOf(w.CQZoneText->text()));
    if (visible(w.GridSquareText)) c.SetGridSquare(w.GridSquareText->text());
    if (visible(w.PowerText)) c.SetPower(w.PowerText->text());
    if (visible(w.CommentText)) c.SetComment(w.CommentText->text());
    // The zones the window fills in while their boxes stay empty (the info line shows them): a
    // contact entered straight from the call box logs them, not the empty boxes.
    w.SetDefaultZones();
    // As after every change of a box: stamped from the radio, which also scores it.
    if (!quickEdit && gStation)
        if (gStation->RadioFor(w.RadioNr())) c.UpdateContactInfoOn(w.RadioNr());
}


}  // namespace

bool LogContactOfWindow(EntryWindow& window, bool resetRX, bool force) {
    window.LogContact(force, resetRX);
    return !window.LogFailed;
}

// ================================================================ entry points

void EntryWindow::ConnectLoggingRoad() {
    connect(LogIt, &QPushButton::clicked, this, &EntryWindow::LogIt_Click, Qt::UniqueConnection);
    // The spotting buttons and the Running box.
    connect(Store, &QPushButton::clicked, this, &EntryWindow::Store_Click, Qt::UniqueConnection);
    connect(Mark, &QPushButton::clicked, this, &EntryWindow::Mark_Click, Qt::UniqueConnection);
    connect(Buck, &QPushButton::clicked, this, &EntryWindow::Buck_Click, Qt::UniqueConnection);
    connect(SpotIt, &QPushButton::clicked, this, &EntryWindow::SpotIt_Click, Qt::UniqueConnection);
    connect(RunBox, &QCheckBox::clicked, this, &EntryWindow::RunBox_MouseUp, Qt::UniqueConnection);
    ConnectRunLabel();
    if (!stn) return;
    connect(stn, &Station::ContactLogged, this, &EntryWindow::stn_ContactLogged, Qt::UniqueConnection);
    connect(stn, &Station::LogTableRefreshed, this, &EntryWindow::stn_LogTableRefreshed, Qt::UniqueConnection);
    connect(stn, &Station::ContactChanged, this, &EntryWindow::stn_ContactChanged, Qt::UniqueConnection);
    connect(stn, &Station::ContactDeleted, this, &EntryWindow::stn_ContactDeleted, Qt::UniqueConnection);
    connect(stn, &Station::RejectedQSONr, this, &EntryWindow::stn_RejectedQSONr, Qt::UniqueConnection);
    connect(stn, &Station::SpotAtFrequency, this, &EntryWindow::stn_SpotAtFrequency, Qt::UniqueConnection);
}

void EntryWindow::LogIt_Click() {
    if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsStackingForOtherStations() &&
        !IsOn(QStringLiteral("Partner Logging"), QStringLiteral("True")))
        return;
    LogContact(false, true);
}

void EntryWindow::LogContact(bool force, bool resetRx) {
    const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
    if (!contact) {
        LogFailed = true;
        return;
    }
    m_contact = contact;
    ConfirmedError.clear();
    ContactFromFields(*this, *contact);
    const auto contest = stn->CurrentContest();
    if (contest && contest->name() == QStringLiteral("QSOPARTY")) {
        LogQsoPartyContact(force, resetRx);
        return;
    }
    LogContact2(force, resetRx, stn->RoverQTH(), false);
}

// ================================================================ one contact

void EntryWindow::LogContact2(bool force, bool resetRx, const QString& roverQTH, bool followOn) {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("LogContact2"), TovoLoggerCommon::kTracePerformance);
    int stage = 1;
    auto refuse = [&] { throw Refused{}; };
    auto body = [&] {
        LogFailed = false;
        gStackedCallPopped = false;
        const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
        if (!contact) refuse();
        const auto radio = stn->RadioFor(m_radioNr);

        stage = 2;
        if (!radio || radio->Mode().isEmpty()) {
            gSuspendRadioTimeout = true;
            MsgBox(QStringLiteral("The radio mode is not set. The radio may not be connected."), vbCritical,
                   QStringLiteral("Error"));
            refuse();
        }
        stage = 3;
        const double freq = radio->Frequency();
        if (freq == 0) {
            gSuspendRadioTimeout = true;
            MsgBox(QStringLiteral("The frequency is 0.  The radio may not be connected."), vbCritical,
                   QStringLiteral("Error"));
            refuse();
        }
        stage = 4;
        if (TovoLoggerCommon::BandIndexFromFreq(freq) == 0) {
            gSuspendRadioTimeout = true;
            MsgBox(QStringLiteral("The frequency ") + VB::FormatFixed(freq, 2) +
                       QStringLiteral(" is out of band.  The radio may not be connected."),
                   vbCritical, QStringLiteral("Error"));
            refuse();
        }
        stage = 5;
        if (VB::Val(RcvNrText->text().trimmed()) > 32767) {
            ConfirmInvalidQSO(QStringLiteral("Serial Number Exceeds 32767"), kCantLog, false);
            refuse();
        }

        stage = 6;
        if (contact->Freq() == 0) contact->SetFreq(freq);
        contact->SetRadioInterfaced(radio->IsNoRadio() ? 0 : 1);
        if (contact->XmitFrequency() == 0) contact->SetXmitFrequency(radio->TXFreq());
        if (contact->Mode().isEmpty() && gMode) contact->SetMode(gMode->ContactMode(m_radioNr, -1));

        stage = 7;
        if (!force) {
            const auto contest = stn->CurrentContest();
            // An untouched zone box holds the call's zone by now (ContactFromFields): one left
            // at 0 was emptied, or the call's country has none.
            const bool zoneBox = CQZoneText && !CQZoneText->isHidden();
            QString error = contest ? contest->QsoErrorString(m_radioNr, zoneBox) : QString();
            if (!error.isEmpty() && contest->name() == QStringLiteral("QSOPARTY")) {
                contest->Exchange1Changed(*contact, Exchange1Text);
                error = contest->QsoErrorString(m_radioNr, zoneBox);
            }
            if (!error.isEmpty()) {
                // A name or QTH the rules cut to its length shows cut, so that the next Enter
                // logs what the operator was shown instead of the long text again.
                auto showCut = [](QLineEdit* box, const QString& value) {
                    const QString typed = box ? box->text().trimmed() : QString();
                    if (box && !box->isHidden() && !value.isEmpty() && value.size() < typed.size() && typed.startsWith(value))
                        box->setText(value);
                };
                showCut(NameText, contact->name());
                showCut(SectionText, contact->Sect());
                if (!ConfirmInvalidQSO(error, kCantLog, true)) refuse();
                ConfirmedError = error;
                LogContact2(true, resetRx, roverQTH, followOn);
                return;
            }
        }

        // Refused, not forced: the log cannot hold the number.
        const auto numbersContest = stn->CurrentContest();
        if (const QString beyond =
                NumberBeyondTheLog(*this, *contact, numbersContest ? numbersContest->name() : QString());
            !beyond.isEmpty()) {
            ConfirmInvalidQSO(beyond, kCantLog, false);
            refuse();
        }

        stage = 8;
        if (!followOn) {
            LoggingRoadSetTextColor(CallSign, gColorWindowText);
            if (contact->CallSign() != CallSign->text()) CallSign->setText(contact->CallSign());
            if (CallSign->text().isEmpty()) refuse();
            ReserveSerialNr();
            LastReceivedNr = contact->NR();
        } else if (gCountyLineIncrementNrs) {
            TovoLoggerCommon::ReserveQSONr(m_radioNr);
            contact->SetSentNR(gReservedQSONr[m_radioNr]);
            LastReceivedNr += 1;
            contact->SetNR(LastReceivedNr);
        }

        stage = 9;
        const QString call = contact->CallSign();
        bool hasDigit = false, hasLetter = false;
        for (const QChar ch : call) {
            hasDigit = hasDigit || ch.isDigit();
            hasLetter = hasLetter || (ch.toUpper() >= QLatin1Char('A') && ch.toUpper() <= QLatin1Char('Z'));
        }
        if ((!hasDigit && call != QStringLiteral("OBRU")) || !HasCallShape(call)) {
            if (!followOn) ConfirmInvalidQSO(QStringLiteral("Missing/Invalid Callsign"), kCantLog, false);
            refuse();
        }
        if (!hasLetter) {
            if (!followOn) ConfirmInvalidQSO(QStringLiteral("Callsign"), kCantLog, false);
            refuse();
        }

        stage = 10;
        const auto log = stn->CurrentContestInstance();
        if (log && log->IsRoverMode()) {
            if (roverQTH.isEmpty()) {
                ConfirmInvalidQSO(QStringLiteral("Rover Mode selected, Rover QTH is blank"), kCantLog, false);
                refuse();
            }
            contact->SetRoverLocation(roverQTH);
        }

        stage = 11;
        if (IsRunning() && !CallsStacked && gSpotManager && gLastLoggedContact[m_radioNr])
            gSpotManager->DeleteExactSpot(gLastLoggedContact[m_radioNr]->CallSign(), contact->Freq());

        stage = 12;
        if (!followOn && gQuickEditRadioNr != m_radioNr) contact->SetTimestamp(CW::UtcNow());
        stage = 13;
        // A zone box the operator emptied stays empty where the rules accept that: the zone
        // of the call's country is logged only for an exchange he has not touched.
        if (contact->ZN() == 0 && (CQZoneText->isHidden() || !ExchangeTyped))
            contact->SetZN(contact->Country().DefaultCQZone(*contact));
        stage = 14;
        IsExchangeAlreadySent = false;
        IsTUAlreadySent = false;
        stage = 15;
        if (gMode) contact->SetMode(gMode->ContactMode(m_radioNr, -1));
        contact->SetRun1Run2(mnu_ConfigRun2 && mnu_ConfigRun2->isChecked() ? 2 : 1);

        stage = 16;
        // Both options are kept in memory by their menu items and start-up: the road reads no file.
        if (gMultiOpMode && gDontWorkNonMults &&
            !contact->IsAnyMult()) {
            gSuspendRadioTimeout = true;
            MsgBox(QStringLiteral("This contact cannot be logged because it is not a multiplier.") + QChar('\r') +
                       QStringLiteral("To log non-mults on this computer, uncheck the non-mults option in the "
                                      "Config/Networked-computer Tools menu."),
                   vbCritical, QStringLiteral("Don't work non-mults option selection!"));
            refuse();
        }
        if (resetRx) ResetRxFreqAfterLog();

        stage = 18;
        contact->SetOperator(gOperator);
        stage = 19;
        const QString badField = contact->ErrorCheckData();
        if (!badField.isEmpty()) {
            gSuspendRadioTimeout = true;
            MsgBox(QStringLiteral("This contact cannot be logged because the ") + badField +
                       QStringLiteral(" field contains an error. "),
                   vbCritical, QStringLiteral("Contact Data Error"));
            refuse();
        }

        stage = 20;
        TovoLoggerCommon::CheckEscapeWhileSending();
        if (followOn) {
            QDateTime next = LastLoggedTime.addSecs(2);
            next.setTime(QTime(next.time().hour(), next.time().minute(), next.time().second()));
            contact->SetTimestamp(next);
        }
        // A second this computer has used already in the log is not the new row's: the other
        // computers know a row by its second and its computer.
        contact->SetTimestamp(
            DBInterface::FirstFreeSecond(contact->Timestamp(), int(contact->ContactNetworkedCompNr())));
        LastLoggedTime = contact->Timestamp();
        DBInterface::Recordset own;
        DBInterface::Recordset* rs = &TovoLoggerCommon::LogRowsRecordset(own);
        // Contact.LogContact, with its answer: a row the database refused (its time stamp is
        // taken) is no logged contact, and nothing after the write may act as if it were.
        rs->AddNew();
        // The other computers get the contact as soon as its row is committed: its journal
        // line, the score and the windows follow, and a failure among them leaves the row
        // stored here as it is there.
        sentToNetwork = false;
        // Asked before the write: nothing but the send stands between the commit and the
        // other computers.
        const bool toNetwork = ShouldSendToNetwork();
        auto sendStored = [&] {
            if (DBInterface::gLogDatabase && DBInterface::gLogDatabase->TransactionDepth() > 0) return;
            if (!toNetwork || !gMultiOpManager || gIsShuttingDown) return;
            sentToNetwork = true;
            try {
                Contact sent;
                sent.CopyFrom(*contact);
                sent.SetOperator(contact->Operator());
                gMultiOpManager->SendQSO(sent, -1, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
            } catch (...) {
                if (!CommonWithVemb::IsCompiled()) throw;
                CommonWithVemb::ErrorHandler(kEntryWindowName, QStringLiteral("LogContact2 send"), QString(),
                                             std::current_exception());
            }
        };
        if (!contact->ToRow(rs, true, false, false, sendStored)) refuse();
        if (!(rs->Bof() && rs->Eof())) rs->SetBookmark(rs->LastModified());
        // A logged dupe raises no ContactLogged (it does not count), yet it is in the log.
        if (contact->ContactType() == QLatin1String("D")) LogWindow::ContactWrittenIfLoaded(contact);

        stage = 21;
        auto copy = std::make_shared<Contact>();
        copy->CopyFrom(*contact);
        copy->SetOperator(contact->Operator());
        const bool isMult =
            copy->IsMultiplier1() != 0 || copy->IsMultiplier2() != 0 || copy->IsMultiplier3() != 0;
        AfterContactLogged(copy, isMult);
    };
    try {
        body();
    } catch (const Refused&) {
        LogFailed = true;
    } catch (...) {
        LogFailed = true;
        if (!CommonWithVemb::IsCompiled()) throw;
        CommonWithVemb::ErrorHandler(kEntryWindowName, QStringLiteral("LogContact2 -") + QString::number(stage) + QLatin1Char(' '),
                                     QString(), std::current_exception());
    }
}

void EntryWindow::AfterContactLogged(const std::shared_ptr<Contact>& copy, bool isMult) {
    gLastLoggedTime = CW::UtcNow();
    gIsLoggedSwapDone = false;
    if (gQTCState == QStringLiteral("QSO")) gLastLoggedContact[m_radioNr] = copy;
    TovoLoggerCommon::CheckEscapeWhileSending();
    if (gScheduler) gScheduler->RecentlyLoggedQSO = true;
    DBInterface::AddLoggedCall(copy->CallSign());
    gReservedQSONr[m_radioNr] = 0;
    ExchangeTyped = false;
    UpdateContactCounts();
    TovoLoggerCommon::CheckEscapeWhileSending();

    const bool running = IsRunning();
    if (gMultiOpMode && !gIsShuttingDown && gMultiOpManager) {
        if (!std::exchange(sentToNetwork, false) && ShouldSendToNetwork())
            gMultiOpManager->SendQSO(*copy, -1, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
        if (running && stn->ActiveRadio()) gMultiOpManager->SetMyCQFrequency(stn->ActiveRadio()->TXFreq());
    }
    if (gTovoInterface && gTovoInterface->IsBroadcastContact()) TovoLoggerCommon::BroadcastContact(*copy);

    if (!running) CallFrame->setTitle(QString());
    if (const auto contest = stn->CurrentContest(); contest && stn->FocusContact()) {
        QString caption = contest->FrameText();
        if (contest->IsARRLSS())
            caption = QStringLiteral("NR   Prec   CK   Sect");
        else if (contest->IsARRLRR())
            caption = QStringLiteral("Name   CK   St/Pr/Dx");
        SetExchangeCaption(caption);
    }
    mnu_EditWipe_Click();
    TovoLoggerCommon::CheckEscapeWhileSending();
    if (gScheduler) gScheduler->SetLogContactGroup(isMult);

    if (gQTCState == QStringLiteral("QSO") && !running && mnu_ConfigSpotAllQs && mnu_ConfigSpotAllQs->isChecked() &&
        SharedCode::IsFormLoaded(QStringLiteral("PacketWindow"))) {
        const auto spot =
            gSpotManager ? gSpotManager->CheckForSpotAtFrequency(copy->Freq(), copy->CallSign(), false, QString())
                         : nullptr;
        const bool sameCall = spot && gSpotManager->IsSpotOfCall(spot, copy->CallSign());
        if (!sameCall) {
            const auto contest = stn->CurrentContest();
            const QString comment = contest ? contest->contestobj()->SpotInfo(*copy) : QString();
            SpotItCommand(false, comment);
            // Only a frequency nobody holds gets the station into the spot store.
            if (!spot) copy->SpotContact(true);
        }
    } else if (!running && IsOn(QStringLiteral("Show NonWorkable Spots"), QStringLiteral("True"))) {
        copy->SpotContact(true);
    }
    TovoLoggerCommon::CheckEscapeWhileSending();

    if (CallFrame->title() == QStringLiteral("QuickEdit")) CallFrame->setTitle(QString());
    EditBtn->setEnabled(true);
    if (const auto next = stn->CurrentContact(m_radioNr)) SetUpForQTCsOrNot(*next);
    if (gSpotManager) {
        gSpotManager->UpdateStationsCachedData(*copy);
        gSpotManager->StationWorked(*copy);
    }
    if (isMult) emit stn->MultWorked(copy);
    const auto radio = stn->RadioFor(m_radioNr);
    if (!running && radio) stn->CheckForSpotAtFrequency(radio->Frequency(), m_radioNr);
    const double band = radio ? TovoLoggerCommon::BandFromFreq(radio->Frequency()) : 0;
    if (band != LastLoggedBand) {
        LastLoggedBand = band;
        BandChangeTime = CW::UtcNow();
    }
    // Logged for the record, yet it counts nothing: the operator is told why.
    if (const auto contest = stn->CurrentContest()) {
        QString notCounted = contest->NotCounted(copy->Freq(), copy->Mode());
        // ... and so is a station the contest does not allow, as its grey call shows.
        if (notCounted.isEmpty() && !copy->CallSign().isEmpty() && !contest->IsWorkable(*copy))
            notCounted = copy->CallSign() + QStringLiteral(" may not be worked in this contest: 0 points");
        if (!notCounted.isEmpty()) TovoLoggerCommon::StatusBarMessage(notCounted, true, false, m_radioNr);
    }
}

// ================================================================ refusals

bool EntryWindow::ConfirmInvalidQSO(const QString& text, const QString& title, bool ask) {
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString shown = StatusPanels[0]->text();
    // The warning stands until the operator's next key: this window's own line, where the
    // repeated attempt must find it.
    auto warn = [&] { TovoLoggerCommon::RefusalMessage(flat, false, m_radioNr); };
    if (shown != text && shown != flat && RefusalAtLastAct != flat) {
        warn();
        return false;
    }
    gSuspendRadioTimeout = true;
    if (!ask) {
        MsgBox(text, vbCritical, title);
        warn();
        return false;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString question =
        text + crlf + crlf + QStringLiteral("The program detected the above error.  It should be fixed before submitting ") +
        crlf +
        QStringLiteral("your log or it may be rejected by the contest sponsors. The error message above will appear "
                       "in the contact comment. ") +
        QStringLiteral("Use View/Notes in the entry window to find these contacts in your log .") + crlf + crlf +
        QStringLiteral("Do you want to log this invalid QSO anyway?");
    if (MsgBox(question, vbYesNo | vbDefaultButton2, title) != vbYes) {
        // Not now: the reason stays in sight, and the next Enter asks again (as after the
        // box that only tells).
        warn();
        return false;
    }
    // The note goes on the contact being logged, which is this window's whatever window has
    // the focus.
    if (const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr) {
        // The note is cut to the comment's 60 characters: a longer comment would refuse the
        // very contact the operator chose to log.
        const QString comment = contact->Comment();
        contact->SetComment((comment.isEmpty() ? text : comment + QLatin1Char(',') + text).left(60));
    }
    return true;
}

void EntryWindow::OperatorActed() {
    RefusalAtLastAct = HeldRefusal;
    HeldRefusal.clear();
}

// ================================================================ macro entry points

void EntryWindow::LogThenPop() {
    if (!IsRunning()) {
        LogFailed = true;
        IsAbortSend = true;
        return;
    }
    LogContact(false, false);
    if (LogFailed) return;
    SOCallStack(true, false);
    // No next call came off the stack: the message being sent becomes the TU message.
    if (NoCallPopped) IsSendTUInstead = true;
    PoppedEsmKey = NoCallPopped ? GetSetting(QStringLiteral("TUButton"), QStringLiteral("2")).toInt()
                                : GetSetting(QStringLiteral("ExchangeButton"), QStringLiteral("1")).toInt();
    const auto contact = stn->ContactFor(m_radioNr);
    const auto contest = stn->CurrentContest();
    if (TovoLoggerCommon::IsDigitalWindowLoaded() && gIsSentTimeExchange && contact && contest &&
        contact->MiscText().isEmpty() && CallSign->text().length() > 2)
        contact->SetMiscText(contest->SetSentTimeForContact(*contact));
    if (IsOn(QStringLiteral("Enter Mode"), QStringLiteral("False"))) IsExchangeAlreadySent = true;
    CallsStacked = IsCallAtFrequency();
    if (TovoLoggerCommon::IsDigitalWindowLoaded() && !CallSign->text().isEmpty()) SpacePressed();
}

void EntryWindow::LogThenGrab() {
    if (!IsRunning()) {
        LogFailed = true;
        return;
    }
    if (TovoLoggerCommon::IsDigitalWindowLoaded()) {
        LogContact(false, false);
        if (LogFailed) return;
        if (gDigitalLogger) gDigitalLogger->RouteGrabCall(false, false);
        CWPrt_CallFinished();
        if (CallSign->text().length() < 3) {
            NoCallPopped = true;
            return;
        }
    }
    const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (TovoLoggerCommon::IsDigitalWindowLoaded() && gIsSentTimeExchange && contact && contest &&
        contact->MiscText().isEmpty() && CallSign->text().length() > 2)
        contact->SetMiscText(contest->SetSentTimeForContact(*contact));
    if (IsOn(QStringLiteral("Enter Mode"), QStringLiteral("False"))) IsExchangeAlreadySent = true;
}

// ================================================================ score and station events

void EntryWindow::UpdateContactCounts() {
    auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
    if (!first || !gScore) return;
    first->StatusPanels[1]->setText(gScore->ScoreBreakdown());
    first->StatusPanels[2]->setText(gScore->ScoreString());
}

void EntryWindow::stn_ContactLogged(const std::shared_ptr<Contact>&) {
    if (m_radioNr == 1) TovoLoggerCommon::PrintScoreSummaryIfNecessary();
}

void EntryWindow::stn_LogTableRefreshed() { UpdateContactCounts(); }

void EntryWindow::stn_ContactChanged(const std::shared_ptr<Contact>&) {
    CommonWithVemb::Guard(kEntryWindowName, "stn_ContactChanged", [&] {
        TovoLoggerCommon::ResetQSONrs(true);
        UpdateContactCounts();
        TovoLoggerCommon::PrintScoreSummaryIfNecessary();
    });
}

void EntryWindow::stn_ContactDeleted(const QString&, double) {
    CommonWithVemb::Guard(kEntryWindowName, "stn_ContactDeleted", [&] {
        TovoLoggerCommon::ResetQSONrs(true);
        UpdateContactCounts();
        TovoLoggerCommon::PrintScoreSummaryIfNecessary();
    });
}

DBInterface::Recordset& TovoLoggerCommon::LogRowsRecordset(DBInterface::Recordset& own) {
    if (DBInterface::Recordset* rs = gEntryWindowHooks.LogRecordset ? gEntryWindowHooks.LogRecordset() : nullptr) return *rs;
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    own = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("SELECT * FROM ZUZOR WHERE 0 = 1"));
    return own;
}
