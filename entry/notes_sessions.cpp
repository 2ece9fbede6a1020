// Notes on the current or the last own contact, and the dupe sessions of the entry window:
// the start of the session that holds now and its length, typed as "start/duration" into the
// sent-report box and read by the dupe test, the rules and the check window.

#include "entry/notes_sessions.h"

#include <QLineEdit>

#include "contest/rules_kit.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/log_table_model.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace {

constexpr int kNoteLength = 60;
// The day number of 1900-01-01: no session set.
constexpr double kNoSession = 2.0;

EntryWindow* NotesSessionsFirstWindow() { return dynamic_cast<EntryWindow*>(gEntryWindow1); }

// The radio-1 window's session, as the rules of session contests set it up.
class FirstWindowSessions : public RulesKit::SessionWindowServices {
public:
    double ResetDupesTime() const override {
        const EntryWindow* w = NotesSessionsFirstWindow();
        return w ? w->ResetDupesTime : kNoSession;
    }
    void SetSNTText(const QString& text) override {
        if (EntryWindow* w = NotesSessionsFirstWindow()) w->SNTText->setText(text);
    }
    void ResetDupes() override {
        if (EntryWindow* w = NotesSessionsFirstWindow()) w->ResetDupes();
    }
};
FirstWindowSessions gFirstWindowSessions;

// "HHMM", "HMM" or "MM" as hours and minutes: a session length "200" is two hours, as the
// session contests write it.
int Minutes(int hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

}  // namespace

namespace NotesSessions {

void Install() {
    RulesKit::gSessionWindow = &gFirstWindowSessions;
    DBInterface::gResetDupesTimeSource = [] {
        // A contact logged as a session begins belongs to it, before the clock's tick moves on.
        EntryWindow* w = NotesSessionsFirstWindow();
        if (w) w->CheckTourStart();
        return DayNumber::ToDateTime(w ? w->ResetDupesTime : kNoSession);
    };
    DBInterface::gTourDurationMinSource = [] {
        const EntryWindow* w = NotesSessionsFirstWindow();
        return w ? w->TourDurationMin : 0;
    };
}

}  // namespace NotesSessions

// ================================================================ notes

void TovoLoggerCommon::EditNote(QString& text) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "EditNote", [&] {
        const auto focus = gStation ? gStation->FocusContact() : nullptr;
        if (focus && !focus->CallSign().isEmpty()) {
            if (text.isEmpty()) {
                text = InputBox(QStringLiteral("Enter note (comment)"), QStringLiteral("Current Contact"), focus->Comment());
                if (text.isEmpty()) return;
            }
            focus->SetComment(text);
            // A shown comment box is what the logging road writes.
            if (EntryWindow* w = FocusEntryWindow(); w && !w->CommentText->isHidden()) w->CommentText->setText(text);
            return;
        }
        if (!DBInterface::gLogDatabase) return;
        LogWindow::Log* log = LogWindow::Instance();
        log->ForceTS();
        int row = log->Data_Log->RowCount() - 1;
        if (row < 0) return;
        if (gMultiOpMode && gMultiOpManager) {
            const int own = gMultiOpManager->MyStationNr();
            while (row >= 0 && log->Data_Log->Value(row, QStringLiteral("NetworkedCompNr")).toInt() != own) --row;
            if (row < 0) return;
        }
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select * from ZUZOR where rowid = ?"), {log->Data_Log->RowidAt(row)});
        if (rs.Eof()) return;
        auto contact = std::make_shared<Contact>();
        contact->FromRow(rs, false);
        if (text.isEmpty()) {
            text = InputBox(QStringLiteral("Enter note (comment)"),
                            contact->CallSign() + QStringLiteral(" @ ") + VB::FormatGeneralDate(contact->Timestamp()),
                            contact->Comment());
            if (text.isEmpty()) return;
        }
        if (text.size() > kNoteLength) {
            text = text.left(kNoteLength);
            MsgBox(QStringLiteral("Notes are limited to 60 characters. Note truncated to: ") + text);
        }
        contact->SetComment(text);
        contact->Setrs(&rs);
        rs.Edit();
        contact->ToRow(&rs, true, true, false);
        contact->Setrs(nullptr);
        log->Data_Log->Requery();
        log->SetCurrentRow(log->Data_Log->RowCount() - 1);
        if (gMultiOpMode && !gIsShuttingDown && gMultiOpManager &&
            CommonWithVemb::GetSetting(QStringLiteral("Log Qs at All Stations"), QStringLiteral("True")).toUpper() ==
                QLatin1String("TRUE"))
            gMultiOpManager->SendQSO(*contact, -1, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    });
}

void EntryWindow::mnu_EditNote_Click() {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_EditNote_Click", [&] {
        gSuspendRadioTimeout = true;
        // The window's contact counts as under edit meanwhile; a quick edit running here stays.
        const int before = gQuickEditRadioNr;
        gQuickEditRadioNr = m_radioNr;
        struct Back {
            int nr;
            ~Back() { gQuickEditRadioNr = nr; }
        } back{before};
        QString text;
        TovoLoggerCommon::EditNote(text);
    });
}

// ================================================================ sessions

void EntryWindow::ResetDupes() {
    CommonWithVemb::Guard(kEntryWindowName, "ResetDupes", [&] {
        // The sessions are the program's, kept by the first window, where the rules set them up
        // and the dupe check reads them: typed in the second window the command tells and sets
        // those, with the plan typed there.
        EntryWindow* first = NotesSessionsFirstWindow();
        EntryWindow& owner = first ? *first : *this;
        double& sessionStart = owner.ResetDupesTime;
        int& sessionMinutes = owner.TourDurationMin;
        const QString text = SNTText->text().trimmed();
        auto red = [this](const QString& message) { TovoLoggerCommon::StatusBarMessage(message, true, false, m_radioNr); };
        auto began = [&sessionStart] { return DayNumber::ToDateTime(sessionStart).toString(QStringLiteral("h:mm:ss")); };
        const QString duration = QStringLiteral(". Session duration = ") + QString::number(sessionMinutes) +
                                 QStringLiteral(" minutes.");
        if (text.isEmpty() || text == QLatin1String("59") || text == QLatin1String("599")) {
            if (sessionStart == kNoSession)
                MsgBox(QStringLiteral("Sessions parameters are not set !!!"));
            else
                MsgBox(QStringLiteral("Current session began at ") + began() + duration);
            return;
        }
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            red(QStringLiteral("Wrong parameter (missing /) - ") + text);
            return;
        }
        const QString startPart = text.left(slash);
        const QString durationPart = text.mid(slash + 1);
        const QDateTime now = CW::UtcNow();
        QDateTime start;
        if (startPart.size() < 2) {
            const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
            start = minute.addSecs(60);
        } else {
            if (!VB::IsNumeric(startPart)) {
                red(QStringLiteral("Wrong parameter for contest start time - ") + startPart);
                sessionStart = kNoSession;
                return;
            }
            const int hhmm = VB::ValLong(startPart);
            if (hhmm >= 2400) {
                red(QStringLiteral("Value is too high (> 2400) - ") + startPart);
                return;
            }
            start = QDateTime(now.date(), QTime(0, 0), Qt::UTC).addSecs(qint64(Minutes(hhmm)) * 60);
        }
        int length = sessionMinutes;
        if (durationPart.size() > 1) {
            if (!VB::IsNumeric(durationPart)) {
                red(QStringLiteral("Wrong parameter for session duration - ") + durationPart);
                sessionStart = kNoSession;
                return;
            }
            const int hhmm = VB::ValLong(durationPart);
            if (hhmm < 10 || hhmm >= 2400) {
                red(QStringLiteral("Value is too high (> 2400) or < 10 - ") + durationPart);
                return;
            }
            length = Minutes(hhmm);
        }
        // Sessions of no length cannot be counted off: the session stays as it was.
        if (length <= 0) {
            red(QStringLiteral("Wrong parameter for session duration - ") + durationPart);
            return;
        }
        sessionMinutes = length;
        // The start moves by whole sessions to the one that holds now.
        const qint64 step = qint64(length) * 60;
        const qint64 ago = start.secsTo(now);
        if (ago >= step)
            start = start.addSecs((ago - 1) / step * step);
        else
            while (start >= now) start = start.addSecs(-step);
        sessionStart = DayNumber::FromDateTime(start);
        SNTText->clear();
        red(QStringLiteral("This session began at ") + start.toString(QStringLiteral("h:mm:ss")) +
            QStringLiteral(". Session duration = ") + QString::number(sessionMinutes) + QStringLiteral(" minutes."));
    });
}
