/*
 * Expands the brace macros of a message into the text to send and carries out the actions some of
 * them ask for. StringSubstitutions cuts the text at "{END}" and then passes it through MacroSteps
 * until a pass changes nothing, so text put in by one macro may hold others. A step replaces its
 * macro by a value or takes it out and acts, and the order in MacroSteps decides what is filled
 * before what. The depth counter and the CAT queue tell IsExpansionBusy whether a message is still
 * in work.
 */
#include "messages/macro_expander.h"

#include <algorithm>
#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>

#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "contest/globals.h"
#include "core/grid_square.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/station_services.h"
#include "logdb/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/log_queries.h"
#include "messages/cat_macro_queue.h"
#include "messages/globals.h"
#include "messages/macro_parser.h"
#include "messages/macro_steps.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"

namespace Macros::Steps {

std::shared_ptr<RadioInterface> ActiveRadio() { return gStation ? gStation->ActiveRadio() : nullptr; }
// 0 means no active radio, whereas FocusWindowNr falls back to 1. LastLogged and ContactGridFor
// check the range before they use the number.
int ActiveRadioNr() {
    const auto radio = ActiveRadio();
    return radio ? radio->RadioNr() : 0;
}
EntryWindowServices* WindowFor(int radioNr) { return gStation ? gStation->EntryWindowFor(radioNr) : nullptr; }
int FocusWindowNr() { return gStation ? gStation->FocusWindowNr() : 1; }
EntryWindowServices* FocusWindow() { return WindowFor(FocusWindowNr()); }
QString FocusCallField() {
    const EntryWindowServices* w = FocusWindow();
    return w ? w->CallSignText() : QString();
}
QString ContactModeOf(int radioNr) { return gMode ? gMode->ContactMode(radioNr, -1) : QString(); }
bool IsCWOrSideband(const QString& mode) { return mode == QLatin1String("CW") || mode.endsWith(QLatin1String("SB")); }
namespace {
// The message being expanded (outermost expansion), for the error log's detail.
QString gExpandingMessage;
int gExpansionDepth = 0;
}  // namespace

void ReportMacroError(const QString& text) {
    TovoLoggerCommon::StatusBarMessage(text, true, false, 0);
    // The log also tells where the message went wrong, as the message editor shows it.
    QString detail;
    // The whole outermost message is checked again and its first problem is logged, which need not
    // be the one reported. Positions count from 0, hence the + 1.
    const QList<Macros::MacroProblem> problems = Macros::CheckMacros(gExpandingMessage);
    if (!problems.isEmpty())
        detail = QStringLiteral(" (message \"") + gExpandingMessage + QStringLiteral("\", character ") +
                 QString::number(problems.first().position + 1) + QStringLiteral(": ") + problems.first().message +
                 QLatin1Char(')');
    CommonWithVemb::WriteErrorLog(text + detail);
}
bool Has(const QString& text, const char* macro) {
    return text.contains(QLatin1String(macro), Qt::CaseInsensitive);
}
// Removes every occurrence at once, so an action behind it runs once a pass however often the
// macro stands in the text.
bool Take(QString& text, const char* macro) {
    if (!Has(text, macro)) return false;
    text.remove(QLatin1String(macro), Qt::CaseInsensitive);
    return true;
}

}  // namespace Macros::Steps

namespace Macros {
bool IsExpansionBusy() { return Steps::gExpansionDepth > 0 || CatMacroQueue::Instance().IsBusy(); }

void NotAvailable(const QString& operation) {
    TovoLoggerCommon::TraceLine(operation + QStringLiteral(": not available"), TovoLoggerCommon::kTraceGeneral);
}
}  // namespace Macros

using namespace Macros::Steps;

namespace TovoLoggerCommon {
namespace {

// "0" format: whole number, halves away from zero.
QString Whole(double value) { return QString::number(std::round(value), 'f', 0); }
QString ThreeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }
QString FourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
// The general number form: no trailing zeros.
QString General(double value) { return QString::number(value, 'g', 15); }

// Replaces every occurrence of the macro (any case) by its value, asked only when present.
template <class F>
void Fill(QString& text, const char* macro, F&& value) {
    // value() runs once, so repeated macros in a text get the same value. Macros inside that value
    // are left to later steps and passes.
    if (Has(text, macro)) text.replace(QLatin1String(macro), value(), Qt::CaseInsensitive);
}

std::shared_ptr<Contact> LastLogged(int radioNr) {
    return radioNr >= 0 && radioNr <= 2 ? gLastLoggedContact[radioNr] : nullptr;
}
int LastSentNr(int radioNr) {
    const auto c = LastLogged(radioNr);
    return c ? c->SentNR() : 0;
}

// The serial number of the contact being worked in the focus window, else the last sent.
int SerialNumber(int radioNr) {
    if (radioNr < 1 || radioNr > 2) return 0;
    // With a call typed, the radio of a quick edit gives the number kept for that edit instead of
    // its reserved one.
    if (!FocusCallField().isEmpty())
        return radioNr == gQuickEditRadioNr ? gQuickEditSentNr : gReservedQSONr[radioNr];
    return LastSentNr(radioNr);
}

QString SentExchange() {
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    QString exchange = ci ? ci->SentExchange() : QString();
    // "001 MA" becomes "# MA", so that the serial number of the contact takes the place of the
    // fixed 001.
    if (exchange.startsWith(QLatin1String("001"))) exchange.replace(QLatin1String("001"), QLatin1String("#"));
    return exchange;
}

std::shared_ptr<Contact> ActiveContact() { return gStation ? gStation->ActiveContact() : nullptr; }

QString CallHistoryName(Contact& contact) {
    const auto history = contact.CallHist();
    if (!history) return {};
    history->Lookup(contact.CallSign());
    return history->name();
}

QString ContactName() {
    const auto c = ActiveContact();
    if (!c) return {};
    QString name = c->name();
    // The name in the contact wins; the call history is asked when that is empty and the option is
    // on. {CHNAME} goes to the history without looking at either.
    if (name.isEmpty() && gCallHistoryLookup) name = CallHistoryName(*c);
    return name;
}

// In CW and sideband the "#" is left in the text; in other modes serial 7 gives "007" with leading
// zeros on and "7" with them off. The first test goes by the mode of the active radio, the second
// by that of the focus window's number. After the first replacement no "#" is left for the second.
void SerialNumberStep(QString& text) {
    if (!text.contains(QLatin1Char('#'))) return;
    const int focusNr = FocusWindowNr();
    if (gLeadingZeroFilled && !IsCWOrSideband(ContactModeOf(ActiveRadioNr()))) {
        const auto focusRadio = gStation ? gStation->FocusRadio() : nullptr;
        text.replace(QLatin1Char('#'), ThreeDigits(SerialNumber(focusRadio ? focusRadio->RadioNr() : focusNr)));
    }
    if (!IsCWOrSideband(ContactModeOf(focusNr)))
        text.replace(QLatin1Char('#'), QString::number(SerialNumber(focusNr)));
}

void StationRows(QString& text) {
    // rows 1-4
    text = HexCharsMacro(text);
    // Reached through MacroSteps, which runs when the text holds a "{"; in a text without one, "*"
    // stays as it is.
    if (gStation) text.replace(QLatin1Char('*'), gStation->MyCall());
    const int active = ActiveRadioNr();
    Fill(text, "{CLUSTER}", [] { return gStation ? gStation->PacketNode() : QString(); });
    Fill(text, "{GRID}", [] { return gStation ? gStation->GridSquare() : QString(); });
    Fill(text, "{GRIDSQUARE}", [&] { return ContactGridFor(active); });
    Fill(text, "{KMGRIDDISTANCE}", [&] { return Whole(KmDistanceToGrid(ContactGridFor(active))); });
    const QString own = gStation ? gStation->GridSquare() : QString();
    Fill(text, "{GRIDBEARING}", [&] { return Whole(GridBearing(own, ContactGridFor(active))); });
    Fill(text, "{REVGRIDBEARING}", [&] { return Whole(GridBearing(ContactGridFor(active), own)); });
    Fill(text, "{MYCALL}", [] { return gStation ? gStation->MyCall() : QString(); });
    Fill(text, "{PREVNR}", [] { return ThreeDigits(LastSentNr(FocusWindowNr())); });
    Fill(text, "{OPERATOR}", [] { return OperatorCall(); });
    Fill(text, "{LRMHZ}", [] {
        const auto r = gStation ? gStation->leftradio() : nullptr;
        return QString::number(r ? r->MHz() : 0);
    });
    Fill(text, "{RRMHZ}", [] {
        const auto r = gStation ? gStation->rightradio() : nullptr;
        return QString::number(r ? r->MHz() : 0);
    });
    Fill(text, "{LDIGFQ}", [] { return General(gDigitalFreq1); });
    // One of the two macros can give text and the other is just removed: {COUNTYLINE} counts while
    // a county line is set, {ROVERQTH} otherwise, and then in rover mode. A run of commas becomes
    // one slash: "A,,B" gives "A/B".
    if (!gCountyLine.isEmpty()) {
        Take(text, "{ROVERQTH}");
        Fill(text, "{COUNTYLINE}", [] {
            static const QRegularExpression commas(QStringLiteral(",+"));
            return QString(gCountyLine).replace(commas, QStringLiteral("/"));
        });
    } else {
        const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
        Fill(text, "{ROVERQTH}", [&] { return ci && ci->IsRoverMode() && gStation ? gStation->RoverQTH() : QString(); });
        Take(text, "{COUNTYLINE}");
    }
}

void ContactRows(QString& text) {
    // rows 11-13
    Fill(text, "{NAMEANDSPACE}", [] {
        const QString name = ContactName();
        return name.isEmpty() ? name : name + QLatin1Char(' ');
    });
    Fill(text, "{NAME}", [] { return ContactName(); });
    Fill(text, "{CHNAME}", [] {
        const auto c = ActiveContact();
        return c ? CallHistoryName(*c) : QString();
    });
    Fill(text, "{SENTRSTCUT}", [] {
        const auto c = ActiveContact();
        QString rst = c ? c->SNT() : QString();
        // "599" becomes "5NN" here, and the next test then finds no final 9. That test is there
        // for reports such as "559", which gives "55N".
        if (rst.endsWith(QLatin1String("99"))) rst = rst.left(rst.size() - 2) + QLatin1String("NN");
        if (rst.endsWith(QLatin1Char('9'))) rst = rst.left(rst.size() - 1) + QLatin1Char('N');
        return rst;
    });
    Fill(text, "{SENTRST}", [] {
        const auto c = ActiveContact();
        return c ? c->SNT() : QString();
    });
    const auto inactive = [] { return gStation ? gStation->InActiveRadio() : nullptr; };
    Fill(text, "{FREQ}", [] { return FrequencyText(ActiveRadio().get(), false); });
    Fill(text, "{OTHERFREQ}", [&] { return FrequencyText(inactive().get(), false); });
    Fill(text, "{OTHERFREQCUT}", [&] { return FrequencyText(inactive().get(), true); });
    Fill(text, "{OTHERMHZ}", [&] {
        const auto r = inactive();
        return DecimalPointToR(General(r ? r->Band() : 0));
    });
    Fill(text, "{OTHERBAND}", [&] {
        const auto r = inactive();
        return QString::number(WavelengthFromFreq(r ? r->Frequency() : 0));
    });
    Fill(text, "{TIMESTAMP}", [] {
        const auto c = ActiveContact();
        return c ? VB::FormatGeneralDate(c->Timestamp()) : QString();
    });
    Fill(text, "{LASTCALL}", [] {
        const auto c = LastLogged(ActiveRadioNr());
        return c ? c->CallSign() : QString();
    });
    Fill(text, "{LASTEXCH}", [] { return DBInterface::GetLastExchange(); });
    Take(text, "{TOGGLE}");
}

void CallRow(QString& text) {
    // row 20
    Fill(text, "{CALL}", [] {
        const auto c = ActiveContact();
        QString call = c ? c->CallSign() : QString();
        // Without a call being worked, the last logged one of the active radio is used, or radio
        // 1's when no radio is active.
        if (call.isEmpty())
            if (const auto last = LastLogged(std::max(ActiveRadioNr(), 1))) call = last->CallSign();
        return call;
    });
}

void ControlAndClockRows(QString& text) {
    // rows 28-29
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QByteArray macro = QByteArrayLiteral("{CTRL-") + c + '}';
        Fill(text, macro.constData(), [&] { return QString(QChar(c - 'A' + 1)); });
    }
    Fill(text, "{ENTER}", [] { return QStringLiteral("\r"); });
    Fill(text, "{ENTERLF}", [] { return QStringLiteral("\r\n"); });
    Fill(text, "{ESC}", [] { return QString(QChar(27)); });
    // Read once, so that the macros below that show the current date or time agree on the moment
    // within a pass.
    const QDateTime utc = CW::UtcNow();
    const QDateTime local = utc.toLocalTime();
    Fill(text, "{DATE}", [&] { return local.toString(QStringLiteral("yyyy-MM-dd")); });
    Fill(text, "{DATE1}", [&] { return local.toString(QStringLiteral("dd.MM.yy")); });
    Fill(text, "{TIME}", [&] { return local.toString(QStringLiteral("HH:mm:ss")); });
    Fill(text, "{TIME1}", [&] { return local.toString(QStringLiteral("HH:mm:ss")); });
    Fill(text, "{DAYTIME}", [&] { return local.toString(QStringLiteral("yyMMddHHmm")); });
    Fill(text, "{DATEGMT}", [&] { return VB::FormatGeneralDate(utc); });
    Fill(text, "{TIMEGMT}", [&] { return utc.toString(QStringLiteral("HH:mm:ss")); });
    Fill(text, "{PREVTIME}", [] {
        const int nr = FocusWindowNr();
        return FourDigits(nr >= 0 && nr <= 2 ? gSentTimeHHMM[nr] : 0);
    });
    // The current UTC, unless sent times are exchanged. Then a typed call gives the number kept in
    // the contact's MiscText ("930" becomes "0930", text that is no number "0000"), and an empty
    // field gives the time stored for the focus radio.
    Fill(text, "{TIME2}", [&] {
        if (!gIsSentTimeExchange) return utc.toString(QStringLiteral("HHmm"));
        if (!FocusCallField().isEmpty()) {
            const auto c = ActiveContact();
            return FourDigits(c ? c->MiscText().toInt() : 0);
        }
        const auto focusRadio = gStation ? gStation->FocusRadio() : nullptr;
        const int nr = focusRadio ? focusRadio->RadioNr() : 0;
        return FourDigits(nr >= 0 && nr <= 2 ? gSentTimeHHMM[nr] : 0);
    });
}

void InsertedMessages(QString& text, const QStringList& functionKeyTexts) {
    // row 30
    for (int i = 1; i <= 12; ++i) {
        const QByteArray macro = "{F" + QByteArray::number(i) + '}';
        // value() gives an empty text for a key beyond the list. Macros inside an inserted message
        // are expanded in the next pass of StringSubstitutions.
        Fill(text, macro.constData(), [&] { return functionKeyTexts.value(i - 1); });
    }
    for (int i = 1; i <= 24; ++i) {
        const QByteArray macro = "{DI" + QByteArray::number(i) + '}';
        Fill(text, macro.constData(), [&] { return gDigitalMacroText[size_t(i - 1)]; });
    }
}

// The order is part of the result. CatBlock and Otrsp take their argument up to the first "}", so
// macros inside it have to be replaced before: in "{CAT1ASC KY {CALL};}" CallRow must have filled
// {CALL}, or the command would end at its brace. Inserted messages come last, so that their macros
// get a complete pass from StationRows on.
void MacroSteps(QString& text, const QStringList& functionKeyTexts) {
    StationRows(text);
    CtrlF(text);
    StopTx(text);
    Fill(text, "{RDIGFQ}", [] { return General(gDigitalFreq2); });
    AdvancedSO2R(text);
    Wipe(text);
    QsyCQ(text);
    ContactRows(text);
    DigitalAndQtc(text);
    PageSteps(text);
    RunCommentSP(text);
    Transmit(text);
    JumpRx(text);
    Beep(text);
    CallRow(text);
    RitAndStereo(text);
    if (Has(text, "{OTRSP")) Otrsp(text, text.indexOf(QLatin1String("{OTRSP"), 0, Qt::CaseInsensitive));
    LogAndStack(text);
    AntennaAndAudio(text);
    Backup(text);
    if (Has(text, "{CAT")) CatBlock(text);
    RotorAndDigital(text);
    MultiComputer(text);
    ControlAndClockRows(text);
    InsertedMessages(text, functionKeyTexts);
}

}  // namespace

QString StringSubstitutions(const QString& input, const QStringList& functionKeyTexts) {
    if (input.isEmpty()) return {};
    QString text = input;
    if (gExpansionDepth == 0) gExpandingMessage = input;
    ++gExpansionDepth;
    // Lowers the depth on each way out, exceptions included; otherwise IsExpansionBusy would stay
    // true.
    const auto leave = qScopeGuard([] { --gExpansionDepth; });
    try {
        static const QRegularExpression end(QStringLiteral("\\{END\\}"), QRegularExpression::CaseInsensitiveOption);
        const QStringList parts = text.split(end);
        text = parts.first();
        // "A{END}B" gives A now and keeps B for later. Without an "{END}" the former follow-on
        // text is not overwritten.
        if (parts.size() > 1) gFollowOnText = parts[1];
        // A follow-on text with {CONDJUMP} holds just for a message that swapped the radios, so it
        // is dropped otherwise.
        if (!gRadiosSwappedForMessage && gFollowOnText.contains(QLatin1String("{CONDJUMP}"), Qt::CaseInsensitive))
            gFollowOnText.clear();
        const QString exchange = SentExchange();
        // Done before the loop, so the choice is made once for the message and not anew in the
        // passes.
        if (Has(text, "{VARYMSG1")) SelectMessage(text, QStringLiteral("{VARYMSG1"), gVaryMsgCount1);
        if (Has(text, "{VARYMSG2")) SelectMessage(text, QStringLiteral("{VARYMSG2"), gVaryMsgCount2);
        for (;;) {
            // Bounds a message that inserts itself: with the F1 text "CQ {F1}" the text grows in
            // every pass. Without braces nothing more is expanded, MacroSteps is skipped and the
            // loop comes to its end.
            if (text.size() > 1024) {
                text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
                if (ContactModeOf(ActiveRadioNr()) == QLatin1String("CW")) text.truncate(255);
            }
            const QString before = text;
            Fill(text, "{EXCH}", [&] { return exchange == QLatin1String("?") ? QString() : exchange; });
            SerialNumberStep(text);
            if (text.contains(QLatin1Char('{'))) MacroSteps(text, functionKeyTexts);
            if (text == before) break;
        }
        return text;
    } catch (...) {
        CommonWithVemb::ErrorHandler("EntryWindow", QStringLiteral("StringSubstitutions - ") + text);
        // An empty result keeps a half-expanded message from being sent.
        return {};
    }
}

QString DecimalPointToR(QString text) {
    return text.replace(QLatin1Char('.'), QLatin1Char('R')).replace(QLatin1Char(','), QLatin1Char('R'));
}

QString FrequencyText(const RadioInterface* radio, bool cut) {
    const double kHz = radio ? radio->Frequency() : 0;
    // With a digital window loaded the number keeps its decimal point and two decimals, and cut
    // has no effect.
    if (TovoLoggerCommon::IsDigitalWindowLoaded()) return QString::number(kHz, 'f', 2);
    QString text = QString::number(kHz, 'f', 1);
    if (cut) {
        const double band = radio ? radio->Band() : 0;
        const int wholeMHz = band == 1.8 ? 1 : int(band);
        // Keeps the part below the whole MHz: four characters when it is under 100 kHz, else five.
        // 14025.3 gives "25.3" and finally "25R3"; 14250.0 gives "250.0" and then "250"; 7005.0
        // keeps its zero as "05".
        text = text.right(kHz - 1000.0 * wholeMHz < 100 ? 4 : 5);
        if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    }
    return DecimalPointToR(text);
}

// Works on the first "{H" in the text, which needs four digits with upper-case letters: "{H4142}"
// gives "AB". Repeats of the same form change with it, and a different one waits for the next
// pass. If the first "{H" does not fit, the text comes back unchanged.
QString HexCharsMacro(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1String("{H"));
    if (at < 0 || at + 7 > text.size()) return text;
    const QString form = text.mid(at, 7);
    for (int k = 2; k < 6; ++k) {
        const QChar c = form[k];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return text;
    }
    const QString chars = QString(QChar(form.mid(2, 2).toInt(nullptr, 16))) + QChar(form.mid(4, 2).toInt(nullptr, 16));
    QString out = text;
    return out.replace(form, chars);
}

// Empty for a radio number outside 1 and 2, which includes the 0 of ActiveRadioNr. The current
// contact comes first, and the radio's last logged one when that has no grid.
QString ContactGridFor(int radioNr) {
    if (radioNr < 1 || radioNr > 2 || !gStation) return {};
    const auto contact = gStation->CurrentContact(radioNr);
    QString grid = contact ? contact->GridSquare() : QString();
    if (grid.isEmpty())
        if (const auto last = LastLogged(radioNr)) grid = last->GridSquare();
    return grid;
}

double KmDistanceToGrid(const QString& locator) {
    // Locators of other lengths, the empty one included, give 0 without being converted, so
    // {KMGRIDDISTANCE} becomes "0".
    if (locator.size() != 4 && locator.size() != 6) return 0;
    const QString own = gStation ? gStation->GridSquare() : QString();
    return DistanceBetween(LatFromGridSquare(own), LongFromGridSquare(own), LatFromGridSquare(locator),
                           LongFromGridSquare(locator));
}

bool IsDVKFor(int radioNr) {
    return gPortManager && gPortManager->IsDVKFor(radioNr);
}

}  // namespace TovoLoggerCommon
