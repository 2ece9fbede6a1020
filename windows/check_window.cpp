/*
 * Shows, while a call is typed, the logged and known calls that resemble it, and lets the operator
 * pick one by mouse or by stepping. Update leads to DoUpdate, which asks the master file and the
 * log for candidates, filters them through the shared gCallMatcher and writes them as coloured
 * text, followed by a reverse look-up on the exchange fields if wanted. The written text is also
 * the window's memory: clicks, stepping and the next update read it back, so its tabs, parentheses
 * and fixed words are a format to keep. Form_Load connects the station's signals and Form_Unload,
 * run once, undoes that.
 */
#include "windows/check_window.h"
#include "core/text_utils.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "windows/busted_call_checker.h"
#include "windows/call_lookups.h"
#include "logdb/call_matcher.h"
#include "core/station_services.h"
#include "logdb/globals.h"
#include "windows/hidden_main_window.h"
#include "logdb/partial_call_file.h"
#include "windows/reverse_lookup.h"

namespace {

// Serves as object name, as key of the saved open flag and as name in the window registry.
const QString kCheckWindowName = QStringLiteral("SuperCheckPartial");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kCheckWindowBlack(0, 0, 0);
// The exchange fields in the order a click's data is offered to them.
const QStringList kDataFields{"Exchange1", "GridSquare", "Sect", "MiscText", "Name"};

using CheckWindowOne = WindowRegistry::OneWindow<SuperCheckPartial>;

// The texts of the five exchange fields, in the order Exchange1, GridSquare, Sect, MiscText, Name.
QString TypedFieldText(const QString& typedField, const QStringList& texts) {
    // Update passes the field name in upper case, while kDataFields has mixed case, hence the
    // translation. An unknown or empty name finds no index and gives an empty text.
    const qsizetype i = kDataFields.indexOf(typedField == QLatin1String("MISCTEXT") ? QStringLiteral("MiscText")
                                            : typedField == QLatin1String("GRIDSQUARE")  ? QStringLiteral("GridSquare")
                                            : typedField == QLatin1String("EXCHANGE1")   ? QStringLiteral("Exchange1")
                                            : typedField == QLatin1String("SECT")        ? QStringLiteral("Sect")
                                            : typedField == QLatin1String("NAME")        ? QStringLiteral("Name")
                                                                                         : QString());
    return i < 0 ? QString() : texts.value(i);
}

bool CheckWindowIsNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QStringList SplitCrLf(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(kCrLf, Qt::SkipEmptyParts);
}

// A borrowed pointer: use it within one update and do not keep it, since the station decides how
// long the contest lives. Null without a station or a contest.
Contest* CheckWindowCurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

}  // namespace

SuperCheckPartial::SuperCheckPartial(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kCheckWindowName);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    // The object is deleted after closing, so closeEvent must save its state first.
    setAttribute(Qt::WA_DeleteOnClose);
    CallsText = new QTextEdit(this);
    CallsText->setObjectName(QStringLiteral("CallsText"));
    CallsText->setReadOnly(true);
    // The list is rewritten on every keystroke and never edited: nothing to undo.
    CallsText->setUndoRedoEnabled(false);
    // The right button is handled in eventFilter, which opens mnu_Popup itself.
    CallsText->setContextMenuPolicy(Qt::NoContextMenu);
    // Calls are written with a tab behind them; the tab width lines them up in columns.
    CallsText->setTabStopDistance(SharedCode::TwipsToPixels(900));
    // Mouse events of a text edit arrive at its viewport, not at the edit itself.
    CallsText->viewport()->installEventFilter(this);

    mnu_Popup = new QMenu(this);
    mnu_Popup->setObjectName(QStringLiteral("mnu_Popup"));
    // Qt has already flipped a checkable item when triggered arrives. The handlers ignore that and
    // set the mark again from the global they change.
    auto item = [this](const char* name, const QString& caption, void (SuperCheckPartial::*handler)(), bool checkable) {
        QAction* a = mnu_Popup->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    mnu_SetThreshold = item("mnu_SetThreshold", QStringLiteral("Set Reverse Look Up Threshold"),
                            &SuperCheckPartial::mnu_SetThreshold_Click, false);
    mnu_LookupWildcard = item("mnu_LookupWildcard", QStringLiteral("Reverse Look Up Search Without Leading Wildcard (*)"),
                              &SuperCheckPartial::mnu_LookupWildcard_Click, true);
    mnu_ShowLookup = item("mnu_ShowLookup", QStringLiteral("Show Reverse Look Up (Log and/or Call History)"),
                          &SuperCheckPartial::mnu_ShowLookup_Click, true);
    mnu_NPlus1 = item("mnu_NPlus1", QStringLiteral("Show N+1 Calls"), &SuperCheckPartial::mnu_NPlus1_Click, true);
    mnu_SetFont = item("mnu_SetFont", QStringLiteral("Set Font"), &SuperCheckPartial::mnu_SetFont_Click, false);
    mnu_Help = mnu_Popup->addAction(QStringLiteral("Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    connect(mnu_Help, &QAction::triggered, this, [] {
        if (gToolWindowServices) gToolWindowServices->ShowHelpPage(kHelpContext);
    });
    // Comes last because it uses the text edit and the menu actions made above.
    Form_Load();
}

SuperCheckPartial::~SuperCheckPartial() {
    // Covers a window destroyed without a close event, for example together with its parent.
    if (!m_unloaded) Form_Unload();
}

void SuperCheckPartial::Form_Load() {
    setWindowTitle(QStringLiteral("Check"));
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        TovoLoggerCommon::TraceStart(QStringLiteral("SuperCheckPartial Form_Load"), TovoLoggerCommon::kTraceCheckPartial);
        gCallMatcher = std::make_shared<CallMatcher>();
        resize(SharedCode::TwipsToPixels(4500), SharedCode::TwipsToPixels(2500));
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, kCheckWindowName);
        // Without a station the window still works, but gets no stepping and no caption signals.
        stn = gStation;
        if (stn) {
            connect(stn, &Station::LoadNextCheckCall, this, &SuperCheckPartial::stn_LoadNextCheckCall);
            connect(stn, &Station::NeededMults, this, &SuperCheckPartial::stn_NeededMults);
        }
        SharedCode::RestoreFont(CallsText, QStringLiteral("Check"));
        // A font set in pixels reports a point size of -1; 8.25 then stands in, as the other sizes
        // are worked out from this one.
        m_baseSize = CallsText->font().pointSizeF() > 0 ? CallsText->font().pointSizeF() : 8.25;
        SetCheckMarks();
        ShowFileNotice();
    });
    gCheckWindow = this;
}

void SuperCheckPartial::SetCheckMarks() {
    mnu_LookupWildcard->setChecked(gIsChLookupUserWildCard);
    mnu_ShowLookup->setChecked(gIsChLookup);
    mnu_NPlus1->setChecked(gIsNPlus1);
}

void SuperCheckPartial::ShowFileNotice() {
    ClearList();
    const QString name = DBInterface::MasterDTAName();
    const QString path = DBInterface::MasterDTAPath();
    if (path.isEmpty()) {
        // DoUpdate searches the list for the word "Missing" and stops while it is there, so this
        // wording is part of the logic.
        Write(QStringLiteral("Missing\n") + name + QStringLiteral("\nGet it from Internet"), kBlue, false, m_baseSize);
        return;
    }
    const QFileInfo file(path);
    // Both dates are taken in UTC, so the time zone cannot shift one against the other.
    const QDate made = file.lastModified().toUTC().date();
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // Counts calendar months and ignores the day. A file from November seen the next August gives
    // 12 + 8 - 11 = 9, which is old; in July it is 8, which is not.
    const int months = (today.year() - made.year()) * 12 + today.month() - made.month();
    const bool old = months > 8;
    const QColor color = old ? kRed : kBlue;
    if (old) Write(QStringLiteral("See Tools/Download latest check partial file...\n"), kRed, true, m_baseSize);
    Write(name + QStringLiteral(":\n") + file.lastModified().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
              QLatin1Char('\n') + QString::number(file.size()) + QStringLiteral(" Bytes"),
          color, old, m_baseSize);
}

void SuperCheckPartial::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void SuperCheckPartial::Form_Unload() {
    if (m_unloaded) return;
    // Set before the work, so that the destructor after closeEvent does not save and close a
    // second time.
    m_unloaded = true;
    // Cleared only if it still points here, so a newer window keeps its entry.
    if (gCheckWindow == this) gCheckWindow = nullptr;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowSize(this);
        DBInterface::CloseMasterDTA();
    });
    // Deletion follows later than the close; until then no station signal may reach this window.
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

// More than a display helper: DoUpdate, CallsText_Click and stn_LoadNextCheckCall all take their
// decisions from this text.
QString SuperCheckPartial::ListText() const { return CallsText->toPlainText(); }

QColor SuperCheckPartial::DetermineColor(const QString&) { return kBlue; }

void SuperCheckPartial::RefreshCalls(const QString&) {}

// ---- writing the list ----

void SuperCheckPartial::ClearList() { CallsText->clear(); }

// Appends at the end through a cursor of its own, so the edit's visible cursor plays no part. Each
// piece carries its full format and takes nothing over from the piece before.
void SuperCheckPartial::Write(const QString& text, const QColor& color, bool bold, double size) {
    QTextCursor cursor(CallsText->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontPointSize(size);
    cursor.insertText(text, format);
}

void SuperCheckPartial::WriteNPlus1(const QString& call, int position, const QColor& color) {
    // The position counts from 1 and is forced into the call. For "N0CALL" and 3, at is 2: "N0"
    // plain, "C" bold, "ALL" plain. An empty call gives 0 and writes just the tab.
    const qsizetype at = std::clamp<qsizetype>(position - 1, 0, std::max<qsizetype>(call.size() - 1, 0));
    Write(call.left(at), color, false, m_baseSize);
    Write(call.mid(at, 1), color, true, m_baseSize);
    Write(call.mid(at + 1) + QLatin1Char('\t'), color, false, m_baseSize);
    m_nothingShown = false;
}

// ---- Update ----

void SuperCheckPartial::Update(const QString& call, const QString& exchange1, const QString& grid,
                               const QString& section, const QString& misc, const QString& name,
                               const QString& fieldName) {
    CommonWithVemb::Guard(this, "Check Partial Update", [&] {
        // The order of the five texts must be that of kDataFields, since TypedFieldText uses one
        // index for both. Call and field name are upper-cased here; the texts stay as typed.
        DoUpdate(call.toUpper(), {exchange1, grid, section, misc, name}, fieldName.toUpper());
    });
}

// Returns which of the given calls are in this contest's log, and which of those are dupes on the
// focus radio's band and mode. Without a log database or contest instance the result stays empty
// and opened stays unset.
SuperCheckPartial::LogCalls SuperCheckPartial::QueryLog(const QString& call, const QStringList& others) const {
    LogCalls result;
    const auto db = DBInterface::gLogDatabaseRef;
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    const Contest* contest = CheckWindowCurrentContest();
    if (!db || !instance) return result;
    result.opened = true;
    // The calls go in as one bound list: the statement text stays short and the same on every
    // keystroke, however many calls fit.
    QJsonArray calls;
    calls.append(call);
    for (const QString& c : others) calls.append(c);
    QString sql = QStringLiteral("select distinct Call, Band, Mode from ZUZOR where Call in "
                                 "(select value from json_each(?)) and ") +
                  instance->SQLWhereString();
    // Parameters are bound by position, so they must be added in the order of their question
    // marks: call list, rover location, reset time. The text of SQLWhereString stands between them
    // and gets no parameter here.
    QVariantList params{QString::fromUtf8(QJsonDocument(calls).toJson(QJsonDocument::Compact))};
    // In rover mode only contacts made from the present location count.
    if (instance->IsRoverMode()) {
        sql += QStringLiteral(" and RoverLocation = ?");
        params << (gStation ? gStation->RoverQTH() : QString());
    }
    // Contacts before the dupe-reset session's start count no more.
    if (DBInterface::gResetDupesTimeSource) {
        // This date stands for no reset session, so it adds no condition.
        static const QDateTime kNoSession(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime reset = DBInterface::gResetDupesTimeSource();
        if (reset.isValid() && reset != kNoSession) {
            sql += QStringLiteral(" and TS > ?");
            // Year first and fixed width: in this form the order of texts is the order of times.
            params << reset.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
    }
    sql += QStringLiteral(" order by Call, Band");

    // The dupe rule of the contest on the focus radio's band and mode.
    double band = 0;
    QString mode;
    if (gStation) {
        const auto radio = gStation->FocusRadio();
        const double kHz = radio ? radio->Frequency() : 0;
        band = TovoLoggerCommon::BandFromFreq(kHz);
        if (gMode) mode = gMode->ContactMode(gStation->FocusWindowNr(), kHz);
    }
    DBInterface::Recordset rs = db->OpenRecordset(sql, DBInterface::RecordsetKind::Snapshot, params);
    while (!rs.Eof()) {
        const QString c = rs.Field(0).toString();
        // The rows are sorted by call, so a call worked on several bands comes in neighbouring
        // rows and comparing with the last one is enough to list it once.
        if (result.calls.isEmpty() || result.calls.last() != c) result.calls << c;
        bool dupe = false;
        if (contest) {
            // Compared exactly, so BandFromFreq and the log must use the same number for a band.
            const bool sameBand = rs.Field(1).toDouble() == band;
            if (contest->IsAllBand())
                dupe = true;
            else if (contest->IsEachBand())
                dupe = sameBand;
            else if (contest->IsEachBandMode())
                dupe = sameBand && rs.Field(2).toString().compare(mode, Qt::CaseInsensitive) == 0;
        }
        // One fitting row is enough. With a call logged on 14 and 21 and the radio on 14, an
        // each-band contest makes it a dupe through the first row alone.
        if (dupe) result.dupes.insert(c);
        rs.MoveNext();
    }
    return result;
}

// Rewrites the whole list for what is typed now: logged calls, then file calls, then the reverse
// look-up, then warnings. Each part depends on what the earlier ones wrote, through m_nothingShown
// and the list text.
void SuperCheckPartial::DoUpdate(const QString& call, const QStringList& texts, const QString& typedField) {
    const Contest* contest = CheckWindowCurrentContest();
    // Without a contest nothing forbids the check.
    const bool allowed = contest ? contest->IsCheckAllowed() : true;
    const QString listText = ListText();
    const bool lookupWanted = !typedField.isEmpty() && gIsChLookup;
    const QString typedText = TypedFieldText(typedField, texts);
    // The threshold counts the characters of the field being typed, not those of the call.
    const bool lookupReady = !typedText.isEmpty() && typedText.size() >= gChLookThres;

    // The reverse look-up alone while no call is typed.
    if (call.size() < 2 && !listText.startsWith(QLatin1String("MASTER"), Qt::CaseInsensitive) &&
        !typedField.isEmpty()) {
        // One typed letter clears the list. With no letter the old content stays until a reverse
        // look-up really follows.
        if (call.size() == 1) ClearList();
        bool anyText = false;
        for (const QString& t : texts) anyText = anyText || !t.isEmpty();
        if (!anyText || !gIsChLookup || !lookupReady) return;
        ClearList();
        ShowReverseLookup(call, texts, typedField);
        return;
    }
    // While the missing-file notice stands, logged calls are not listed either.
    if (listText.contains(QLatin1String("Missing"))) return;

    // The writing steps below reset this; if it is still true at the end, the call counts as
    // unique.
    m_nothingShown = true;
    if (!gCallMatcher) gCallMatcher = std::make_shared<CallMatcher>();
    CallMatcher& matcher = *gCallMatcher;
    // Sets what all later IsMatch calls compare with. MismatchLength and MismatchPosition take no
    // call, so they must be read right after IsMatch for the same candidate.
    matcher.SetCopiedCall(call);

    QStringList fileCalls;
    QString last;
    if (allowed) {
        if (gIsNPlus1) {
            last = DBInterface::ReadMasterDTA(call, true, 12000);
            const QString first = DBInterface::ReadMasterDTA(call, false, 12000);
            fileCalls = DBInterface::MergeCallLists(SplitCrLf(last), SplitCrLf(first));
            // With two reads, the reply of the second one decides the "N/A" test below.
            last = first;
        } else {
            last = DBInterface::ReadMasterDTA(call, true, 12000);
            // Without N+1 at most 50 file calls are taken.
            fileCalls = SplitCrLf(last).mid(0, 50);
        }
    }
    if (last == QLatin1String("N/A")) {
        ClearList();
        return;
    }

    LogCalls log;
    // Below three characters the log is not asked, and the list consists of file calls only.
    if (call.size() > 2) {
        // These are only candidates: the query keeps the logged ones, and the matcher drops those
        // that do not resemble the typed call.
        QStringList others = LogWindow::DupeTableCallsIfLoaded() + fileCalls;
        if (gIsNPlus1) others = DBInterface::AppendNPlus1LoggedCalls(others);
        log = QueryLog(call, others);
    }

    ClearList();
    // The list is hidden and disabled while it is rewritten in many small pieces. The three calls
    // after the warnings turn it on again, so a return added between the two places would leave
    // the list invisible.
    CallsText->setUpdatesEnabled(false);
    CallsText->setEnabled(false);
    CallsText->hide();
    const double big = m_baseSize + 2;

    // Logged calls that contain what was typed, the typed one first in size.
    for (const QString& c : log.calls) {
        if (!matcher.IsMatch(c) || matcher.MismatchLength() > 0) continue;
        const bool dupe = log.dupes.contains(c);
        if (c == call) {
            Write(c, dupe ? kCheckWindowBlack : kBlue, true, big);
            // Keep this text in step with its readers: stepping removes " - Dupe!" and a click
            // discards "DUPE!" as data.
            if (dupe) Write(QStringLiteral(" - Dupe!"), kRed, true, big);
            Write(QStringLiteral("\t"), kBlue, false, m_baseSize);
        } else {
            Write(c + QLatin1Char('\t'), dupe ? kCheckWindowBlack : kBlue, false, m_baseSize);
        }
        m_nothingShown = false;
    }
    if (gIsNPlus1) {
        for (const QString& c : log.calls) {
            // Exactly one differing place; candidates without any were written by the loop above.
            if (!matcher.IsMatch(c) || matcher.MismatchLength() != 1) continue;
            WriteNPlus1(c, matcher.MismatchPosition(), log.dupes.contains(c) ? kCheckWindowBlack : kBlue);
        }
    }
    // An empty line parts the logged calls from the file calls, but only if there were any.
    if (!m_nothingShown) Write(QStringLiteral("\n\n"), kBlue, false, m_baseSize);

    // File calls that are not in the log query.
    const QSet<QString> logged(log.calls.cbegin(), log.calls.cend());
    for (const QString& c : fileCalls) {
        // File calls went into the log query as well, so a logged one already stands above and
        // must not appear twice.
        if (logged.contains(c) || !matcher.IsMatch(c) || matcher.MismatchLength() > 0) continue;
        Write(c + QStringLiteral(" \t"), kBlue, c == call, c == call ? big : m_baseSize);
        m_nothingShown = false;
    }
    if (gIsNPlus1) {
        for (const QString& c : fileCalls) {
            if (logged.contains(c) || !matcher.IsMatch(c) || matcher.MismatchLength() != 1) continue;
            WriteNPlus1(c, matcher.MismatchPosition(), kBlue);
        }
    }

    // Must run before the test for "Unique", because an entry found here also counts as something
    // shown.
    if (lookupWanted && lookupReady) ShowReverseLookup(call, texts, typedField);

    if (m_nothingShown && allowed) {
        if (!ListText().contains(QLatin1Char('('))) {
            // Also removes the line breaks or the heading that a reverse look-up leaves when its
            // rows had no data.
            ClearList();
            Write(QStringLiteral("Unique"), kRed, true, m_baseSize + 6);
        }
        const QString message = BustedCallMessage(call);
        // An empty answer means the band has no class or no check was made, "OK" that no pattern
        // fitted; neither needs a line.
        if (!message.isEmpty() && message != QLatin1String("OK"))
            Write(QLatin1Char('\n') + message, kCheckWindowBlack, false, m_baseSize);
    }
    CallsText->show();
    CallsText->setEnabled(true);
    CallsText->setUpdatesEnabled(true);

    // Independent of what the list shows. The database is tested for being open first, because
    // CheckCall answers false without one and each call would then be reported.
    if (allowed && DBInterface::IsMasterCallDatabaseOpen() && !CheckWindowIsNumber(call) && !DBInterface::CheckCall(call))
        Write(QLatin1Char('\n') + call + QStringLiteral(" not in call database!"), kRed, false, m_baseSize);
}

QString SuperCheckPartial::BustedCallMessage(const QString& typed) const {
    QString call = TovoLoggerCommon::NormalizedCall(typed);
    if (CheckWindowIsNumber(call) || !gBustedCallChecker) return {};
    const qsizetype slash = call.indexOf(QLatin1Char('/'));
    // Judges the part behind the first "/": a normalized "DL/N0CALL" is checked as "N0CALL". With
    // the "/" at the very end the call stays whole.
    if (slash >= 0 && slash < call.size() - 1) call = call.mid(slash + 1);
    const auto contact = gStation ? gStation->FocusContact() : nullptr;
    // Without a contact the band is empty, for which Checkcallsign gives an empty answer and so no
    // message.
    const QString band = contact ? QString::number(contact->Band()) : QString();
    const QString mode = contact ? contact->Mode() : QString();
    return gBustedCallChecker->Checkcallsign(call, band, mode);
}

void SuperCheckPartial::ShowReverseLookup(const QString& call, const QStringList& texts, const QString& typedField) {
    // The setting comes back as text, hence the comparison with "True".
    const bool history =
        CommonWithVemb::GetSetting(QStringLiteral("Call History Lookup"), false).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const DBInterface::ReverseLookupTexts lookup{texts.value(0), texts.value(1), texts.value(2), texts.value(3),
                                                 texts.value(4)};
    DBInterface::Recordset rs = DBInterface::ReverseLookup(gIsChLookupUserWildCard, history, call, lookup, typedField);
    const int count = rs.IsOpen() ? rs.RecordCount() : 0;
    if (count > 100) {
        Write(QStringLiteral("\n\n"), kBlue, false, m_baseSize);
        Write(QStringLiteral("First 100 Calls Shown:"), kRed, true, m_baseSize);
    } else if (count > 0) {
        Write(QStringLiteral("\n\n"), kBlue, false, m_baseSize);
    }
    if (count == 0) return;
    LogCalls log;
    // Only the dupes of this result are used, to colour the entries; which calls appear is decided
    // by the look-up.
    if (call.size() > 2) log = QueryLog(call, LogWindow::DupeTableCallsIfLoaded());
    int shown = 0;
    for (rs.MoveFirst(); !rs.Eof() && shown < 101; rs.MoveNext(), ++shown) {
        const QVariant data = rs.Field(QStringLiteral("ExchData"));
        // MoveNext stands in the loop head, so skipping a row without data still moves on.
        if (data.isNull() || data.toString().trimmed().isEmpty()) continue;
        const QString c = rs.Field(QStringLiteral("Call")).toString();
        const QColor color = log.dupes.contains(c) ? kCheckWindowBlack : kBlue;
        const bool own = c.compare(call, Qt::CaseInsensitive) == 0;
        // Call, blank and data in parentheses is the form that CallsText_Click and
        // stn_LoadNextCheckCall take apart again.
        Write(c + QStringLiteral(" (") + data.toString() + QStringLiteral(") \t"), color, own,
              own ? m_baseSize + 2 : m_baseSize);
        m_nothingShown = false;
    }
}

// Repeats the update from the focus contact after a menu choice, a new font or a new size, when no
// keystroke supplies the texts.
void SuperCheckPartial::UpdateFromFocusContact() {
    const auto contact = gStation ? gStation->FocusContact() : nullptr;
    if (!contact) return;
    // The first shown, non-empty field stands for the one being typed.
    QString typed;
    // If no shown field has text, typed stays empty and the update runs without a reverse look-up.
    for (const char* field : {"Exchange1", "Sect", "GridSquare", "Name", "MiscText"}) {
        QString text;
        if (gToolWindowServices && gToolWindowServices->EntryFieldShown(QString::fromLatin1(field), &text) &&
            !text.isEmpty()) {
            typed = QString::fromLatin1(field);
            break;
        }
    }
    Update(contact->CallSign(), contact->Exchange1(), contact->GridSquare(), contact->Sect(), contact->MiscText(),
           contact->name(), typed);
}

// ---- clicks, stepping and the caption ----

void SuperCheckPartial::PopulateFromData(const QString& data) {
    if (!gToolWindowServices || data.isEmpty()) return;
    // The data goes to the first shown field whose present text is contained in it, and to no
    // other: a field holding "MA" takes the data "MASS". Empty fields are passed over, as an empty
    // text would be contained in everything.
    for (const QString& field : kDataFields) {
        QString text;
        if (gToolWindowServices->EntryFieldShown(field, &text) && !text.isEmpty() &&
            data.contains(text, Qt::CaseInsensitive)) {
            gToolWindowServices->PopulateEntryField(field, data);
            return;
        }
    }
}

void SuperCheckPartial::CallsText_Click(int position) {
    CommonWithVemb::Guard(this, "CallsText_MouseUp", [&] {
        const QString text = ListText();
        // Notices are not calls, so a click on them selects nothing.
        if (text.startsWith(QLatin1String("Worked")) || text.startsWith(QLatin1String("Unique")) ||
            text.startsWith(DBInterface::MasterDTAName(), Qt::CaseInsensitive) || position <= 0)
            return;
        auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator; };
        // Widens the clicked position in both directions to the nearest tab or line break, so a
        // click anywhere in "N0CALL (MA)" yields the whole entry.
        qsizetype from = std::min<qsizetype>(position, text.size());
        while (from > 0 && !isBreak(text[from - 1])) --from;
        qsizetype to = std::min<qsizetype>(position, text.size());
        while (to < text.size() && !isBreak(text[to])) ++to;
        QString piece = text.mid(from, to - from);
        // Takes the dash out of the dupe mark. "N0CALL - Dupe!" then splits at its first blank
        // into the call and "Dupe!", which is emptied below.
        piece.remove(QLatin1Char('-'));
        piece = piece.trimmed();
        if (!piece.isEmpty()) {
            const qsizetype blank = piece.indexOf(QLatin1Char(' '));
            const QString call = blank < 0 ? piece : piece.left(blank);
            QString data = blank < 0 ? QString() : piece.mid(blank + 1);
            data.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            data = data.trimmed().toUpper();
            // "Dupe!" is the dupe mark, not data.
            if (data == QLatin1String("DUPE!")) data.clear();
            // The call is selected before its data is offered to the entry fields.
            if (stn) stn->SelectCheckCallAndPreload(call);
            PopulateFromData(data);
        }
        if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    });
}

void SuperCheckPartial::stn_LoadNextCheckCall(const QString& call, bool reverse) {
    CommonWithVemb::Guard(this, "stn_LoadNextCheckCall", [&] {
        QString text = ListText();
        // Turns line breaks into tabs, so that the tab is the only separator left to split at.
        text.replace(QLatin1Char('\n'), QLatin1Char('\t')).replace(QChar::ParagraphSeparator, QLatin1Char('\t'));
        text.remove(QStringLiteral(" - Dupe!"));
        const bool hasData = text.contains(QLatin1Char('('));
        text.remove(QLatin1Char('-'));
        // Without data a blank is only padding before a tab. With data it must stay, since it
        // stands between call and parenthesis.
        if (!hasData) text.remove(QLatin1Char(' '));
        // One pass halves a run of tabs, so two passes bring up to four down to one. A call's own
        // tab and the empty line after it make three: 3, 2, 1.
        for (int i = 0; i < 2; ++i) text.replace(QStringLiteral("\t\t"), QStringLiteral("\t"));
        while (text.startsWith(QLatin1Char('\t'))) text.remove(0, 1);
        while (text.endsWith(QLatin1Char('\t'))) text.chop(1);
        if (text.isEmpty() || !stn) return;
        const QStringList parts = text.split(QLatin1Char('\t'));
        if (!hasData) {
            qsizetype i = parts.indexOf(call);
            // A call that is not listed counts as the last, so a forward step begins with the
            // first.
            if (i < 0) i = parts.size() - 1;
            // Wraps at both ends. With three calls, forward from index 2 gives 3 % 3 = 0, and back
            // from 0 gives 2.
            i = reverse ? (i == 0 ? parts.size() - 1 : i - 1) : (i + 1) % parts.size();
            stn->SelectCheckCallAndPreload(parts[i]);
            return;
        }
        // Entries "call (data)"; lines without data are the lists above the reverse look-up.
        struct Entry {
            QString call, data;
        };
        QList<Entry> entries;
        for (const QString& p : parts) {
            const qsizetype open = p.indexOf(QLatin1Char('('));
            Entry e;
            e.call = (open < 0 ? p : p.left(open)).trimmed();
            if (open >= 0) e.data = p.mid(open + 1).remove(QLatin1Char(')')).trimmed();
            // A colon marks the heading over a long look-up, not a call.
            if (!e.call.isEmpty() && !e.call.contains(QLatin1Char(':'))) entries << e;
        }
        if (entries.isEmpty()) return;
        if (call.isEmpty()) {
            stn->SelectCheckCallAndPreload(entries.first().call);
            return;
        }
        qsizetype i = -1;
        for (qsizetype k = 0; k < entries.size() && i < 0; ++k)
            if (entries[k].call == call) i = k;
        if (i < 0) {
            i = 0;
        } else {
            QStringList fieldTexts;
            for (const QString& field : kDataFields) {
                QString t;
                if (gToolWindowServices && gToolWindowServices->EntryFieldShown(field, &t)) fieldTexts << t;
            }
            // If a shown field already holds this entry's data, the step goes to the next entry.
            // Otherwise it stays here and fills the data in, so the first step completes the call
            // and the second moves on.
            if (!entries[i].data.isEmpty() && fieldTexts.contains(entries[i].data)) i = (i + 1) % entries.size();
            // An entry from the upper lists has no data. An entry of the same call further down
            // may have it; if none does, only the call is selected.
            if (entries[i].data.isEmpty()) {
                qsizetype withData = -1;
                for (qsizetype k = 0; k < entries.size() && withData < 0; ++k)
                    if (entries[k].call == entries[i].call && !entries[k].data.isEmpty()) withData = k;
                if (withData < 0) {
                    stn->SelectCheckCallAndPreload(entries[i].call);
                    return;
                }
                i = withData;
            }
        }
        stn->SelectCheckCallAndPreload(entries[i].call);
        PopulateFromData(entries[i].data.toUpper());
    });
}

void SuperCheckPartial::stn_NeededMults(const QString& text) { setWindowTitle(QStringLiteral("Check - ") + text); }

// ---- menu ----

void SuperCheckPartial::mnu_SetThreshold_Click() {
    const QString answer = InputBox(QStringLiteral("Enter the number of typed characters before a reverse lookup occurs."),
                                    QStringLiteral("Reverse Look Up Threshold"), QString::number(gChLookThres));
    double value = VB::Val(answer);
    // An answer without a number reads as 0 and, like any value outside 1 to 7, becomes 2.
    // Fractions inside the range are rounded: 2.5 gives 3.
    if (value < 1 || value > 7) value = 2;
    gChLookThres = static_cast<int>(std::lround(value));
    CommonWithVemb::SaveSetting(QStringLiteral("ChLookThres"), gChLookThres);
}

// The global is the real state: it is flipped, copied to the mark and saved, and only then is the
// list redrawn, because DoUpdate reads the global. The next two handlers work the same way.
void SuperCheckPartial::mnu_LookupWildcard_Click() {
    gIsChLookupUserWildCard = !gIsChLookupUserWildCard;
    mnu_LookupWildcard->setChecked(gIsChLookupUserWildCard);
    CommonWithVemb::SaveSetting(QStringLiteral("IsChLookupUserWildCard"), gIsChLookupUserWildCard);
    UpdateFromFocusContact();
}

void SuperCheckPartial::mnu_ShowLookup_Click() {
    gIsChLookup = !gIsChLookup;
    mnu_ShowLookup->setChecked(gIsChLookup);
    CommonWithVemb::SaveSetting(QStringLiteral("IsChLookup"), gIsChLookup);
    UpdateFromFocusContact();
}

void SuperCheckPartial::mnu_NPlus1_Click() {
    gIsNPlus1 = !gIsNPlus1;
    mnu_NPlus1->setChecked(gIsNPlus1);
    CommonWithVemb::SaveSetting(QStringLiteral("IsNPlus1"), gIsNPlus1);
    UpdateFromFocusContact();
}

void SuperCheckPartial::mnu_SetFont_Click() {
    CommonWithVemb::Guard(this, "mnuSetFont_Click", [&] {
        if (!SharedCode::ChooseFont(CallsText, QStringLiteral("Check"))) return;
        // Read again because list entries are sized from this value, not from the edit's font.
        m_baseSize = CallsText->font().pointSizeF();
        UpdateFromFocusContact();
    });
}

// ---- events ----

void SuperCheckPartial::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A minimized window has no useful size, and redrawing would repeat the queries for nothing.
    if (isMinimized()) return;
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        const int least = SharedCode::TwipsToPixels(500);
        // The list fills the window but keeps at least 500 twips each way.
        CallsText->setGeometry(0, 0, std::max(width(), least), std::max(height(), least));
        // With no call typed the list keeps what it shows (the file notice).
        const auto contact = gStation ? gStation->FocusContact() : nullptr;
        if (contact && !contact->CallSign().isEmpty()) UpdateFromFocusContact();
    });
}

void SuperCheckPartial::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    // Typing belongs to the entry window, so a recognized key is passed on and the focus goes back
    // there. Key code 0 stands for a key without a translation and is left to Qt.
    if (gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        gToolWindowServices->RefocusEntryWindow();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens the menu when the right button is pressed and picks a call when the left one is released.
// Returning true keeps the text edit from handling that event as well.
bool SuperCheckPartial::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CallsText->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                bool anyShown = false;
                for (const QString& field : kDataFields) {
                    QString t;
                    anyShown = anyShown || (gToolWindowServices && gToolWindowServices->EntryFieldShown(field, &t));
                }
                // The look-up items make sense only while an exchange field is shown. The mark is
                // cleared for display alone; gIsChLookup keeps its value.
                mnu_ShowLookup->setEnabled(anyShown);
                mnu_ShowLookup->setChecked(anyShown && gIsChLookup);
                mnu_SetThreshold->setEnabled(anyShown);
                mnu_LookupWildcard->setEnabled(anyShown);
                mnu_Popup->popup(mouse->globalPosition().toPoint());
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The event comes from the viewport, whose coordinates are the ones
                // cursorForPosition expects. The result is a character offset into the list text.
                CallsText_Click(CallsText->cursorForPosition(mouse->position().toPoint()).position());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace CheckWindow {

SuperCheckPartial* Instance() { return CheckWindowOne::Instance(gMainWindow); }

SuperCheckPartial* LoadedInstance() { return CheckWindowOne::Loaded(); }

void Register() {
    // Hands over a function rather than a window, so the registry can ask for the window by name
    // when it is wanted.
    WindowRegistry::Register(kCheckWindowName, []() -> QWidget* { return Instance(); });
}

}  // namespace CheckWindow
