/*
 * Passes requests from the entry windows on to one of two digital windows and works out the colour
 * and dupe state of a received call. Most routes choose a window by radio or focus number through
 * WindowForKey, or by the transmit owner in gTransmittingDI; they note the choice through Reach
 * and do nothing when no window is loaded. The owner is shared global state, which
 * SetTransmittingDI and RouteAbortXmit also write. Colour requests pass a cache with one slot per
 * radio before the full evaluation in StatusColour.
 */
#include "digital/window/digital_logger_if.h"

#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmvari_engine_window.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <memory>

#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/log_window_services.h"
#include "messages/globals.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

DigitalWindow* DigitalLoggerWindow(int n) { return DigitalWindows::Loaded(n); }

// Every route but SetTransmittingDI and RouteAbortXmit treats "no transmit owner yet" as window 1.
int DigitalLoggerTransmitKey() {
    // Reading the owner also settles it: an unset 0 is stored as 1. Routes that choose their
    // window by focus or radio still call this for that side effect and drop the result.
    if (gTransmittingDI == 0) gTransmittingDI = 1;
    return gTransmittingDI;
}

int DigitalLoggerFocusNr() {
    Station* s = gStation;
    return s ? s->FocusWindowNr() : 1;
}

// A setting that was never stored reads as "False". The comparison ignores case, so "true" counts
// as on, but "1" does not.
bool DigitalLoggerSettingOn(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QStringLiteral("False"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool DigitalLoggerRadioValid(int radioNr) { return radioNr == 1 || radioNr == 2; }

// The own call: exactly it, or a word holding its first four or more characters where none of
// those fragments is a call of its own in the partial-call file.
bool DigitalLoggerIsOwnCall(const QString& call, const QString& myCall) {
    if (call == myCall) return true;
    if (myCall.size() < 4) return false;
    bool holds = false;
    // An own call of six characters is tried as its first 4, 5 and 6 characters. One held fragment
    // is enough for a match, unless any held fragment stands in the partial-call file, which rules
    // the match out at once.
    for (int i = 4; i <= myCall.size(); ++i) {
        const QString fragment = myCall.left(i);
        // Tested before the file look-up, so that only fragments the call really holds cost a
        // search.
        if (!call.contains(fragment)) continue;
        if (DigitalMMTYIo::FindInMasterDTA(fragment)) return false;
        holds = true;
    }
    return holds;
}

}  // namespace

DigitalWindowRoutes& DigitalWindowRoutes::Instance() {
    static DigitalWindowRoutes routes;
    return routes;
}

DigitalWindow* DigitalWindowRoutes::WindowForKey(int key) {
    if (key == 1) return DigitalLoggerWindow(1);
    if (key == 2) return DigitalLoggerWindow(2) ? DigitalLoggerWindow(2) : DigitalLoggerWindow(1);
    return nullptr;
}

// Hands the window back unchanged, so that a route can record its choice and test for null in one
// expression.
DigitalWindow* DigitalWindowRoutes::Reach(const char* route, DigitalWindow* window) {
    LastRoute = QString::fromLatin1(route) + QLatin1Char(' ') + (window ? QString::number(window->WindowNr()) : QStringLiteral("none"));
    return window;
}

void DigitalWindowRoutes::SetTransmittingDI(int radioNr) {
    DigitalWindow* w1 = DigitalLoggerWindow(1);
    DigitalWindow* w2 = DigitalLoggerWindow(2);
    auto mark = [](DigitalWindow* w, bool shown) {
        if (w) w->ShowTxMark(shown);
    };
    // Radio 2 without a loaded window 2 makes window 1 the owner, so the transmit mark lands on a
    // window that exists. Numbers other than 1 and 2 leave the owner and both marks as they are.
    if (radioNr == 1 || (radioNr == 2 && !w2)) {
        gTransmittingDI = 1;
        mark(w1, true);
        mark(w2, false);
    } else if (radioNr == 2) {
        gTransmittingDI = 2;
        mark(w1, false);
        mark(w2, true);
    }
}

void DigitalWindowRoutes::RouteGrabCall(bool insertPressed, bool altDown) {
    DigitalLoggerTransmitKey();
    if (DigitalWindow* w = Reach("RouteGrabCall", WindowForKey(DigitalLoggerFocusNr()))) w->GrabCallsign(insertPressed, altDown);
}

void DigitalWindowRoutes::RouteSendRequest(const QString& text, const QString& caption, int index) {
    const QString trace = QStringLiteral("DigitalIF Process Entrywindow send request");
    TovoLoggerCommon::TraceStart(trace, TovoLoggerCommon::kTraceDigital);
    const int owner = DigitalLoggerTransmitKey();
    Station* s = gStation;
    const auto active = s ? s->ActiveRadio() : nullptr;
    const int radioNr = active ? active->RadioNr() : 1;
    DigitalWindow* target = nullptr;
    // In two-window mode radio 1 uses window 1 whoever owns transmit; in one-window mode it
    // follows the owner. Radio 2 ignores the owner and falls back to window 1 when window 2 is not
    // loaded.
    if (radioNr == 1) {
        if (gTwoWindow || owner == 1)
            target = DigitalLoggerWindow(1);
        else if (owner == 2)
            target = DigitalLoggerWindow(2);
    } else if (radioNr == 2) {
        target = WindowForKey(2);
    }
    if (Reach("RouteSendRequest", target)) {
        // XmitMsg gets a copy of its own, so whatever it does to the text stays out of the
        // caller's string.
        QString piece = text;
        target->XmitMsg(piece, caption, index);
    }
    TovoLoggerCommon::TraceEnd(trace, TovoLoggerCommon::kTraceDigital);
}

void DigitalWindowRoutes::RouteAlign(int radioNr) {
    DigitalLoggerTransmitKey();
    if (DigitalWindow* w = Reach("RouteAlign", WindowForKey(radioNr))) w->Alignbtn_Click();
}

void DigitalWindowRoutes::RouteTXButton() {
    if (DigitalWindow* w = Reach("RouteTXButton", DigitalLoggerWindow(DigitalLoggerTransmitKey()))) w->cmdTx_Click();
}

void DigitalWindowRoutes::RouteRXButton() {
    if (DigitalWindow* w = Reach("RouteRXButton", DigitalLoggerWindow(DigitalLoggerTransmitKey()))) w->cmdAbort_Click();
}

void DigitalWindowRoutes::SetLastSentCall(const QString& call, int radioNr) {
    // The check keeps the index inside the array of three, which the radio number indexes
    // directly. For other numbers nothing is stored, and LastSentCall returns an empty string.
    if (DigitalLoggerRadioValid(radioNr)) m_lastSentCall[radioNr] = call;
}

QString DigitalWindowRoutes::LastSentCall(int radioNr) const {
    return DigitalLoggerRadioValid(radioNr) ? m_lastSentCall[radioNr] : QString();
}

void DigitalWindowRoutes::ChangeBaudRate(int digitalWindowNr, int hundredthsOfBaud) {
    if (DigitalWindow* w = DigitalLoggerWindow(digitalWindowNr)) w->ChangeBaudRate(hundredthsOfBaud);
}

QString DigitalWindowRoutes::InterfaceType(int digitalWindowNr) const {
    DigitalWindow* w = DigitalLoggerWindow(digitalWindowNr);
    return w ? w->InterfaceType : QString();
}

// The sound-card engine's own Align button is on its engine window.
void DigitalWindowRoutes::ClickEngineAlign(int engineNr) {
    if (DigitalWindow* w = DigitalLoggerWindow(engineNr); w && w->PSKEngine) w->PSKEngine->Alignbtn_OnLButtonClick();
}

void DigitalWindowRoutes::AbortXmit(int digitalWindowNr) {
    if (DigitalWindow* w = DigitalLoggerWindow(digitalWindowNr)) w->AbortXmit();
}

void DigitalWindowRoutes::RouteAbortXmit(int radioNr) {
    // A positive number becomes the owner and stays so after the abort; 0 or less keeps the
    // present owner.
    if (radioNr > 0) gTransmittingDI = radioNr;
    // Without an owner there is no telling which window is sending, so every loaded one is
    // stopped. DigitalLoggerTransmitKey must not be called before this test: it would turn the 0
    // into 1 and window 2 would never be reached.
    if (gTransmittingDI == 0) {
        LastRoute = QStringLiteral("RouteAbortXmit");
        for (int n : {1, 2})
            if (DigitalWindow* w = DigitalLoggerWindow(n)) {
                LastRoute += QLatin1Char(' ') + QString::number(n);
                w->AbortXmit();
            }
        return;
    }
    if (DigitalWindow* w = Reach("RouteAbortXmit", WindowForKey(gTransmittingDI))) w->AbortXmit();
}

void DigitalWindowRoutes::RouteAFCOff(int focusWindowNr) {
    DigitalLoggerTransmitKey();
    if (DigitalWindow* w = Reach("RouteAFCOff", WindowForKey(focusWindowNr))) w->TurnMTYAFCOff();
}

void DigitalWindowRoutes::RouteAFCOn(int focusWindowNr) {
    DigitalLoggerTransmitKey();
    if (DigitalWindow* w = Reach("RouteAFCOn", WindowForKey(focusWindowNr))) w->TurnMTYAFCOn();
}

void DigitalWindowRoutes::RouteNetOff(int focusWindowNr) {
    DigitalLoggerTransmitKey();
    DigitalWindow* w = WindowForKey(focusWindowNr);
    // The net is switched only while the window's menu item is ticked. Otherwise the window is
    // dropped here, so that LastRoute says "none" instead of naming a window that was left alone.
    if (!w || !w->mnuNetOnOffwithRun || !w->mnuNetOnOffwithRun->isChecked()) w = nullptr;
    if (Reach("RouteNetOff", w)) w->TurnMTYNetOff();
}

void DigitalWindowRoutes::RouteNetOn(int focusWindowNr) {
    DigitalLoggerTransmitKey();
    DigitalWindow* w = WindowForKey(focusWindowNr);
    if (!w || !w->mnuNetOnOffwithRun || !w->mnuNetOnOffwithRun->isChecked()) w = nullptr;
    if (Reach("RouteNetOn", w)) w->TurnMTYNetOn();
}

void DigitalWindowRoutes::RouteClearGrabList(int focusWindowNr) {
    DigitalLoggerTransmitKey();
    if (DigitalWindow* w = Reach("RouteClearGrabList", WindowForKey(focusWindowNr))) w->Calltext->clear();
}

// The Clr RX button clears the window's own boxes (and its attached panes once they exist).
void DigitalWindowRoutes::RouteClearRX() {
    if (DigitalWindow* w = Reach("RouteClearRX", DigitalLoggerWindow(DigitalLoggerTransmitKey()))) w->ClearRx_Click();
}

bool DigitalWindowRoutes::IsDupeOnRadio(const QString& call, int radioNr) {
    if (call.size() < 3) return false;
    Station* s = gStation;
    if (!s) return false;
    // A throwaway contact is judged, so the active contact keeps its own data. It borrows only the
    // active contact's time, where there is one.
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign(call);
    if (const auto active = s->ActiveContact()) contact->SetTimestamp(active->Timestamp());
    contact->SetZN(contact->ZoneForCurrentContest());
    if (s->RadioFor(radioNr)) contact->UpdateContactInfoOn(radioNr);
    return contact->IsDupe();
}

void DigitalWindowRoutes::ClearCallColourCache() {
    for (int i = 0; i < 3; ++i) {
        m_lastColoredCall[i].clear();
        m_lastCallColor[i] = QColor();
        m_lastColoredKnown[i] = false;
    }
}

QColor DigitalWindowRoutes::CallStatusColor(const QString& call, int radioNr, bool& countryKnown) {
    countryKnown = m_lastCallCountryKnown;
    if (call.size() < 3) return QColor(0, 0, 0);
    // Slot 0 takes the calls that come with a radio number other than 1 or 2.
    const int slot = DigitalLoggerRadioValid(radioNr) ? radioNr : 0;
    // The cache keeps with each call whether its country was known, so that a hit on one
    // radio is not judged by the last call coloured on the other.
    if (!m_lastColoredCall[slot].isEmpty() && call == m_lastColoredCall[slot]) {
        m_lastCallCountryKnown = countryKnown = m_lastColoredKnown[slot];
        return m_lastCallColor[slot];
    }
    // StatusColour reports the country through this member, not through its result. It is cleared
    // before the call and read back afterwards for both the caller and the cache slot.
    m_lastCallCountryKnown = false;
    const QColor colour = StatusColour(call, radioNr);
    countryKnown = m_lastCallCountryKnown;
    m_lastColoredCall[slot] = call;
    m_lastCallColor[slot] = colour;
    m_lastColoredKnown[slot] = m_lastCallCountryKnown;
    return colour;
}

// The first test that applies decides: own call, dupe, absent from the partial-call file (if that
// setting is on), not workable, and last the multiplier count. One multiplier gives red, two or
// more green, none blue. Moving a test changes which colour wins.
QColor DigitalWindowRoutes::StatusColour(const QString& call, int radioNr) {
    Station* s = gStation;
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign(call);
    contact->SetTimestamp(CW::UtcNow());
    contact->SetCountryPrefix(contact->Country().CountryPrefix());
    contact->SetContinent(contact->Country().Continent());
    contact->SetZN(contact->ZoneForCurrentContest());
    contact->SetWPXPrefix();
    // In two-window mode with window 2 not loaded, window 1 serves both keys, so the focus
    // window's number is used in place of radioNr.
    const int stampRadio = (!gTwoWindow || DigitalLoggerWindow(2)) ? radioNr : DigitalLoggerFocusNr();
    if (s && s->RadioFor(stampRadio)) contact->UpdateContactInfoOn(stampRadio);
    // Set before the first return, so that the country is also known for the own call and for
    // dupes.
    m_lastCallCountry = contact->Country().CountryDescription();
    m_lastCallCountryKnown = !m_lastCallCountry.isEmpty();

    const QString myCall = s ? s->MyCall() : QString();
    if (DigitalLoggerIsOwnCall(call, myCall))
        return DigitalWindow::ColourSetting(QStringLiteral("DigiMyCallTextColor"), QString::number(kDigiMyCallColourDefault));
    if (contact->IsDupe()) return gColorGrayText;

    // The section is sought in the log, then in the call history, then by FindSect, each asked
    // only while it is still empty. This has to come before the workable and multiplier tests,
    // which judge the contact as filled in so far.
    if (contact->Sect().isEmpty()) {
        try {
            LogWindowServices& log = LoadedLogWindow();
            const QString sect = log.GetColumn(call, QStringLiteral("Sect"));
            if (!sect.isEmpty()) {
                contact->SetSect(sect);
                // The zone replaces the contest zone set above only when the log knew a section;
                // text that is not a number gives 0.
                contact->SetZN(log.GetColumn(call, QStringLiteral("ZN")).toInt());
            }
        } catch (const ObjectNotSetError&) {
            // No log window to ask: the call history and the section rules still may.
        }
    }
    if (contact->Sect().isEmpty() && gCallHistoryLookup) contact->UpdateFromCallHistory();
    if (contact->Sect().isEmpty()) contact->FindSect();

    if (DigitalLoggerSettingOn("UseMasterDTAFile") && !DigitalMMTYIo::FindInMasterDTA(call))
        return DigitalWindow::ColourSetting(QStringLiteral("MasterDtaHighlightColor "), QStringLiteral("65535"));
    if (!contact->IsWorkable()) return gColorGrayText;
    const int mults = contact->MultCount();
    if (mults == 1) return gColorRed;
    if (mults > 1) return gColorGreen;
    return gColorBlue;
}
