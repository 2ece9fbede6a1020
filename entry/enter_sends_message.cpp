/*
 * Decides which function-key message Enter should send at each stage of a contact, then carries
 * out the steps that follow. EsmNextKey gathers the window's fields, labels and flags into a
 * State, and NextKey picks a key index from that alone. ShowEsmHint uses the result to colour the
 * buttons, while Enter sends it and then fills the exchange or logs. NoteMessageSent sets the two
 * "already sent" flags, which move the next decision forward. Each window caches its settings in
 * Esm on first use, and sending and logging go through hooks that do nothing while unset.
 */
#include "entry/enter_sends_message.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "contest/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "network/globals.h"
#include "core/status_trace.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "platform/key_codes.h"
#include "radio/radio_interface.h"

using CommonWithVemb::GetSetting;

namespace {

// Only the text "true", in any letter case, counts as on; a stored "1" or "yes" reads as off,
// whatever the fallback.
bool IsOn(const QString& key, bool fallback) {
    return GetSetting(key, fallback ? QStringLiteral("True") : QStringLiteral("False")).toUpper() ==
           QStringLiteral("TRUE");
}
// Text that does not parse as an integer gives the fallback. The range is not checked here, so a
// key index can lie outside 0-11 and users of it must allow for that.
int Number(const QString& key, int fallback) {
    bool ok = false;
    const int v = GetSetting(key, fallback).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool Call(const std::function<bool()>& f) { return f && f(); }

}  // namespace

// The fallbacks repeat the member defaults in the struct, so a changed default has to be changed
// in both places.
EsmSettings EsmSettings::Read() {
    EsmSettings s;
    s.enterMode = IsOn(QStringLiteral("Enter Mode"), false);
    s.CQButton = Number(QStringLiteral("CQButton"), 0);
    s.ExchangeButton = Number(QStringLiteral("ExchangeButton"), 1);
    s.TUButton = Number(QStringLiteral("TUButton"), 2);
    s.MyCallButton = Number(QStringLiteral("MyCallButton"), 3);
    s.HisCallButton = Number(QStringLiteral("HisCallButton"), 4);
    s.DupeButton = Number(QStringLiteral("DupeButton"), 5);
    s.AgainButton = Number(QStringLiteral("AgainButton"), 7);
    s.NextCallButton = Number(QStringLiteral("NextCallButton"), 12);
    s.InsKeycode = Number(QStringLiteral("InsKeycode"), 186);
    s.TULogKeycode = Number(QStringLiteral("TULogKeycode"), 222);
    s.workDupes = IsOn(QStringLiteral("Work Dupes"), true);
    s.fillExchange = IsOn(QStringLiteral("Fill Exchange"), true);
    s.cqRepeat = IsOn(QStringLiteral("CQ Repeat"), false);
    s.partnerLogging = IsOn(QStringLiteral("Partner Logging"), true);
    return s;
}

namespace EnterSendsMessage {

// A Run contact with default keys: an empty call field gives 0, a typed call gives the pair 4 + 1
// * 120 + 120 = 244 (HisCall, then exchange), an error after the exchange gives 7, a complete
// exchange gives 2, and once TU is out the result is 13, log it. The order of the tests matters,
// as the first match wins.
int NextKey(const State& st, const EsmSettings& s) {
    // 0 is the index of F1, not a "nothing" value; sending nothing is kLogIt.
    if (!st.anyFieldFocused) return 0;
    const bool hasCall = !st.call.isEmpty();
    // A dupe is refused only when "Work Dupes" is off; otherwise it runs through the same steps as
    // a new call.
    const bool dupesRefused = st.dupeShown && !s.workDupes;
    const int pair = s.Pair();
    if (st.running) {
        if (!hasCall && st.onCallField) return s.CQButton;
        // A question mark means the call is still uncertain, so the pair is repeated even when the
        // exchange has already gone out.
        if (st.call.contains(QLatin1Char('?'))) return pair;
        const bool ready = hasCall && !st.exchangeSent && !dupesRefused;
        if (ready) return (st.activeRadioSSB || !st.hisCallEmpty) ? pair : s.ExchangeButton;
        // With no HisCall message the exchange goes out alone, so the contact counts as
        // exchanged; not so for a refused dupe, which never got the exchange and must not be
        // thanked and logged.
        const bool exchanged = st.exchangeSent || (st.hisCallEmpty && !dupesRefused);
        // The default NextCallButton of 12 fails the <= 11 test, so stacked calls change the
        // choice only when a real key holds that role.
        const bool complete =
            !st.error && st.callsStacked && s.NextCallButton <= 11 && hasCall && !st.noCallPopped;
        // tuSent is not looked at here: while calls are stacked this choice comes before the
        // log-it result further down. A message with LOGTHENPOP takes the place of the TU message.
        if (complete && exchanged)
            return st.nextCallMessage.contains(QStringLiteral("LOGTHENPOP"), Qt::CaseInsensitive) ? s.NextCallButton
                                                                                                  : s.TUButton;
        if (!st.tuSent && exchanged && !st.error && hasCall) return s.TUButton;
        // A refused dupe gets here because it is neither ready nor exchanged. With no Dupe key
        // set, the tests below choose for it.
        if (hasCall && s.DupeButton != kNone && dupesRefused) return s.DupeButton;
        if (st.error) return s.AgainButton == kNone ? pair : s.AgainButton;
        // The 0 comes up when the TU flag is still set but the call is gone, for example with the
        // focus outside the call field.
        if (st.tuSent) return (hasCall && st.exchangeSent && st.tuSent) ? kLogIt : 0;
        return s.ExchangeButton;
    }
    // In S&P a dupe that also has an error gives log it from any field, so this test must precede
    // the request for a repeat.
    if (hasCall && st.error && st.dupeShown) return kLogIt;
    if (st.error && !st.onCallField) return s.AgainButton == kNone ? s.ExchangeButton : s.AgainButton;
    if (st.dupeShown && st.onCallField) return kLogIt;
    if (st.onCallField) return s.MyCallButton;
    return st.exchangeSent ? kLogIt : s.ExchangeButton;
}

int CallSuffixLength(const QString& call) {
    // The main part is the longest of the parts between slashes.
    QString main;
    // For equal lengths the first part stays, because only a longer one replaces it.
    for (const QString& part : call.trimmed().split(QLatin1Char('/')))
        if (part.size() > main.size()) main = part;
    int lastDigit = -1;
    for (int i = 0; i < main.size(); ++i)
        if (main.at(i).isDigit()) lastDigit = i;
    // "K1ABC/P" has the main part "K1ABC" with its last digit at position 1, so 5 - 1 - 1 = 3. A
    // call ending in a digit gives 0, as does one without digits.
    return lastDigit < 0 ? 0 : int(main.size()) - lastDigit - 1;
}

}  // namespace EnterSendsMessage

// ================================================================ window side

using EnterSendsMessage::kLogIt;

void EntryWindow::LoadEsmSettings() { Esm = std::make_shared<EsmSettings>(EsmSettings::Read()); }

// The menu tick decides whether the mode is on; Esm->enterMode is only a copy of the setting.
bool EntryWindow::IsESM() const { return mnu_EnterSendsMessages && mnu_EnterSendsMessages->isChecked(); }

namespace {

// Loads the settings on first use. LoadEsmSettings puts a new object in Esm, so a reference
// obtained here must not be used after a reload.
EsmSettings& Settings(EntryWindow& w) {
    if (!w.Esm) w.LoadEsmSettings();
    return *w.Esm;
}

// Roles can hold 12 (none), and a next key can be 13 or a pair index; these give an empty text
// instead of reaching past the twelve buttons.
QString KeyMessage(EntryWindow& w, int index) {
    if (index < 0 || index > 11) return {};
    return w.sendBtn[index]->property("Tag").toString();
}

QString KeyCaption(EntryWindow& w, int index) {
    if (index < 0 || index > 11) return {};
    return w.sendBtn[index]->text();
}

// Without a contact or a contest there is nothing to judge, and the answer is "no error".
bool HasError(EntryWindow& w) {
    const auto contact = w.contact();
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (!contact || !contest) return false;
    // The contest's check as the logging road makes it (a ship is asked for no region); the
    // zone box is judged at Enter, once its default is in.
    return !contest->ExchangeError(*contact, false).isEmpty();
}

bool IsSSBMode(const std::shared_ptr<RadioInterface>& radio) {
    // Matches both USB and LSB by their ending; no radio counts as not SSB.
    return radio && radio->Mode().toUpper().endsWith(QStringLiteral("SB"));
}

void SetFace(QPushButton* b, bool highlight) {
    // Every keystroke asks again; a new palette makes the button draw and its style look again,
    // so one that already has its face is left as it is.
    const QColor face = highlight ? gBackColorCyan : gBackColorButtonFace;
    const QPalette& now = b->palette();
    const auto hasFace = [&](QPalette::ColorGroup g) {
        return now.isBrushSet(g, QPalette::Button) && now.brush(g, QPalette::Button) == QBrush(face);
    };
    // All three colour groups are compared because setColor without a group, used below, sets all
    // three.
    if (b->autoFillBackground() && b->testAttribute(Qt::WA_SetPalette) && hasFace(QPalette::Active) &&
        hasFace(QPalette::Inactive) && hasFace(QPalette::Disabled) && b->property("EsmHighlight") == QVariant(highlight))
        return;
    QPalette p = b->palette();
    p.setColor(QPalette::Button, face);
    b->setPalette(p);
    b->setAutoFillBackground(true);
    b->setProperty("EsmHighlight", highlight);
}

void LogContact(EntryWindow& w) {
    if (gEntryWindowHooks.LogContact) gEntryWindowHooks.LogContact(w, true, false);
}

void Send(EntryWindow& w, int keyIndex, const QString& text) {
    if (gEntryKeyTargets.SendInfo) gEntryKeyTargets.SendInfo(w, keyIndex, text);
}

}  // namespace

// Also has a visible effect: while the function key row is hidden, it writes the caption of the
// next key into FuncKeyDesc.
int EntryWindow::EsmNextKey() {
    const EsmSettings& s = Settings(*this);
    EnterSendsMessage::State st;
    st.anyFieldFocused = LastControl != nullptr;
    st.onCallField = LastControl == CallSign;
    st.running = RunBox->checkState() == Qt::Checked;
    st.call = CallSign->text();
    st.exchangeSent = IsExchangeAlreadySent;
    st.tuSent = IsTUAlreadySent;
    // isHidden tells whether the label itself was hidden; isVisible would also be false whenever
    // the window around it is not shown.
    st.dupeShown = !lbl_Dupe->isHidden();
    // The contest's check is skipped without a focused field, since NextKey then returns before
    // looking at the error.
    st.error = st.anyFieldFocused && HasError(*this);
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    st.activeRadioSSB = IsSSBMode(radio);
    // A message of blanks counts as empty, and so does a HisCall role set to none; the exchange
    // then goes out alone unless the radio is in SSB.
    st.hisCallEmpty = KeyMessage(*this, s.HisCallButton).trimmed().isEmpty();
    st.callsStacked = CallsStacked;
    st.noCallPopped = NoCallPopped;
    st.nextCallMessage = KeyMessage(*this, s.NextCallButton);
    const int next = EnterSendsMessage::NextKey(st, s);
    if (IsFuncKeyRowHidden) {
        QString caption;
        if (next == s.CQButton && s.cqRepeat)
            caption = KeyCaption(*this, next) + QStringLiteral(" (rpt)");
        else if (next == kLogIt)
            caption = QStringLiteral("Log it");
        else if (next == s.Pair())
            caption = KeyCaption(*this, s.HisCallButton) + QStringLiteral("-") + KeyCaption(*this, s.ExchangeButton);
        else
            caption = KeyCaption(*this, next);
        FuncKeyDesc->setText(caption);
    }
    return next;
}

void EntryWindow::ClearEsmHint() {
    for (QPushButton* b : sendBtn) SetFace(b, false);
    FuncKeyDesc->setVisible(IsFuncKeyRowHidden && IsESM());
}

void EntryWindow::ShowEsmHint() {
    FuncKeyDesc->setVisible(IsFuncKeyRowHidden && IsESM());
    if (gEntryKeyTargets.SetDotColors) gEntryKeyTargets.SetDotColors(*this, true);
    if (!IsESM() || CallFrame->title() == QStringLiteral("QuickEdit")) {
        ClearEsmHint();
        return;
    }
    const EsmSettings& s = Settings(*this);
    const int next = EsmNextKey();
    // For the pair 244, 244 % 12 = 4 lights the HisCall button and 244 / 120 = 2 lights button 1,
    // the exchange. kLogIt must be excluded, because 13 % 12 would light button 1.
    for (int i = 0; i < 12; ++i) SetFace(sendBtn[i], next != kLogIt && (next % 12 == i || next / 120 == i + 1));
    switch (RunBox->checkState()) {
    case Qt::Checked:
        // In Run, LogIt lights for the keys after which Enter also calls LogContact.
        SetFace(LogIt, next == s.TUButton || next == s.ExchangeButton ||
                           (next == kLogIt && IsExchangeAlreadySent && IsTUAlreadySent));
        break;
    case Qt::Unchecked:
        if (IsExchangeAlreadySent) {
            SetFace(LogIt, true);
            LogIt->update();
            break;
        }
        SetFace(LogIt, next == s.ExchangeButton && TovoLoggerCommon::IsDigitalWindowLoaded());
        break;
    default:
        break;  // the grey third state leaves the button as it is
    }
}

void EntryWindow::mnu_EnterSendsMessages_Click() {
    const bool on = mnu_EnterSendsMessages->isChecked();
    // The checkable item has already inverted its tick when this runs.
    CommonWithVemb::SaveSetting(QStringLiteral("Enter Mode"), on);
    // Settings are cached per window, so the saved value alone would not reach a copy that is
    // already loaded.
    Settings(*this).enterMode = on;
    for (EntryWindowServices* other : {gEntryWindow1, gEntryWindow2})
        if (auto* w = dynamic_cast<EntryWindow*>(other); w && w != this) {
            // Keeps setChecked from emitting the item's signals, so mirroring the tick does not
            // set off handlers for the other window.
            QSignalBlocker block(w->mnu_EnterSendsMessages);
            w->mnu_EnterSendsMessages->setChecked(on);
            // A window that has not loaded its settings needs no update, as it will read the value
            // saved above.
            if (w->Esm) w->Esm->enterMode = on;
        }
    TovoLoggerCommon::StatusBarMessage(on ? QStringLiteral("Enter sends messages mode is on.")
                                          : QStringLiteral("Enter sends messages mode is off."),
                                       false, false, RadioNr());
    if (on)
        ShowEsmHint();
    else
        ClearEsmHint();
    FuncKeyDesc->setVisible(IsFuncKeyRowHidden && on);
}

void EntryWindow::NoteMessageSent(int keyIndex) {
    // Splits the index into its keys: 244 gives 4 and 1, while a single key gives itself and -1.
    // 12 and 13 leave the flags alone.
    const EsmSettings& s = Settings(*this);
    const int first = EsmSettings::FirstKey(keyIndex), second = EsmSettings::SecondKey(keyIndex);
    auto includes = [&](int key) { return first == key || second == key; };
    if (first > 11) return;  // nothing was sent
    // The earlier state is kept so that TU counts only when the exchange went out in a previous
    // message. If both roles share one key, the first press marks the exchange and the second
    // marks TU.
    const bool exchangeWasSent = IsExchangeAlreadySent;
    if (!CallSign->text().isEmpty() && includes(s.ExchangeButton)) IsExchangeAlreadySent = true;
    if (exchangeWasSent && includes(s.TUButton)) IsTUAlreadySent = true;
}

// ================================================================ the keys

namespace EnterSendsMessage {

void Enter(EntryWindow& w, int Shift) {
    const EsmSettings& s = Settings(w);
    if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsStackingForOtherStations() &&
        !s.partnerLogging)
        return;
    if (!w.IsESM()) {
        LogContact(w);
        return;
    }
    // A blocked Enter neither sends nor logs; it only shows the status text and sets ReadyGo.
    if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsSendingProhibited()) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("-><-1 Another station is already sending"), true, true,
                                           w.RadioNr());
        w.ReadyGo = true;
        return;
    }
    const bool digital = TovoLoggerCommon::IsDigitalWindowLoaded();
    const bool running = w.RunBox->checkState() == Qt::Checked;
    // A call offered from a spot (grey caption) is taken into the call field.
    const QString caption = w.CallFrame->title();
    const bool grey = w.CallFrame->palette().color(QPalette::WindowText) == gColorGrayText;
    const QString stackCall = gEntryKeyTargets.StackDisplayCall ? gEntryKeyTargets.StackDisplayCall() : QString();
    // Must come before EsmNextKey and the reading of the call below, since both use the call
    // field's text. Only an empty field in S&P without a digital window is filled.
    if (!caption.startsWith(QStringLiteral("Busy@")) && !running && w.CallSign->text().isEmpty() &&
        !caption.isEmpty() && grey && caption != stackCall && !digital) {
        w.CallSign->setText(caption);
        w.CallSign->selectAll();
    }
    // The key is fixed before sending, and the branches below go by it, but they read the "already
    // sent" flags afresh and so see changes made while sending.
    const int key = w.EsmNextKey();
    const QString call = w.CallSign->text();
    // In any other QTC state nothing is sent from here, yet the steps after the send still run.
    if (gQTCState == QStringLiteral("QSO") || gQTCState.isEmpty()) {
        const auto contact = w.contact();
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        // The sent time is stored before the message goes out, and only while MiscText is empty,
        // so a repeated exchange keeps the first time.
        if ((key == s.ExchangeButton || (key == s.Pair() && gIsSentTimeExchange)) && call.size() > 2 && contact &&
            contact->MiscText().isEmpty() && contest)
            contact->SetMiscText(contest->SetSentTimeForContact(*contact));
        if (!(Shift & Platform::kCtrlMask)) Send(w, key, QString());
    }
    if (running) {
        // The first matching role wins, which matters when two roles are set to the same key.
        if (key == s.Pair()) {
            if (digital && s.fillExchange && !call.contains(QLatin1Char('?')) && gDigitalMode1 > 0) w.SpacePressed();
        } else if (key == s.TUButton) {
            LogContact(w);
        } else if (key == s.MyCallButton) {
            w.SpacePressed();
        } else if (key == s.HisCallButton) {
            if (CallSuffixLength(call) > 0) w.SpacePressed();
        } else if (key == s.ExchangeButton) {
            LogContact(w);
        } else if (key == kLogIt && w.IsExchangeAlreadySent && w.IsTUAlreadySent) {
            LogContact(w);
        }
        return;
    }
    // When the call has no suffix yet or filling is off, this test fails and the chain goes on, so
    // the last branch can still log if the exchange was already sent.
    if (key == s.MyCallButton && CallSuffixLength(call) >= 1 && s.fillExchange) {
        if (call.size() > 2) w.SpacePressed();
    } else if (key == s.ExchangeButton) {
        // Calls of one or two characters are neither filled nor logged, although the message above
        // has already been handed to Send.
        if (call.size() > 2) {
            w.SpacePressed();
            LogContact(w);
        }
    } else if (key == s.DupeButton) {
        if (call.size() > 2 && s.DupeButton != kNone) w.SpacePressed();
    } else if (w.IsExchangeAlreadySent) {
        // The match on {RUN} is case-sensitive, unlike the one on LOGTHENPOP.
        if (KeyMessage(w, s.TUButton).contains(QStringLiteral("{RUN}")) && gEntryKeyTargets.AddCQFrequencySelfSpot)
            gEntryKeyTargets.AddCQFrequencySelfSpot(w);
        LogContact(w);
    }
}

bool TULogKey(EntryWindow& w, int KeyCode, int Shift) {
    const EsmSettings& s = Settings(w);
    const bool alt = Shift & Platform::kAltMask, ctrl = Shift & Platform::kCtrlMask;
    const bool editing = gQuickEditRadioNr == w.RadioNr();
    const bool altEnter = KeyCode == Platform::VK::Return && alt;
    // Two ways lead to TU-and-log: Alt+Enter with the mode off and no quick edit in this window,
    // or the configured key without Ctrl or Alt. A key code below 1 turns the second way off.
    if ((altEnter && !w.IsESM() && !editing) || (s.TULogKeycode >= 1 && KeyCode == s.TULogKeycode && !ctrl && !alt)) {
        // With the CW window loaded, an apostrophe configured as this key counts as handled but
        // neither sends nor logs.
        if (KeyCode == Platform::VK::Apostrophe && Call(gEntryKeyTargets.IsCWWindowLoaded)) {
            gSuppressKeyPress = false;
            return true;
        }
        // A call that is too short does nothing, but the key still counts as handled.
        if (w.CallSign->text().size() > 2) {
            w.sendBtn_Click(s.TUButton);
            LogContact(w);
        }
        return true;
    }
    // With the mode on, Alt+Enter logs without sending TU.
    if (altEnter && w.IsESM() && !editing) {
        LogContact(w);
        return true;
    }
    return false;
}

bool Insert(EntryWindow& w, int KeyCode, int Shift) {
    const EsmSettings& s = Settings(w);
    // The real Insert key works with Shift or Ctrl held, while its substitute key needs no
    // modifier at all.
    const bool isInsert = KeyCode == Platform::VK::Insert && !(Shift & Platform::kAltMask);
    const bool isInsKey = s.InsKeycode >= 1 && KeyCode == s.InsKeycode && Shift == 0;
    if (!isInsert && !isInsKey) return false;
    if (KeyCode == Platform::VK::Semicolon && Call(gEntryKeyTargets.IsCWWindowVisible)) {
        gSuppressKeyPress = false;
        return true;
    }
    const bool digital = TovoLoggerCommon::IsDigitalWindowLoaded();
    const bool empty = w.CallSign->text().isEmpty();
    auto grab = [&] {
        if (gDigitalLogger) gDigitalLogger->RouteGrabCall(true, false);
    };
    auto simulateEnter = [&] {
        int code = Platform::VK::Return;
        w.Form_KeyDown(code, 0);
    };
    // The call is grabbed before Enter is simulated, because the choice of the next key depends on
    // the call field.
    if (empty && digital && w.IsESM()) {
        grab();
        simulateEnter();
    } else if (empty && digital) {
        grab();
        Send(w, s.Pair(), QString());
    } else if (!w.IsExchangeAlreadySent && digital && w.IsESM()) {
        simulateEnter();
    } else {
        Send(w, s.Pair(), QString());
    }
    return true;
}

}  // namespace EnterSendsMessage
