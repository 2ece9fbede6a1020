// Commands typed into the call field and confirmed with Enter: frequencies, modes, the
// cluster, the time of a logged contact, the operator, rover, county-line and bonus-station
// commands; and the forced logging of Ctrl+Alt+Enter.

#include <QLabel>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_digital_modes.h"
#include "contest/contest_instance.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "entry/call_field_commands.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_table_model.h"
#include "windows/log_window.h"
#include "network/packet_window.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

const QString kModeDisabled = QStringLiteral("Mode Disabled");

// Gives an empty string when there is no station or no current contest. RunRadioCommand then lets
// the voice modes through, but accepts a digital mode only in a multi-mode contest. Upper case
// makes the comparisons there independent of how the category was typed.
QString ModeCategory() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->ModeCategory().toUpper() : QString();
}

}  // namespace

// Returns true when the text was a radio command, including one refused with a message box, and
// false when the text is something else. Accepted commands clear the call field; a refused mode
// stays in it.
bool EntryWindow::RunRadioCommand(int Shift) {
    static const QStringList voiceModes = {"CW", "USB", "LSB", "SSB", "AM", "FM", "SSTV"};
    static const QStringList digitalModes = {"RTTY", "PSK"};
    const QString text = CallSign->text();
    const auto radio = WindowRadio();

    if (SharedCode::IsPlainNumber(text)) {
        // Alt turns the number into a split frequency, the same first argument that
        // SetSplitFromCallField passes as true. The contest sets its mode only when SetFrequency
        // returns a value in kHz, while the field is cleared in either case.
        if (const std::optional<double> kHz = SetFrequency(Shift & Platform::kAltMask, text, radio)) {
            if (const auto contest = gStation ? gStation->CurrentContest() : nullptr)
                contest->SetMode(*kHz, m_radioNr);
        }
        CallSign->clear();
        return true;
    }
    // A leading slash addresses the other radio: "/14025" hands "14025" to OtherRadio(). Alt is
    // ignored here, and the contest is not asked to set a mode.
    if (text.startsWith(QLatin1Char('/')) && SharedCode::IsPlainNumber(text.mid(1))) {
        SetFrequency(false, text.mid(1), OtherRadio());
        CallSign->clear();
        return true;
    }
    if (voiceModes.contains(text)) {
        const QString category = ModeCategory();
        if (category == QLatin1String("RTTY") || category == QLatin1String("PSK") ||
            category == QLatin1String("DIGITAL")) {
            MsgBox(QStringLiteral("The selected contest or the User selectable contest 'Mode Category' designated this "
                                  "as a Digital Mode only contest!\r\nSwitching to SSB or CW has been disabled with "
                                  "the current program configuration."),
                   vbOKOnly, kModeDisabled, this);
            return true;
        }
        // Digital operation is ended before the radio gets its voice mode: through the loaded
        // digital window, or without one by resetting both digital mode numbers.
        if (TovoLoggerCommon::IsDigitalWindowLoaded()) {
            CloseDigitalPortforModeChange();
        } else {
            gDigitalMode1 = 0;
            gDigitalMode2 = 0;
        }
        if (radio) radio->SetMode(text, false, true);
        CallSign->clear();
        return true;
    }
    if (digitalModes.contains(text) || ContestDigitalModes::ModemCommands().contains(text)) {
        const QString category = ModeCategory();
        if (!TovoLoggerCommon::IsMultiModeContest() && category != QLatin1String("RTTY") &&
            category != QLatin1String("PSK")) {
            MsgBox(QStringLiteral("The selected contest or the User selectable contest 'Mode Category' does not "
                                  "include Digital Modes!\r\nSwitching to digital mode has been disabled with the "
                                  "current program configuration."),
                   vbOKOnly, kModeDisabled, this);
            return true;
        }
        // The command was copied into text at the top, so the field can be emptied before the
        // digital setup uses it.
        CallSign->clear();
        ReInitializeDigitalPortorLoad(text);
        // The radio is sent the mode that gMode gives for it, not the typed word, since a modem
        // command need not be a mode the radio knows.
        if (radio && gMode) radio->SetMode(gMode->RadioMode(m_radioNr, -1), false, true);
        // The caption names the mode the next contact is logged in, also where the radio's own
        // mode (USB for PSK) stays as it was.
        setWindowTitle(RadioCaption());
        return true;
    }
    return false;
}

// SetFrequency's result is not used here. A refusal is recognised by the words "is not" in the
// first status panel, so rewording that message would make refused input be cleared as if it had
// been accepted.
void EntryWindow::SetSplitFromCallField() {
    SetFrequency(true, CallSign->text(), WindowRadio());
    // A refused frequency stays for correction.
    if (StatusPanels[0]->text().contains(QStringLiteral("is not"))) {
        CallSign->setCursorPosition(0);
    } else {
        CallSign->clear();
    }
}

// Returns false when the text is none of these commands, so that the caller can treat it as
// something else. Words must match exactly, in upper case; only SH/DX takes more text after it,
// and T needs four digits, as in T1430.
bool EntryWindow::RunCallFieldCommand() {
    const QString text = CallSign->text();
    if (text.startsWith(QLatin1String("SH/DX"))) {
        // The whole line goes to the packet window. Without a loaded one the command is dropped,
        // yet it still counts as handled and the field is cleared.
        if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->Output(text, true);
        CallSign->clear();
    } else if (text.size() == 5 && text.startsWith(QLatin1Char('T')) && SharedCode::IsPlainNumber(text.mid(1))) {
        ChangeLoggedTime(text);
    } else if (text == QLatin1String("TOUR")) {
        ResetDupes();
        CallSign->clear();
    } else if (text == QLatin1String("OPON")) {
        CallSign->clear();
        EntryMenus::Click(*this, QStringLiteral("mnu_ConfigOperator"));
    } else if (text == QLatin1String("BONUS")) {
        CallSign->clear();
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        // In any contest other than a QSO party the command only clears the field.
        if (contest && contest->name() == QLatin1String("QSOPARTY")) TovoLoggerCommon::ChangeBonusStations();
    } else if (text == QLatin1String("ROVERQTH")) {
        const auto log = stn ? stn->CurrentContestInstance() : nullptr;
        if (log && log->IsRoverMode()) {
            CallSign->clear();
            TovoLoggerCommon::ChangeRoverQTH();
        } else {
            // The typed word stays in the field on this path, unlike after a successful rover
            // change.
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Not Rover Mode, Change Contest Category."), false,
                                               false, m_radioNr);
        }
        LoadButtons(false, true);
    } else if (text == QLatin1String("COUNTYLINE")) {
        CallSign->clear();
        // isHidden() tells whether the box itself was hidden. isVisible() would also be false
        // whenever the window around it is not on screen.
        TovoLoggerCommon::CountyLineSetup(!RcvNrText->isHidden());
        LoadButtons(false, true);
    } else {
        return false;
    }
    return true;
}

// The typed time replaces the time of day of the Log window's current row; its date stays.
// An impossible time, or one at which the station already has a contact (the log keeps one
// row per call and second), is refused with the reason on the status line.
void EntryWindow::ChangeLoggedTime(const QString& text) {
    // For T1430, positions 1-2 give 14 hours and positions 3-4 give 30 minutes.
    const int hours = text.mid(1, 2).toInt(), minutes = text.mid(3, 2).toInt();
    auto refuse = [&](const QString& why) { TovoLoggerCommon::StatusBarMessage(why, true, true, m_radioNr); };
    if (hours > 23 || minutes > 59) {
        refuse(QStringLiteral("No such time: ") + text.mid(1, 2) + QLatin1Char(':') + text.mid(3, 2) +
               QStringLiteral(" (hours 00-23, minutes 00-59)."));
        return;
    }
    const auto db = DBInterface::gLogDatabase;
    LogWindow::Log* log = LogWindow::Instance();
    const int rows = log->Data_Log->RowCount();
    if (!db || rows == 0) {
        refuse(QStringLiteral("There is no logged contact to change."));
        return;
    }
    int row = log->CurrentRow();
    // Without a valid current row the last row of the table is changed: with 5 rows and a current
    // row of -1, row 4.
    if (row < 0 || row >= rows) row = rows - 1;
    // From here on the contact is addressed by its database rowid, so the queries do not depend on
    // its position in the table.
    const qint64 rowid = log->Data_Log->RowidAt(row);
    const QString call = db->Scalar(QStringLiteral("select Call from ZUZOR where rowid = ?"), {rowid}).toString();
    const QString old = db->Scalar(QStringLiteral("select TS from ZUZOR where rowid = ?"), {rowid}).toString();
    // The part before the space is the date and is kept. Seconds become zero: T1430 turns a time
    // of 14:07:33 into 14:30:00.
    const QString ts = old.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + text.mid(1, 2) + QLatin1Char(':') +
                       text.mid(3, 2) + QStringLiteral(":00");
    // An unchanged time needs neither the duplicate check nor a write; the window is simply wiped.
    if (ts != old) {
        // The row itself is left out of the count. As typed times end in :00, a contact with the
        // same call at 14:30:20 does not block 14:30.
        if (db->Scalar(QStringLiteral("select count(*) from ZUZOR where TS = ? and Call = ? and rowid <> ?"),
                       {ts, call, rowid})
                .toInt() > 0) {
            refuse(call + QStringLiteral(" already has a contact logged at ") + ts + QStringLiteral(", time not changed."));
            return;
        }
        db->Execute(QStringLiteral("update ZUZOR set TS = ? where rowid = ?"), {ts, rowid});
        LogWindow::RefreshLogTableIfLoaded();
    }
    // Reached only without a refusal; the refusals return earlier and leave the typed time in
    // place for correction.
    Wipe_Click();
}

// Does nothing without a call. The default comment is set only where none exists, so the
// operator's own note survives, and the note step comes before the logging hook. If no hook is
// installed, nothing is logged.
void EntryWindow::ForceLogContact() {
    if (CallSign->text().isEmpty()) return;
    if (const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact; contact && contact->Comment().isEmpty()) {
        contact->SetComment(QStringLiteral("Forced QSO"));
        // The logging road reads a shown comment box back into the contact.
        if (CommentText->text().isEmpty()) CommentText->setText(contact->Comment());
    }
    mnu_EditNote_Click();
    if (gEntryWindowHooks.LogContact) gEntryWindowHooks.LogContact(*this, true, true);
}
