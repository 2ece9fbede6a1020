// Clearing the entry window, the Wipe button's undo, and quick edit: the operator steps back
// through his own logged contacts and corrects one in the entry window itself while the
// contact in progress waits aside, to be given back when the edit ends.

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/entry_network.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/logging_road.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "logdb/logged_calls.h"
#include "logdb/database.h"
#include "platform/msg_box.h"
#include "core/settings_store.h"
#include "logdb/log_table_model.h"
#include "logdb/log_tool_services.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/radio_interface.h"

namespace {

// The frame's title doubles as a state mark: the wipe and the stop button compare it with this
// text, so it must be set and cleared together with the edit.
const QString kQuickEdit = QStringLiteral("QuickEdit");
const QString kWipeUndoCQFrequency = QStringLiteral("CQ-Frequency");
const QColor kQuickEditBack(192, 255, 255);

// Callers test this for null and skip the log's part, whereas the menu methods that need the log
// use LogWindow::Instance() and its result directly.
LogWindow::Log* LoadedLog() { return LogWindow::LoadedInstance(); }

// The window's text boxes that a wipe empties: the call and every exchange box.
QList<QLineEdit*> TextBoxes(EntryWindow& w) {
    QList<QLineEdit*> boxes{w.CallSign};
    for (const QString& name : EntryWindow::ExchangeFieldNames())
        if (QLineEdit* box = w.ExchangeField(name)) boxes << box;
    return boxes;
}

// Empties the boxes without their change handlers: they are about to show another contact,
// and must not write their emptiness into the one the window holds.
void ClearBoxesQuietly(EntryWindow& w) {
    for (QLineEdit* box : TextBoxes(w)) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
}

// This computer's station number in the network (the master's 0 without a manager).
int MyStationNr() { return gMultiOpManager ? gMultiOpManager->MyStationNr() : 0; }

}  // namespace

// Unique connections make a repeated call harmless: a handler is never attached twice. A call made
// before the station is known connects just the two buttons, and a later one adds the station's
// signals.
void EntryWindow::ConnectWipeAndStack() {
    connect(Wipe, &QPushButton::clicked, this, &EntryWindow::Wipe_Click, Qt::UniqueConnection);
    connect(btn_stop, &QPushButton::clicked, this, &EntryWindow::btn_stop_Click, Qt::UniqueConnection);
    if (!stn) return;
    connect(stn, &Station::CallStacked, this, &EntryWindow::stn_CallStacked, Qt::UniqueConnection);
    connect(stn, &Station::CallSelectedForPreload, this, &EntryWindow::stn_CallSelectedForPreload,
            Qt::UniqueConnection);
    connect(stn, &Station::CheckCallSelectedForPreload, this, &EntryWindow::stn_CheckCallSelectedForPreload,
            Qt::UniqueConnection);
    connect(stn, &Station::SpotSelectedForPreload, this, &EntryWindow::stn_SpotSelectedForPreload,
            Qt::UniqueConnection);
    connect(stn, &Station::NextDigitalElementReceived, this, &EntryWindow::stn_NextDigitalElementReceived,
            Qt::UniqueConnection);
}

// ================================================================ the wipe

void EntryWindow::mnu_EditWipe_Click() {
    // The refused contact is gone, and with it what its refusal said.
    HeldRefusal.clear();
    RefusalAtLastAct.clear();
    // Stays true until the method is left by whatever way, since the destructor of endWipe lowers
    // it; change handlers that run while the boxes are emptied can tell a wipe from typing.
    IsWiping = true;
    struct EndWipe {
        EntryWindow* w;
        ~EndWipe() { w->IsWiping = false; }
    } endWipe{this};
    CommonWithVemb::Guard(kEntryWindowName, "mnu_EditWipe", [&] {
        // A wipe during this window's quick edit first brings the held contact back, and the rest
        // of the method then clears that one. This must come before the current contact is read
        // below, or the edited contact would be cleared instead.
        if (CallFrame->title() == kQuickEdit && gQuickEditRadioNr == m_radioNr) {
            RestoreHeldContact();
            if (LogWindow::Log* log = LoadedLog()) log->ClearBookmarks();
            CallFrame->setTitle(QString());
            EditBtn->setEnabled(true);
        }
        gStackedCallPopped = false;
        const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
        // Taken before anything is cleared, because receiving QTCs needs both texts again at the
        // end.
        const QString keptCall = contact ? contact->CallSign() : QString();
        const QString keptMisc = contact ? contact->MiscText() : QString();
        const QString framed = CallFrameCall();
        // The framed station is shown in the other windows while this one is cleared.
        if (!framed.isEmpty() && contact)
            contact->SetCallSign(framed);
        else
            CallSign->clear();
        if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsStackingForOtherStations())
            if (MultiOpManager* manager = EntryNetwork::Manager()) {
                Contact empty;
                manager->StackCall(empty);
            }
        lbl_Dupe->hide();
        ClearEntryFields();
        RemoveUnusedSerialNrFromQSONrs();
        ShowSentNr();
        // LastControl is set to the call box even when the other window has the focus, so a later
        // return to this window starts at the call.
        if (CallSign->isEnabled()) {
            if (!stn || stn->FocusWindowNr() == m_radioNr) CallSign->setFocus();
            LastControl = CallSign;
        }
        // Clearing this window must not cost the operator his place in the other one: the cursor
        // goes back to the control he last used there, or to its call box if there is none.
        if (stn && stn->FocusWindowNr() != m_radioNr)
            if (EntryWindow* other = TovoLoggerCommon::FocusEntryWindow(); other && other != this)
                (other->LastControl ? other->LastControl : other->CallSign)->setFocus();
        const bool rqtc = gQTCState == QStringLiteral("RQTC");
        if (!rqtc) {
            lbl_Dupe->setText(QStringLiteral("Dupe!"));
        } else {
            // Receiving QTCs keeps the station and the QTC header.
            const bool same = contact && contact->CallSign() == keptCall;
            CallSign->setText(keptCall);
            MiscText->setText(keptMisc);
            // ClearEntryFields cleared the contact although it spared the two boxes, so both texts
            // are written into the contact as well, and contact and boxes agree again.
            if (contact) {
                contact->SetCallSign(keptCall);
                contact->SetMiscText(keptMisc);
            }
            if (same) CallSign_Change();
            lbl_Dupe->setText(QString());
            if (SNTText->isEnabled()) SNTText->setFocus();
        }
        // In the WAE contests Exchange1 carries the QTC state. It is written after the clearing,
        // which would otherwise remove it; QuickEdit reads the state back from the same field.
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        if (contest && contest->name().startsWith(QLatin1String("WAE")) && contact) contact->SetExchange1(gQTCState);
        // The next contact starts as one for which nothing was sent and nothing was typed.
        IsExchangeAlreadySent = false;
        IsTUAlreadySent = false;
        ExchangeTyped = false;
        UserInfo->clear();
    });
}

// The contact is cleared first and the boxes after it with their signals live, so the change
// handlers find a contact that is already cleared. While QTCs are received the call and MiscText
// boxes are spared, but the contact is not; the wipe puts those two values back.
void EntryWindow::ClearEntryFields() {
    if (const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact) contact->ClearFields();
    const bool rqtc = gQTCState == QStringLiteral("RQTC");
    for (QLineEdit* box : TextBoxes(*this)) {
        if (rqtc && (box == CallSign || box == MiscText)) continue;
        box->clear();
    }
}

// One button for wipe and undo: a contact with something in it is copied aside and wiped, and a
// press on an empty one brings the copy back. Waiting stacked calls always lead to the wipe.
void EntryWindow::Wipe_Click() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (contact && contact->IsEmpty() && !CallsStacked) {
        if (WipedContact) {
            // The values are copied into the existing contact and no pointer is exchanged, so the
            // station goes on holding the same object and WipedContact remains a separate copy.
            contact->CopyFrom(*WipedContact);
            ShowContactInFields(*contact);
        }
        CommonWithVemb::RefocusEntryWindow();
    } else {
        if (contact) {
            if (!WipedContact) WipedContact = std::make_shared<Contact>();
            WipedContact->CopyFrom(*contact);
        }
        mnu_EditWipe_Click();
    }
    TovoLoggerCommon::StatusBarMessage(QString(), false, false, m_radioNr);
}

// ================================================================ showing a contact

void EntryWindow::ShowContactInFields(Contact& c) {
    // The call goes in first, so its change handler runs before the contact's other values are
    // written.
    CallSign->setText(c.CallSign());
    SNTText->setText(c.BaseSNT());
    RCVText->setText(c.BaseRCV());
    NameText->setText(c.name());
    CommentText->setText(c.Comment());
    // A zero number or a zone of zero or less leaves its box as it is, so the caller must have
    // emptied the boxes: quick edit and its end do so with ClearBoxesQuietly, and Wipe_Click comes
    // here only for an empty contact. A number of -1 does get shown, which RestoreHeldContact
    // corrects afterwards.
    if (c.NR() != 0) RcvNrText->setText(QString::number(c.NR()));
    if (c.SentNR() != 0) SntNrText->setText(QString::number(c.SentNR()));
    SectionText->setText(c.Sect());
    if (c.ZN() > 0) CQZoneText->setText(QString::number(c.ZN()));
    PowerText->setText(c.Power());
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString name = contest ? contest->name() : QString();
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    const QString subType = log ? log->SubType() : QString();
    // For these three parties the exchange box shows MiscText. If that is blank, the test fails
    // and Exchange1 is shown as for other contests.
    const bool countyParty = name == QLatin1String("QSOPARTY") &&
                             (subType == QLatin1String("IN") || subType == QLatin1String("7QP") ||
                              subType == QLatin1String("NEWE")) &&
                             !c.MiscText().trimmed().isEmpty();
    if (countyParty)
        Exchange1Text->setText(c.MiscText());
    else if (name != QLatin1String("BARTGSRTTY") && name != QLatin1String("ANARTSRTTY"))
        Exchange1Text->setText(c.Exchange1());
    MiscText->setText(c.MiscText());
    GridSquareText->setText(c.GridSquare());
    if (name.startsWith(QLatin1String("SS")) || name.startsWith(QLatin1String("RR"))) {
        // The trailing space lets the operator type the next element straight on: " 12 A" is shown
        // as "12 A ". A blank exchange gives an empty box, not a lone space.
        const QString exchange = c.Exchange1().trimmed();
        SSExchange->setText(exchange.isEmpty() ? QString() : exchange + QLatin1Char(' '));
    }
}

// Used when the boxes still show older values, after the contact was changed in the dialog. Unlike
// ShowContactInFields it therefore empties the received number and the zone when they are zero; a
// sent number of zero is shown as 0.
void EntryWindow::RefreshFieldsFromContact(Contact& c) {
    CallSign->setText(c.CallSign());
    SNTText->setText(c.BaseSNT());
    RCVText->setText(c.BaseRCV());
    CommentText->setText(c.Comment());
    NameText->setText(c.name());
    PowerText->setText(c.Power());
    SntNrText->setText(QString::number(c.SentNR()));
    if (c.NR() != 0)
        RcvNrText->setText(QString::number(c.NR()));
    else if (!RcvNrText->text().isEmpty())
        RcvNrText->clear();
    SectionText->setText(c.Sect());
    CQZoneText->setText(c.ZN() == 0 ? QString() : QString::number(c.ZN()));
    // The contest fills in the exchange, in Exchange1Text when the SSExchange box is hidden and in
    // SSExchange otherwise.
    if (const auto contest = stn ? stn->CurrentContest() : nullptr)
        contest->UpdateContactInfoFromContact(c, SSExchange->isHidden() ? Exchange1Text : SSExchange);
}

// ================================================================ quick edit

void EntryWindow::QuickEdit() {
    // Loads the log's current row into this window, and runs again for each step while the edit is
    // open. The checks down to the row's lookup return without touching the contact or the boxes,
    // so a failed step leaves the window as it was.
    CommonWithVemb::Guard(kEntryWindowName, "QuickEdit", [&] {
        // One window at a time may quick-edit: gQuickEditRadioNr is 0 when none does, otherwise
        // the number of the one that does. Sending QTCs rules it out too.
        if ((gQuickEditRadioNr != 0 && gQuickEditRadioNr != m_radioNr) || gQTCState == QStringLiteral("SQTC")) return;
        if (!stn || !DBInterface::gLogDatabase) return;
        LogWindow::Log* log = LogWindow::Instance();
        const int rows = log->Data_Log->RowCount();
        if (rows == 0) return;
        int row = log->CurrentRow();
        // A row outside the log becomes the last one: with 120 rows, -1 gives row 119.
        if (row < 0 || row >= rows) row = rows - 1;
        // Only own contacts are quick-edited.
        if (gMultiOpMode && gMultiOpManager) {
            // Walks toward row 0 until a contact made at this station is found; if there is none,
            // the edit does not start.
            const int own = MyStationNr();
            while (row >= 0 && log->Data_Log->Value(row, QStringLiteral("NetworkedCompNr")).toInt() != own) --row;
            if (row < 0) return;
        }
        auto rs = std::make_shared<DBInterface::Recordset>(DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select * from ZUZOR where rowid = ?"), {log->Data_Log->RowidAt(row)}));
        // The row may no longer be in the database although the table still lists it.
        if (rs->Eof()) return;
        log->SetCurrentRow(row);
        // Only the first step puts the contact in progress aside. On later steps the current
        // contact is the one being edited, and holding that would lose the contact to be given
        // back.
        if (gQuickEditRadioNr == 0) HoldCurrentContact = stn->CurrentContact(m_radioNr);
        EditBtn->setEnabled(false);

        auto contact = std::make_shared<Contact>();
        contact->FromRow(*rs, true);
        // The contact is given only a bare pointer to the recordset, so m_quickEditRs must own it
        // for as long as the edit lasts. RestoreHeldContact drops it only after the contact has
        // been replaced.
        m_quickEditRs = rs;
        contact->Setrs(m_quickEditRs.get());
        gQuickEditRadioNr = m_radioNr;
        // Station and window must hold the same object, and both get it before the boxes are
        // filled, because the change handlers run while ShowContactInFields writes.
        stn->SetCurrentContact(m_radioNr, contact);
        m_contact = contact;
        ExchangeTyped = true;
        gQuickEditSentNr = contact->SentNR();

        EntryFields::SetTextColor(CallFrame, gColorBlack);
        CallFrame->setTitle(kQuickEdit);
        ClearBoxesQuietly(*this);
        ShowContactInFields(*contact);
        const auto contest = stn->CurrentContest();
        if (contest && contest->name().contains(QLatin1String("WAE"))) gQTCState = contact->Exchange1();
        SetFieldBackColor(kQuickEditBack);
        log->ClearBookmarks();
        // After the boxes: their change handlers show the station's country there.
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Press Esc to escape Quick Edit"), false, false, m_radioNr);
    });
}

// At row 0 the same contact is loaded again. If the other window holds the edit, no row is moved
// and QuickEdit returns at once.
void EntryWindow::mnu_EditQuickEditBack_Click() {
    LogWindow::Log* log = LogWindow::Instance();
    if (gQuickEditRadioNr == m_radioNr) {
        if (log->CurrentRow() > 0) log->SetCurrentRow(log->CurrentRow() - 1);
    } else if (gQuickEditRadioNr == 0) {
        // The first step starts at the last own contact.
        log->ForceTS();
        log->SetCurrentRow(log->Data_Log->RowCount() - 1);
    }
    QuickEdit();
}

// The counterpart of the step back: at the last row it stays there. The first step begins at the
// last row here too, so both commands open the edit at the same contact.
void EntryWindow::mnu_EditQuickEditFwd_Click() {
    LogWindow::Log* log = LogWindow::Instance();
    if (gQuickEditRadioNr == m_radioNr) {
        if (log->CurrentRow() + 1 < log->Data_Log->RowCount()) log->SetCurrentRow(log->CurrentRow() + 1);
    } else if (gQuickEditRadioNr == 0) {
        log->ForceTS();
        log->SetCurrentRow(log->Data_Log->RowCount() - 1);
    }
    QuickEdit();
}

// The common end of a quick edit, used by save, stop and wipe. The frame's title and the Edit
// button are left to the callers. If nothing was held, an empty contact takes the place of the
// edited one.
void EntryWindow::RestoreHeldContact() {
    if (!HoldCurrentContact) HoldCurrentContact = std::make_shared<Contact>();
    if (stn) stn->SetCurrentContact(m_radioNr, HoldCurrentContact);
    // Lowered, and both contact pointers exchanged, before the boxes are refilled, so the change
    // handlers see no edit in progress and work on the held contact.
    gQuickEditRadioNr = 0;
    m_contact = HoldCurrentContact;
    m_quickEditRs.reset();
    // The held contact's boxes as they were: what the edited one showed goes first.
    ClearBoxesQuietly(*this);
    ShowContactInFields(*HoldCurrentContact);
    // The boxes were emptied without signals, and setting an empty text in an empty box raises
    // none either. For a held contact without a call the handler is therefore run by hand, or what
    // it showed for the edited call would remain.
    if (CallSign->text().isEmpty()) CallSign_Change();
    // A received number of -1 is not zero, so ShowContactInFields has written it out; the box has
    // to be empty instead.
    if (RcvNrText->text() == QLatin1String("-1")) RcvNrText->clear();
    if (LogWindow::Log* log = LoadedLog()) {
        // The log goes back to its last row, away from the one that was edited.
        log->ForceTS();
        log->SetCurrentRow(log->Data_Log->RowCount() - 1);
    }
    // The CWSpeed box lends its own background colour to undo the quick edit tint.
    SetFieldBackColor(CWSpeed->palette().color(QPalette::Base));
    const auto radio = stn ? stn->RadioFor(m_radioNr) : nullptr;
    // The radio may stand on a spotted frequency while the boxes were used for the edit, so the
    // spot there is looked up again and announced to this window.
    if (radio && gSpotManager)
        if (const auto spot = gSpotManager->CheckForSpotAtFrequency(radio->Frequency(), QString(), false, QString()))
            stn->RaiseSpotAtFrequency(spot, m_radioNr);
}

// Enter in quick edit: the edited contact goes back into its row, and the contact in progress
// comes back (a wipe first would empty it).
void EntryWindow::SaveQuickEdit() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    // Needs a contact, the open row and the edit in this very window; otherwise nothing is saved.
    if (!contact || !m_quickEditRs || gQuickEditRadioNr != m_radioNr) return;
    // Gives the name of the faulty field, or an empty string when the data can be logged. A
    // refusal leaves the edit open with what was typed.
    const QString badField = contact->ErrorCheckData();
    if (!badField.isEmpty()) {
        MsgBox(QStringLiteral("This contact cannot be logged because the ") + badField +
                   QStringLiteral(" field contains an error. "),
               vbCritical, QStringLiteral("Contact Data Error"));
        return;
    }
    const bool isMult = contact->IsMultiplier1() != 0 || contact->IsMultiplier2() != 0 || contact->IsMultiplier3() != 0;
    // The old call, frequency and time are read before the row is overwritten. They are the only
    // way to find the old spot and the old recording, and the other stations are sent the old time
    // as well.
    const QString oldCall = m_quickEditRs->Field(QStringLiteral("Call")).toString();
    const double oldFreq = m_quickEditRs->Field(QStringLiteral("Freq")).toDouble();
    const QDateTime oldTime = DBInterface::SqlToDateTime(m_quickEditRs->Field(QStringLiteral("TS")));
    // A recording of the contact follows its time and call; a failed rename changes nothing.
    if (const QString oldFile = LogTools().ContactWavName(oldTime, oldCall); !oldFile.isEmpty() && QFile::exists(oldFile))
        QFile::rename(oldFile, LogTools().ContactWavName(contact->Timestamp(), contact->CallSign()));
    // The spot is removed under the old call and frequency; StationWorked further down gets the
    // corrected contact.
    if (gSpotManager) gSpotManager->DeleteExactSpot(oldCall, oldFreq);
    contact->Edit();
    // A row the log cannot take stays in quick edit for correction.
    if (!contact->ToRow(m_quickEditRs.get(), true, false, true)) return;
    // Everything from here on happens only once the row has been written, so a failed save tells
    // neither the log window nor the network.
    LogWindow::ContactWrittenIfLoaded(contact);
    DBInterface::AddLoggedCall(contact->CallSign());
    contact->SpotContact(true);
    // The other stations get the correction unless the setting was changed from its default of
    // "True". The old time goes along because the edit may have changed the contact's own.
    if (gMultiOpMode && !gIsShuttingDown && gMultiOpManager &&
        CommonWithVemb::GetSetting(QStringLiteral("Log Qs at All Stations"), QStringLiteral("True")).toUpper() ==
            QLatin1String("TRUE"))
        gMultiOpManager->SendReEditQSO(*contact, -1, oldTime);
    if (isMult) emit stn->ContactDeleted(QStringLiteral("XYZZY$"), contact->Freq());
    if (gSpotManager) gSpotManager->StationWorked(*contact);
    // Only the call is replaced here. The sent number in this object, which the voice keyer
    // repeats after logging, is left as it was.
    auto& last = gLastLoggedContact[m_radioNr == 2 ? 2 : 1];
    if (!last) last = std::make_shared<Contact>();
    last->SetCallSign(contact->CallSign());
    // Keeps a copy of the saved contact, so Wipe pressed in an empty window brings it up.
    if (!WipedContact) WipedContact = std::make_shared<Contact>();
    WipedContact->CopyFrom(*contact);
    // Comes after the last use of the row, because it releases m_quickEditRs.
    RestoreHeldContact();
    CallFrame->setTitle(QString());
    EditBtn->setEnabled(true);
    if (LogWindow::Log* log = LoadedLog()) log->ClearBookmarks();
}

// ================================================================ the Edit Contact dialog

void EntryWindow::mnu_EditLastContact_Click() {
    LogWindow::Log* log = LogWindow::Instance();
    log->ForceTS();
    const int rows = log->Data_Log->RowCount();
    if (rows == 0) return;
    log->SetCurrentRow(rows - 1);
    log->EditCurrentContact();
    // The dialog may have changed the number of rows, so the table is read again and the last row
    // is counted anew instead of taken from rows.
    log->Data_Log->Requery();
    log->SetCurrentRow(log->Data_Log->RowCount() - 1);
}

// The dialog works on the contact in progress, not on a logged row; its values are then copied to
// the boxes, including those it emptied.
void EntryWindow::mnu_EditCurrentContact_Click() {
    CheckDupeAndColor(false);
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    contact->EditData(false);
    RefreshFieldsFromContact(*contact);
    if (LastControl) LastControl->setFocus();
}

void EntryWindow::btn_stop_Click() {
    if (gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr) {
        // The edit is kept for the Wipe button's undo; the held contact comes back whole
        // (a wipe first would empty it).
        if (const auto edited = stn ? stn->CurrentContact(m_radioNr) : m_contact) {
            if (!WipedContact) WipedContact = std::make_shared<Contact>();
            WipedContact->CopyFrom(*edited);
        }
        // Must follow the copy above, since it replaces the current contact. Nothing is written to
        // the log on this path.
        RestoreHeldContact();
        if (LogWindow::Log* log = LoadedLog()) log->ClearBookmarks();
    }
    if (RecordingKeyNr > 0) RecordMessage(RecordingKeyNr);
    if (CallFrame->title() == kQuickEdit) CallFrame->setTitle(QString());
    EditBtn->setEnabled(true);
    // A control that is hidden by now is not given the focus.
    if (LastControl && LastControl->isVisible()) LastControl->setFocus();
    // The target may be unset, so it is tested; it runs last, when the edit has already ended.
    if (gEntryKeyTargets.StopClick) gEntryKeyTargets.StopClick(*this);
}

// ================================================================ wiring

namespace EntryWiring {

// Each entry receives the window it is to act on, so one installation serves both entry windows.
void InstallWipeAndStack() {
    auto& items = gEntryMenuTargets.Items;
    // The operator's own wipe (menu, Ctrl+W) can be undone with the Wipe button like the
    // button's; the program's wipes after a logged contact keep nothing.
    items.insert(QStringLiteral("mnu_EditWipe"), [](EntryWindow& w, int) {
        const auto contact = gStation ? gStation->CurrentContact(w.RadioNr()) : w.contact();
        // An empty contact is not copied, so a second wipe in a row does not replace the contact
        // kept for the undo.
        if (contact && !contact->IsEmpty()) {
            if (!w.WipedContact) w.WipedContact = std::make_shared<Contact>();
            w.WipedContact->CopyFrom(*contact);
        }
        w.mnu_EditWipe_Click();
    });
    items.insert(QStringLiteral("mnu_EditLastContact"), [](EntryWindow& w, int) { w.mnu_EditLastContact_Click(); });
    items.insert(QStringLiteral("mnu_EditNote"), [](EntryWindow& w, int) { w.mnu_EditNote_Click(); });
    items.insert(QStringLiteral("mnu_EditCurrentContact"),
                 [](EntryWindow& w, int) { w.mnu_EditCurrentContact_Click(); });
    items.insert(QStringLiteral("mnu_EditQuickEditBack"), [](EntryWindow& w, int) { w.mnu_EditQuickEditBack_Click(); });
    items.insert(QStringLiteral("mnu_EditQuickEditFwd"), [](EntryWindow& w, int) { w.mnu_EditQuickEditFwd_Click(); });


    // The keys of the call stack and of the other window's wipe.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Alt+G"), [](EntryWindow& w, int&, int) { w.StackAnother(); });
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Shift+W"), [](EntryWindow& w, int&, int) {
        // The window of the other radio, or null if it is not open. Its button handler is called
        // and not the plain wipe, so pressing the keys again brings the wiped contact back.
        auto* other = dynamic_cast<EntryWindow*>(w.RadioNr() == 2 ? gEntryWindow1 : gEntryWindow2);
        if (other && other != &w) other->Wipe_Click();
    });
}

}  // namespace EntryWiring
