// WAE QTC traffic: a station outside Europe reports earlier contacts (QTCs) to European
// stations in numbered groups; European stations receive them. The window steps between
// entering contacts ("QSO"), sending ("SQTC") and receiving ("RQTC"), and every QTC line is
// a row of the log whose Exchange1 names its direction.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "digital/window/digital_window.h"
#include "digital/window/qtc_panel.h"
#include "entry/digital_entry_targets.h"
#include "entry/logging_road.h"
#include "logdb/contact_persistence.h"
#include "core/startup_settings.h"
#include "contest/contest_instance.h"
#include "logdb/country.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/call_field_commands.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/log_table_model.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "platform/key_codes.h"
#include "radio/cw/cw_timing.h"

namespace {

// These words are both the values of gQTCState and what is stored in a contact's Exchange1.
// LastSentQTCNr has 'SQTC' written out in its query, so a changed word must be changed there too,
// and rows already logged would no longer match.
const QString kQSO = QStringLiteral("QSO");
const QString kSQTC = QStringLiteral("SQTC");
const QString kRQTC = QStringLiteral("RQTC");
// QTCs exchanged with one station over all groups.
constexpr int kQTCLimit = 10;

std::shared_ptr<Contest> QtcTrafficCurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

bool IsWAEContest() {
    const auto contest = QtcTrafficCurrentContest();
    return contest && contest->name().contains(QLatin1String("WAE"));
}

// A text sent with the key set as the Again key.
void SendAgain(EntryWindow& w, const QString& text) {
    if (!gEntryKeyTargets.SendInfo) return;
    // The key settings are loaded on first use, since the Again key is read from them in the next
    // step.
    if (!w.Esm) w.LoadEsmSettings();
    gEntryKeyTargets.SendInfo(w, w.Esm->AgainButton, text);
}

// A box shows the value without its change handler (the contact already holds it).
void ShowQuietly(QLineEdit* box, const QString& text) {
    // A hidden box keeps its old text. For a shown one the signals are blocked until the function
    // returns, so they work again as soon as the value is set.
    if (!box || box->isHidden()) return;
    const QSignalBlocker quiet(box);
    box->setText(text);
}

// Radio 0 means the window that has the focus, 2 the second window, and any other number the
// first. The result is null when there is no such window, which the callers test.
EntryWindow* EntryWindowOf(int radioNr) {
    if (radioNr == 0) return TovoLoggerCommon::FocusEntryWindow();
    return dynamic_cast<EntryWindow*>(radioNr == 2 ? gEntryWindow2 : gEntryWindow1);
}

// QTCs in RTTY go through a digital window: one is loaded with RTTY as its mode.
bool QtcIsDigitalRTTY() {
    return (DigitalWindows::Loaded(1) && gDigitalMode1 == 1) || (DigitalWindows::Loaded(2) && gDigitalMode2 == 1);
}

// The digital window whose QTC panel serves that entry window: radio 2's falls back to the first.
DigitalWindow* QtcPanelWindow(int radioNr) {
    // The fallback goes one way only: radio 1 is not served by the second digital window, even
    // when that is the only one loaded.
    if (radioNr == 2)
        if (DigitalWindow* two = DigitalWindows::Loaded(2)) return two;
    return DigitalWindows::Loaded(1);
}

// The panel's title tells receiving from sending, so this text must match the title the digital
// window sets. A panel inside a hidden window does not count as visible.
bool QtcShowsReceivePanel(const DigitalWindow* w) {
    return w && w->frQTC->isVisible() && w->frQTC->title() == QLatin1String("Receive QTC");
}


}  // namespace

// The digital windows' QTC panels reach the entry windows here.
bool EntryDigitalTargets::Exists(int radioNr) const { return EntryWindowOf(radioNr) != nullptr; }

void EntryDigitalTargets::StepQTCMode(int radioNr) {
    if (EntryWindow* w = EntryWindowOf(radioNr)) w->mnu_WAEQTCMode_Click();
}

void EntryDigitalTargets::SetUpForQTCsOrNot(int radioNr, Contact& contact) {
    if (EntryWindow* w = EntryWindowOf(radioNr)) w->SetUpForQTCsOrNot(contact);
}

QString EntryDigitalTargets::CallSignText(int radioNr) const {
    const EntryWindow* w = EntryWindowOf(radioNr);
    return w ? w->CallSign->text() : QString();
}

void EntryDigitalTargets::SetCallSignText(int radioNr, const QString& call) {
    // An equal text is not set again, which leaves the cursor and the selection in the field where
    // the operator has them.
    if (EntryWindow* w = EntryWindowOf(radioNr); w && w->CallSign->text() != call) w->CallSign->setText(call);
}

// Writes the QTC as a new row and, when the stations share their contacts, sends a copy to them. A
// row that could not be filled ends it with false before anything goes out on the network.
bool EntryDigitalTargets::LogQTC(int radioNr, Contact& contact) {
    (void)radioNr;
    // A second already taken in the log moves the row on, as the logging road does: a QTC
    // saved twice within a second is two rows, not a refused one.
    contact.SetTimestamp(DBInterface::FirstFreeSecond(contact.Timestamp(), int(contact.ContactNetworkedCompNr())));
    // Declared outside the call because the recordset that comes back may be this one, and it has
    // to live as long as the pointer to it.
    DBInterface::Recordset own;
    DBInterface::Recordset* rs = &TovoLoggerCommon::LogRowsRecordset(own);
    rs->AddNew();
    if (!contact.ToRow(rs, true, false, false)) return false;
    // Moves to the row just written; a recordset that is at its beginning and its end at once
    // holds no rows, and there is nothing to move to.
    if (!(rs->Bof() && rs->Eof())) rs->SetBookmark(rs->LastModified());
    if (gMultiOpMode && gLogQsAtAllStations && gMultiOpManager && !gIsShuttingDown) {
        Contact sent;
        sent.CopyFrom(contact);
        sent.SetOperator(contact.Operator());
        gMultiOpManager->SendQSO(sent, -1, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    }
    return true;
}

int EntryDigitalTargets::LastSentQTCNr(Contact& contact) { return TovoLoggerCommon::LastSentQTCNr(contact); }

namespace TovoLoggerCommon {

// Gives the number of the last group sent in this contest, or 0 when there is none. The next group
// takes this number plus one.
int LastSentQTCNr(const Contact& contact) {
    (void)contact;
    const auto db = DBInterface::gLogDatabase;
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!db || !log) return 0;
    DBInterface::Recordset rs = db->OpenRecordset(
        QStringLiteral("select MiscText from ZUZOR where") + log->SQLWhereString() +
            QStringLiteral("and Exchange1 = 'SQTC' order by TS desc, rowid desc limit 2"),
        DBInterface::RecordsetKind::Snapshot);
    // A last row without a group number defers to the one before it.
    for (int i = 0; i < 2 && !rs.Eof(); ++i, rs.MoveNext()) {
        // MiscText holds group and size, so "7/10" gives 7. Text that does not start with a number
        // becomes 0, which sends the loop on to the second row.
        const int nr = rs.Field(QStringLiteral("MiscText")).toString().section(QLatin1Char('/'), 0, 0).trimmed().toInt();
        if (nr > 0 || i == 1) return std::max(nr, 0);
    }
    return 0;
}

void SetQTCInfo(const QString& text, int radioNr) {
    if (EntryWindow* w = EntryWindowOf(radioNr)) w->QTCinfo->setText(text);
}

}  // namespace TovoLoggerCommon

int EntryWindow::GetTotalQTCToSend() {
    // Without a station the window's own contact stands in. The count is also kept in
    // gUnsentQTCCount, which is set to 0 when there is no contact or no log.
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact || !DBInterface::gLogDatabase) return gUnsentQTCCount = 0;
    return gUnsentQTCCount = DBInterface::GetUnsentQTCs(*contact).RecordCount();
}

// Brings the contact and the window's fields in line with gQTCState, so callers set the state
// first. The contact is marked each time, but the layout is rebuilt only when the state differs
// from the one this window saw last.
void EntryWindow::SetUpForQTCsOrNot(Contact& contact) {
    if (!IsWAEContest()) return;
    contact.SetExchange1(gQTCState);
    SntNrText->setEnabled(true);
    if (gQTCState != kQSO) {
        // A new QTC starts without a number, but a row under quick edit keeps the one it was
        // logged with.
        if (gQTCState == kRQTC && gQuickEditRadioNr != m_radioNr) SntNrText->clear();
        LogWindow::Log* log = LogWindow::LoadedInstance();
        if (log && log->Data_Log->RowCount() > 0) {
            // With no call typed, the QTC is taken to be for the station this radio logged last;
            // when that gives none, the call comes from the log's current row, or from its last
            // row if no valid one is current.
            if (CallSign->text().isEmpty())
                if (const auto& last = gLastLoggedContact[m_radioNr == 2 ? 2 : 1]) CallSign->setText(last->CallSign());
            if (CallSign->text().isEmpty()) {
                int row = log->CurrentRow();
                if (row < 0 || row >= log->Data_Log->RowCount()) row = log->Data_Log->RowCount() - 1;
                CallSign->setText(log->Data_Log->Value(row, QStringLiteral("Call")).toString());
            }
        }
        contact.SetContactType(QString());
        if (SNTText->isEnabled() && SNTText->isVisible()) SNTText->setFocus();
    }
    if (gQTCState != PreviousQTCState) {
        // The fields of the new state.
        stn_ContestChanged(QtcTrafficCurrentContest(), false);
        if (gQTCState == kQSO && gQuickEditRadioNr != m_radioNr) mnu_EditWipe_Click();
        // The new layout hid the time box for a moment: the focus would stay where it fell.
        if (gQTCState != kQSO && SNTText->isEnabled() && SNTText->isVisible()) SNTText->setFocus();
        // Comes after the focus was put on the sent-report box and overrides it: receiving begins
        // with the group header, which belongs in this box.
        if (gQTCState == kRQTC && MiscText->isVisible()) MiscText->setFocus();
    }
    // Noted only after the comparison above; set any earlier, a change of state would go unseen
    // and the old fields would stay.
    PreviousQTCState = gQTCState;
    lbl_QTC->setVisible(gQTCState != kQSO);
}

// Moves one step on. Without a digital window in RTTY the state goes from QSO to receiving (own
// station in Europe) or sending (elsewhere) and back to QSO. With one it goes from QSO to
// receiving, to sending and back to QSO, wherever the station is.
void EntryWindow::ToggleQTCMode() {
    const auto contest = QtcTrafficCurrentContest();
    if (!(contest && contest->name().startsWith(QLatin1String("WAE")))) return;
    auto contact = stn->CurrentContact(m_radioNr);
    if (!contact) return;
    // A pending entry is logged first. Not the row under quick edit: it is in the log already.
    const QString state = contact->Exchange1();
    const bool editing = gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr;
    // Only an entry that has its number counts as pending: a contact needs a received number of 0
    // or more, a received QTC a sent number above 0.
    if (!editing && !CallSign->text().isEmpty() &&
        ((state == kQSO && contact->NR() >= 0) || (state == kRQTC && contact->SentNR() > 0))) {
        LogContact(false, false);
        // Fetched again because logging can put a new contact in the place of the one held so far.
        contact = stn->CurrentContact(m_radioNr);
    }
    // With RTTY in a digital window every station receives and sends, each in its panel.
    const bool digital = QtcIsDigitalRTTY();
    DigitalWindow* panel = digital ? QtcPanelWindow(m_radioNr) : nullptr;
    bool openReceive = false, openSend = false;
    if (gQTCState == kQSO) {
        const auto own = stn->MyCountry();
        // A station whose country or continent is not known is treated as one outside Europe and
        // sends.
        gQTCState = digital || (own && own->Continent() == QLatin1String("EU")) ? kRQTC : kSQTC;
        openReceive = digital;
    } else if (gQTCState == kRQTC && digital) {
        gQTCState = kSQTC;
        openSend = true;
    } else {
        if (gQTCState == kSQTC && panel) panel->HideRQTC();
        gQTCState = kQSO;
    }
    if (gQTCState != kQSO) DBInterface::CountQTCsWithCall(contact->CallSign());
    // The operator has turned to QTC traffic (or back): a refusal of the entry left behind no
    // longer holds the status line, which now tells the QTC steps.
    HeldRefusal.clear();
    SetUpForQTCsOrNot(*contact);
    if (panel && (openReceive || openSend)) {
        // Only one QTC panel is opened at a time. If the other digital window shows one, this
        // window's state has changed already but its panel stays closed.
        DigitalWindow* other = DigitalWindows::Loaded(panel->WindowNr() == 2 ? 1 : 2);
        if (other && other->frQTC->isVisible()) return;
        if (openReceive)
            panel->mnuRxQTC_Click(contact);
        else
            panel->mnuSndQTC_Click();
    }
}

// Steps the QTC mode and then prepares the state it arrived at: sending works out how many QTCs
// may go and asks for the number, receiving clears the boxes and may ask the station for its QTCs.
void EntryWindow::WAEQTCModeCommand() {
    const QString remembered = gQTCState;
    // With nothing to send, NextQTCLine returns no line, so a command that is broken off below
    // leaves no half-finished group behind.
    QTCsToSend = 0;
    // A receive panel of the other digital window holds the exchange in hand.
    if (TovoLoggerCommon::IsDigitalWindowLoaded()) {
        DigitalWindow* one = DigitalWindows::Loaded(1);
        DigitalWindow* two = DigitalWindows::Loaded(2);
        const auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
        // These returns come before the toggle, so the mode stays as it was. Radio 2 is held back
        // by the first window's panel only when a second digital window is loaded or the first
        // entry window has a call in it.
        if (m_radioNr != 2 && QtcShowsReceivePanel(two)) return;
        if (m_radioNr == 2 && QtcShowsReceivePanel(one) &&
            (two || (first && !first->CallSign->text().isEmpty())))
            return;
    }
    ToggleQTCMode();
    const auto contest = QtcTrafficCurrentContest();
    auto contact = stn ? stn->CurrentContact(m_radioNr) : nullptr;
    if (!contest || !contact) return;
    const int available = GetTotalQTCToSend();
    const int exchanged = DBInterface::gLogDatabase ? DBInterface::CountQTCsWithCall(CallSign->text()) : 0;
    // With 25 unsent and 4 already exchanged with this station, 6 may go; with 3 unsent, only
    // those 3. The result can be 0 or less once the limit is reached, which the sending branch
    // tests.
    const int may = std::min(available, kQTCLimit - exchanged);
    LogWindow::RefreshDupeTableIfLoaded(CallSign->text());
    const QString contactMode = gMode ? gMode->ContactMode(m_radioNr, -1) : QString();
    if (gQTCState == kSQTC) {
        if (may <= 0) {
            gQTCState = remembered;
            SetUpForQTCsOrNot(*contact);
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("No QTC's to send"), true, true, m_radioNr);
            if (DigitalWindow* panel = QtcIsDigitalRTTY() ? QtcPanelWindow(m_radioNr) : nullptr) panel->HideRQTC();
            // Set to sending on purpose: from there ToggleQTCMode always steps to QSO, so the
            // window ends in QSO whatever state the command began in.
            gQTCState = kSQTC;
            ToggleQTCMode();
            return;
        }
        if (CallSign->text().isEmpty())
            if (const auto& last = gLastLoggedContact[m_radioNr == 2 ? 2 : 1]) CallSign->setText(last->CallSign());
        // A text of one or two characters is not taken as a call; the window returns to the state
        // it had before the command.
        if (CallSign->text().size() < 3) {
            gQTCState = remembered;
            SetUpForQTCsOrNot(*contact);
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Enter callsign of receiving station"), true, true,
                                               m_radioNr);
            return;
        }
        const int n = std::min(may, kQTCLimit);
        if (contest->Mode() == QLatin1String("RTTY")) {
            // The digital window's send panel takes the group from here.
            QTCsToSend = n;
            if (DigitalWindow* panel = QtcPanelWindow(m_radioNr)) DigitalMMTYIo::FillSendQTCLines(*contact, QTCsToSend, *panel);
            QTCsSent = 0;
            TovoLoggerCommon::StatusBarMessage(gQTCState + QStringLiteral(" Mode"), false, false, m_radioNr);
            return;
        }
        gSuspendRadioTimeout = true;
        const QString count = QString::number(n);
        const QString answer =
            InputBox(QStringLiteral("Enter number of QTC's to send. MAX = ") + count + QStringLiteral(" for ") +
                         CallSign->text() + QStringLiteral(".\rTotal QTCs left = ") + count,
                     QStringLiteral("Enter QTC Count"), count, this);
        // Cancel, an empty answer and text that is no number all become 0, and the toggle then
        // leads from sending back to QSO.
        const int wanted = answer.trimmed().toInt();
        if (wanted <= 0) {
            ToggleQTCMode();
            return;
        }
        // An answer above the offered maximum is cut to it: 9 typed where 6 are possible sends 6.
        QTCsToSend = std::min(wanted, n);
        // If the last group sent was number 7 and 6 QTCs are to go, the header reads "QTC 8/6".
        const QString header = QStringLiteral("QTC ") + QString::number(TovoLoggerCommon::LastSentQTCNr(*contact) + 1) +
                               QLatin1Char('/') + QString::number(QTCsToSend);
        QTCsSent = 0;
        TovoLoggerCommon::StatusBarMessage(header, false, false, m_radioNr);
        // Kept so that Alt with Enter can repeat the header before the first line has gone out.
        LastQTCText = header;
        if (contactMode == QLatin1String("CW")) SendAgain(*this, header);
    }
    if (gQTCState == kRQTC && contest->Mode() != QLatin1String("RTTY")) {
        SNTText->clear();
        RCVText->clear();
    }
    // A station that is calling others asks for QTCs itself; a running one does so only when the
    // automatic request is switched on.
    if (gQTCState == kRQTC && contest->Mode() == QLatin1String("CW") && (!IsRunning() || gQTCRequestAuto))
        SendAgain(*this, QStringLiteral("QTC?"));
}

// Fills the contact and the shown boxes with the next unsent QTC and returns the text to send. The
// line is empty without a usable call, when the group is complete or when no QTC is left. The
// count of sent QTCs is not moved here; QTCEnter does that once the line has gone out.
QString EntryWindow::NextQTCLine(Contact& contact) {
    const auto own = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!own || own->CallSign().size() <= 2 || QTCsSent >= QTCsToSend) return QString();
    DBInterface::Recordset rs = DBInterface::GetUnsentQTCs(contact);
    if (rs.Eof()) return QString();
    contact.SetExchange1(kSQTC);
    if (QTCsSent == 0) LastQTCGroupNr = TovoLoggerCommon::LastSentQTCNr(contact);
    contact.SetMiscText(QString::number(LastQTCGroupNr + 1) + QLatin1Char('/') + QString::number(QTCsToSend));
    const QDateTime reported = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS")));
    contact.SetSNT(reported.toString(QStringLiteral("HHmm")));
    contact.SetRCV(rs.Field(QStringLiteral("Call")).toString());
    // The numbers change places: what was received in the reported contact is what this QTC sends,
    // and what was sent there goes into the received number.
    contact.SetSentNR(rs.Field(QStringLiteral("NR")).toInt());
    contact.SetNR(rs.Field(QStringLiteral("SentNR")).toInt());
    const QString mode = gMode ? gMode->ContactMode(m_radioNr, -1) : QString();
    const QString number = QString::number(contact.SentNR());
    QString line = contact.SNT() + QLatin1Char(' ') + contact.RCV() + QLatin1Char(' ');
    // In CW the number is written in the style of the cut number setting. Other modes fill it up
    // to four digits, so 37 becomes 0037.
    if (mode.startsWith(QLatin1String("CW")))
        line += CW::CutNumber(CommonWithVemb::GetSetting(QStringLiteral("Cut Number Style"), 0).toInt(), number, false);
    else
        line += QStringLiteral("%1").arg(contact.SentNR(), 4, 10, QLatin1Char('0'));
    // On voice the operator reads the line out, so it also tells the position: with 2 sent of 10
    // it ends in "(3 of 10)".
    if (mode.endsWith(QLatin1String("SB")))
        line += QStringLiteral(" (") + QString::number(QTCsSent + 1) + QStringLiteral(" of ") +
                QString::number(QTCsToSend) + QLatin1Char(')');
    // The logging road reads the shown boxes back into the contact.
    ShowQuietly(SntNrText, QString::number(contact.SentNR()));
    ShowQuietly(RcvNrText, QString::number(contact.NR()));
    ShowQuietly(SNTText, contact.SNT());
    ShowQuietly(RCVText, contact.RCV());
    ShowQuietly(MiscText, contact.MiscText());
    ShowQuietly(Exchange1Text, contact.Exchange1());
    return line;
}

// Enter in the QTC states: logs a received QTC, writes back a received one under quick edit, or
// sends and logs the next one. A sent QTC under quick edit is not handled here, and neither is
// RTTY.
void EntryWindow::QTCEnter(int Shift) {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : nullptr;
    if (!contact) return;
    const QString contactMode = gMode ? gMode->ContactMode(m_radioNr, -1) : QString();
    if (contactMode == QLatin1String("RTTY")) return;
    const bool editing = gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr;
    // Taken before anything is logged, because the contact may be emptied by then and the call is
    // still needed for the count and for the next QTC.
    const QString call = contact->CallSign();
    if (gQTCState == kRQTC && !editing) {
        if (contactMode == QLatin1String("CW")) {
            // The box left last tells what was just received: after the group header the answer is
            // "QRV", after a QTC line the confirmation text.
            const bool onHeader = LastControl == MiscText;
            SendAgain(*this, onHeader ? QStringLiteral("QRV") : gWAEConfirmString);
            if (!contact->MiscText().isEmpty()) SNTText->setFocus();
        }
        LogContact(false, true);
        DBInterface::CountQTCsWithCall(call);
    } else if (gQTCState == kRQTC) {
        ResetRxFreqAfterLog();
        contact->Edit();
        // The row is written first, since the mode step and the wipe below change the fields. The
        // contact set aside for the edit comes back last, into a window that is ready for it.
        if (m_quickEditRs) contact->ToRow(m_quickEditRs.get(), true, false, false);
        LogWindow::ContactWrittenIfLoaded(contact);
        ToggleQTCMode();
        stn_ContestChanged(QtcTrafficCurrentContest(), false);
        mnu_EditWipe_Click();
        RestoreHeldContact();
        DBInterface::CountQTCsWithCall(call);
    } else if (gQTCState == kSQTC && !editing) {
        const bool alt = Shift & Platform::kAltMask;
        const QString line = NextQTCLine(*contact);
        if (line.isEmpty() && !alt) {
            ConfirmInvalidQSO(QStringLiteral("No QTC to send."), QStringLiteral("Can't log contact!"), false);
        } else if (alt) {
            // Alt repeats the last text without logging and without moving the count, so the group
            // goes on where it was.
            if (contactMode == QLatin1String("CW")) SendAgain(*this, LastQTCText);
        } else {
            if (contactMode == QLatin1String("CW")) SendAgain(*this, line);
            // Counted before logging, so the next call to NextQTCLine treats this line as done and
            // keeps the group number it has read.
            ++QTCsSent;
            if (line != LastQTCText) {
                LogContact(false, true);
                ShowSentNr();
            }
            LastQTCText = line;
            // Puts the station back after logging, so the next Enter sends the following QTC of
            // the group to it without the call being typed again.
            CallSign->setText(call);
            DBInterface::CountQTCsWithCall(call, line);
        }
    }
}

namespace EntryWiring {

// Connects the QTC menu items to their commands and gives the log's contacts and queries their way
// to the QTC state. The functions hold no window: each command is handed the one it was called
// from.
void InstallCallFieldCommands() {
    auto& items = gEntryMenuTargets.Items;
    items.insert(QStringLiteral("mnu_WAEQTCMode"), [](EntryWindow& w, int) { w.WAEQTCModeCommand(); });
    items.insert(QStringLiteral("mnu_WAEQTCConfirm"), [](EntryWindow& w, int) {
        gSuspendRadioTimeout = true;
        // No answer keeps the confirmation: the box cannot tell an empty answer from Cancel.
        const QString answer = InputBox(QStringLiteral("Enter WAE Confirmation string or .WAV file"),
                                        QStringLiteral("Current: ") + gWAEConfirmString, QString(), &w);
        if (!answer.isEmpty()) gWAEConfirmString = answer;
    });
    items.insert(QStringLiteral("mnu_ConfigQTC_Number"), [](EntryWindow& w, int) {
        bool whole = false;
        const int n = InputBox(QStringLiteral("Number of QTC to be used to set color to the callsign in the Band Map, "
                                              "from 1 to 10"),
                               QStringLiteral("QTC Number"), QString::number(gQTCColorLimit), &w)
                          .trimmed()
                          .toInt(&whole);
        // Only a whole number from 1 to 10 is taken. Cancel or a text such as "3a" fails the
        // conversion and the old limit stays.
        if (whole && n > 0 && n < 11) gQTCColorLimit = n;
    });
    // What the log's queries and contacts ask of the QTC traffic.
    ContactHooks::QTCState = [] { return gQTCState; };
    ContactHooks::IsQTCSntRcvd = [](Contact& contact) { return DBInterface::IsQTCSntRcvd(contact); };
    // Radio 0 selects the window that has the focus, as the query does not say which window it is
    // for.
    LogQueryHooks::SetQTCInfo = [](const QString& text) { TovoLoggerCommon::SetQTCInfo(text, 0); };
}

}  // namespace EntryWiring
