/*
 * Turns Qt key events of an entry window into a key code and a shift mask and works out what each
 * key does. KeyPreview filters the events of the window and its fields and passes them to
 * HandleKey, which runs FirstStage and, unless that ends the handling, SecondStage. Many keys
 * become a chord name such as "Alt+D" that RunAction looks up in gEntryKeyTargets.Actions. Two
 * signals travel back: a key code set to 0 cancels the event, and gSuppressKeyPress, set at the
 * start of HandleKey, makes Form_KeyPress drop the character. Other windows feed keys in through
 * KeyForwarder or ForwardKeyToEntryWindow.
 */
#include "contest/contest_digital_modes.h"
#include "entry/entry_keys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "messages/digital_sending.h"
#include "platform/key_codes.h"
#include "radio/radio_interface.h"

using namespace Platform;

namespace {

// Letters and digits have codes equal to their characters. A key without a case yields its decimal
// code, as Oem102 does, so an action for it must be registered under that number.
QString KeyName(int keyCode) {
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return QString(QChar(keyCode));
    if (keyCode >= VK::F1 && keyCode <= VK::F24) return QStringLiteral("F%1").arg(keyCode - VK::F1 + 1);
    switch (keyCode) {
    case VK::Return: return QStringLiteral("Enter");
    case VK::Escape: return QStringLiteral("Esc");
    case VK::Tab: return QStringLiteral("Tab");
    case VK::Prior: return QStringLiteral("PageUp");
    case VK::Next: return QStringLiteral("PageDown");
    case VK::Home: return QStringLiteral("Home");
    case VK::End: return QStringLiteral("End");
    case VK::Up: return QStringLiteral("Up");
    case VK::Down: return QStringLiteral("Down");
    case VK::Left: return QStringLiteral("Left");
    case VK::Right: return QStringLiteral("Right");
    case VK::Insert: return QStringLiteral("Insert");
    case VK::Pause: return QStringLiteral("Pause");
    case VK::Add: return QStringLiteral("Num+");
    case VK::Subtract: return QStringLiteral("Num-");
    case VK::Semicolon: return QStringLiteral(";");
    case VK::Equals: return QStringLiteral("=");
    case VK::Minus: return QStringLiteral("-");
    case VK::Backquote: return QStringLiteral("`");
    case VK::Backslash: return QStringLiteral("\\");
    case VK::Apostrophe: return QStringLiteral("'");
    default: return QString::number(keyCode);
    }
}

// Texts of the call field that Enter runs as commands.
bool IsCallFieldCommand(const QString& text) {
    using SharedCode::IsPlainNumber;
    // Whole words in capitals: contains() compares exactly, so "cw" or "CW " is not a command.
    static const QStringList words = {"CW",   "USB", "LSB",  "SSB",   "AM",       "FM",        "SSTV",
                                      "RTTY", "PSK", "TOUR", "OPON", "BONUS", "ROVERQTH", "COUNTYLINE"};
    if (text.startsWith(QStringLiteral("SH/DX"))) return true;
    // T and exactly four more characters that form a number, such as "T1230"; a call like "T77AB"
    // has the right length but fails the number test.
    if (text.size() == 5 && text.startsWith(QLatin1Char('T')) && IsPlainNumber(text.mid(1))) return true;
    if (IsPlainNumber(text)) return true;
    if (text.startsWith(QLatin1Char('/')) && IsPlainNumber(text.mid(1))) return true;
    return words.contains(text) || ContestDigitalModes::ModemCommands().contains(text);
}

// A hook that is not set counts as "no".
bool Ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace

namespace EntryKeys {

// The modifiers always come in the order Ctrl, Alt, Shift, and the action table must spell its
// keys the same way: 'J' with Shift and Ctrl held gives "Ctrl+Shift+J".
QString ChordName(int keyCode, int shift) {
    QString name;
    if (shift & kCtrlMask) name += QStringLiteral("Ctrl+");
    if (shift & kAltMask) name += QStringLiteral("Alt+");
    if (shift & kShiftMask) name += QStringLiteral("Shift+");
    return name + KeyName(keyCode);
}

// KeyCode is passed by reference so that an action can cancel the key by setting it to 0. A chord
// that is absent, or registered with an empty function, goes to Unhandled and returns false.
bool RunAction(EntryWindow& window, const QString& chord, int& KeyCode, int Shift) {
    const auto it = gEntryKeyTargets.Actions.constFind(chord);
    if (it != gEntryKeyTargets.Actions.constEnd() && *it) {
        (*it)(window, KeyCode, Shift);
        return true;
    }
    if (gEntryKeyTargets.Unhandled) gEntryKeyTargets.Unhandled(window, chord, KeyCode, Shift);
    return false;
}

// The preview is a child of the window, which deletes it; nobody else needs to keep the pointer.
void InstallKeyPreview(EntryWindow* window) { (new KeyPreview(window))->Install(); }

namespace {

// Hands the key presses of another window to the focus entry window.
class KeyForwarder : public QObject {
public:
    KeyForwarder(QWidget* window, bool handleAll) : QObject(window), m_handleAll(handleAll) {}

protected:
    // Returning true stops the event before the widget sees it, which happens when the handler has
    // set the code to 0. Without an entry window the code stays as it was and the widget gets its
    // key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // On its way up through the parents the key was handled already.
        if (event == m_last && m_lastWidget && widget && widget != m_lastWidget && widget->isAncestorOf(m_lastWidget))
            return false;
        m_last = event;
        m_lastWidget = widget;
        const KeyStroke k = KeyStrokeFromEvent(*static_cast<QKeyEvent*>(event));
        int code = k.KeyCode;
        TovoLoggerCommon::HandleKeyInFocusWindow(code, k.Shift, m_handleAll);
        return code == 0;
    }

private:
    bool m_handleAll;
    const QEvent* m_last = nullptr;
    QWidget* m_lastWidget = nullptr;
};

}  // namespace

// Call this once the window's controls exist: only children present now get the filter. With
// handleAll false, a plain Enter does not reach EnterSendsMessage::Enter in SecondStage.
void ForwardKeysToEntryWindow(QWidget* window, bool handleAll) {
    auto* forwarder = new KeyForwarder(window, handleAll);
    window->installEventFilter(forwarder);
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(forwarder);
}

KeyPreview::KeyPreview(EntryWindow* window) : QObject(window), m_window(window) {}

// The fields must have been created before this runs, as later ones would not be filtered.
void KeyPreview::Install() {
    m_window->installEventFilter(this);
    for (QWidget* child : m_window->findChildren<QWidget*>()) child->installEventFilter(this);
}

// True means cancelled: the handler set the code to 0, or the stroke had no code to begin with.
bool KeyPreview::KeyDown(QKeyEvent* event) {
    const KeyStroke k = KeyStrokeFromEvent(*event);
    int code = k.KeyCode;
    m_window->Form_KeyDown(code, k.Shift);
    return code == 0;
}

// Qt offers a key as ShortcutOverride before it sends the KeyPress. The handler runs at the first
// of the two, and m_pending carries its verdict to the second, so that one press never acts twice.
bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // An event a field leaves unused goes on to the field's parents: it was handled once.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The address alone proves nothing, since a later event can reuse it. The type must match too,
    // and this widget must be an ancestor of the one that saw the event last.
    if (event == m_last.event && type == m_last.type && m_last.widget && widget && widget != m_last.widget &&
        widget->isAncestorOf(m_last.widget))
        return false;
    m_last = {event, int(type), widget};
    // A handler that lets events run (while CW is keyed) may see other keys meanwhile, the
    // release of this very key among them: this event is still the last one on its way up,
    // or its next parent would handle it again.
    struct KeepLast {
        Last& last;
        // A copy, not a reference: nested events overwrite m_last, and the destructor puts this
        // value back on whichever return ends the function.
        const Last kept;
        ~KeepLast() { last = kept; }
    } keepLast{m_last, m_last};
    // Plain Tab and Shift+Tab move between the fields as the window's tab order says.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Only the window's own fields: a menu popped up from it handles its keys itself.
    if (!widget || widget->window() != m_window) return false;

    if (type == QEvent::KeyRelease) {
        // While a key is held down, repeated releases arrive; only the real one counts.
        if (key->isAutoRepeat()) return false;
        m_pending.valid = false;  // a key taken by a shortcut never saw its press
        const KeyStroke k = KeyStrokeFromEvent(*key);
        int code = k.KeyCode;
        m_window->Form_KeyUp(code, k.Shift);
        if (watched == m_window->CallSign) m_window->CallSign_KeyUp();
        return false;
    }
    // Kept with the key so that a press is matched only to the override of the same chord.
    const int modifiers = int(key->modifiers());
    if (type == QEvent::ShortcutOverride) {
        // The key handling runs before any shortcut; a key it cancels triggers none.
        m_pending = {key->key(), modifiers, KeyDown(key), true};
        if (m_pending.cancelled) {
            // An accepted override tells Qt to trigger no shortcut and to send the key as a normal
            // press; that press then finds the cancelled verdict and is dropped.
            key->accept();
            return true;
        }
        // A menu key of the window beats a text box's own use of it (Ctrl+A, Ctrl+Y).
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            const QKeySequence chord(key->keyCombination());
            for (const QAction* action : m_window->findChildren<QAction*>())
                if (action->isEnabled() && action->shortcut() == chord) {
                    // Returning true keeps the override from the text box, which would otherwise
                    // claim the chord, and leaving it ignored lets Qt trigger the menu shortcut. A
                    // disabled action is passed over, so the box keeps its own use of the chord.
                    key->ignore();
                    return true;
                }
        }
        return false;
    }
    // The press.
    bool cancelled;
    // The usual case: the override has already run the handler. A press that comes without a
    // matching override runs it in the other branch.
    if (m_pending.valid && m_pending.key == key->key() && m_pending.modifiers == modifiers) {
        cancelled = m_pending.cancelled;
    } else {
        cancelled = KeyDown(key);
    }
    // The verdict serves one press only; a later press of the same key must be judged afresh.
    m_pending.valid = false;
    if (cancelled) return true;

    const KeyStroke k = KeyStrokeFromEvent(*key);
    // A key typed with Alt held types nothing; other keys without a character (Delete,
    // arrows) are the field's own work.
    if (k.KeyAscii == 0) return (k.Shift & kAltMask) && !key->text().isEmpty();
    int ascii = k.KeyAscii;
    // Sets the character to 0 while gSuppressKeyPress is on, so a letter is typed only if the key
    // handling before it switched that flag off.
    m_window->Form_KeyPress(ascii);
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (ascii != 0 && field) m_window->Field_KeyPress(field, ascii);
    if (ascii == 0) return true;
    // Unchanged, so the field types the character itself. Had the filter turned 97 ('a') into 65
    // ('A'), the event would be stopped and 'A' inserted below, replacing any selected text as
    // typing does.
    if (ascii == k.KeyAscii) return false;
    // The filter changed the character: type the new one.
    if (field) field->insert(QString(QChar(ascii)));
    return true;
}

}  // namespace EntryKeys

namespace TovoLoggerCommon {

EntryWindow* FocusEntryWindow() {
    // Without a station object the first window is used. The result can be null, so callers must
    // test it.
    EntryWindowServices* w = gStation ? gStation->FocusWindow() : gEntryWindow1;
    auto* window = dynamic_cast<EntryWindow*>(w);
    // A second window out of sight (closing, or hidden with the first one minimized) takes no
    // keys: they go to the first.
    if (window && !window->isVisible() && w != gEntryWindow1) window = dynamic_cast<EntryWindow*>(gEntryWindow1);
    return window;
}

// HandleAll is a copy here: only KeyCode carries a result back to the caller.
void HandleKeyInFocusWindow(int& KeyCode, int Shift, bool HandleAll) {
    if (EntryWindow* w = FocusEntryWindow()) w->HandleKey(KeyCode, Shift, HandleAll);
}

void ForwardKeyToEntryWindow(int& KeyCode, int Shift) {
    EntryWindow* w = FocusEntryWindow();
    if (!w) return;
    // Goes through Form_KeyDown, so Enter is always handled in full here. The focus is moved
    // afterwards because the key may change LastControl, as Ctrl+Home does.
    w->Form_KeyDown(KeyCode, Shift);
    w->activateWindow();
    (w->LastControl ? w->LastControl : w->CallSign)->setFocus();
}

}  // namespace TovoLoggerCommon

// ================================================================ the window's key events

using EntryKeys::ChordName;

void EntryWindow::Form_KeyDown(int& KeyCode, int Shift) {
    bool handleAll = true;
    HandleKey(KeyCode, Shift, handleAll);
}

void EntryWindow::Form_KeyPress(int& KeyAscii) {
    if (gSuppressKeyPress) KeyAscii = 0;
}

void EntryWindow::Form_KeyUp(int& KeyCode, int Shift) {
    (void)KeyCode;
    // Reloads the buttons for the Shift state that came with the release, undoing what SecondStage
    // loaded while Shift was down.
    LoadButtons((Shift & kShiftMask) != 0, false, false);
    IsWindowsKeyDown = false;
}

void EntryWindow::CallSign_KeyUp() { CallSelStart = CallSign->cursorPosition(); }

namespace {

// Ctrl+Enter and Ctrl+F-keys: handled by the other entry window as the plain key.
void ToOtherWindow(EntryWindow& w, int& KeyCode, bool& HandleAll) {
    // With a single window there is nowhere to send the key, yet the callers still end its
    // handling.
    if (!gTwoWindow) return;
    // Picks the other side's digital window: from radio 1 it is number 2 if that is loaded,
    // otherwise 1; from radio 2 it is 1.
    if (TovoLoggerCommon::IsDigitalWindowLoaded() && gDigitalLogger)
        gDigitalLogger->SetTransmittingDI(w.RadioNr() == 1 ? (TovoLoggerCommon::IsDigitalWindowLoaded(2) ? 2 : 1) : 1);
    gSentOnOtherWindow = true;
    if (gStation && gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == gStation->FocusWindowNr() &&
        gIsSO2VSubRx && gEntryKeyTargets.SwapFocus)
        gEntryKeyTargets.SwapFocus(w);
    EntryWindowServices* other = w.RadioNr() == 2 ? gEntryWindow1 : gEntryWindow2;
    // The shift mask is passed as 0, so Ctrl+F3 acts there as plain F3. KeyCode is shared, so the
    // cancelling of F1 and F10 over there also cancels the key here.
    if (auto* o = dynamic_cast<EntryWindow*>(other); o && o != &w) o->HandleKey(KeyCode, 0, HandleAll);
    gNoCQRepeat = true;
}

// The first stage: the modifier groups. True when the key's handling ends there.
bool FirstStage(EntryWindow& w, int& KeyCode, int Shift, bool& HandleAll) {
    // The groups run from three modifiers down to none and each returns, so a later test such as
    // "if (alt)" means Alt alone. Keep that order when adding keys. Returning false hands the key
    // on to SecondStage.
    const bool sh = Shift & kShiftMask, ctrl = Shift & kCtrlMask, alt = Shift & kAltMask;
    auto act = [&](const QString& chord) { EntryKeys::RunAction(w, chord, KeyCode, Shift); };
    const QString chord = ChordName(KeyCode, Shift);
    const bool fkey = KeyCode >= VK::F1 && KeyCode <= VK::F12;
    if (sh && ctrl && alt) {
        if (KeyCode == 'T') {
            act(chord);
            return true;
        }
        return false;
    }
    if (ctrl && alt) {
        // Asked before the table below, so a key it takes never reaches the actions there.
        if (w.HasKeyingParallelPort() && w.CheckForRecordMessage(KeyCode)) return true;
        switch (KeyCode) {
        case 'D':
        case 'J':
            act(chord);
            // Not finished: for 'D' the second stage runs a further action, "Ctrl+Alt+D (spot)",
            // unless this one has set KeyCode to 0.
            return false;
        case 'R':
        case 'S':
        case 'Y':
        case 'M':
        case VK::Oem102:
            act(chord);
            return true;
        case VK::Return:
            // During a quick edit of this window, Enter must not log a new contact; SecondStage
            // can then save the edit instead.
            if (gQuickEditRadioNr == w.RadioNr()) return false;
            w.ForceLogContact();
            return true;
        default:
            // F1 to F4 become 1 to 4, so F3 passes 3. The key is used up even if no hook is set.
            if (KeyCode >= VK::F1 && KeyCode <= VK::F1 + 3) {
                if (gEntryKeyTargets.RecDVKPulse) gEntryKeyTargets.RecDVKPulse(w, KeyCode - VK::F1 + 1);
                return true;
            }
            return false;
        }
    }
    if (alt && sh) {
        if (KeyCode == 'J' || KeyCode == 'Y') {
            act(chord);
            return true;
        }
        return false;
    }
    // While a recording runs, Escape belongs to it and does not reach the stop step in
    // SecondStage.
    if (KeyCode == VK::Escape && w.RecordingKeyNr > 0) {
        w.RecordMessage(w.RecordingKeyNr);
        return true;
    }
    if (KeyCode == VK::Escape && w.IsDVKRecording) {
        if (gEntryKeyTargets.RecDVKPulse) gEntryKeyTargets.RecDVKPulse(w, 1);
        return true;
    }
    if (ctrl && sh) {
        if (fkey) {
            w.RecordMessage(KeyCode - VK::F1 + 1);
            // Cancelled because F10 is commonly the key that opens the menu bar.
            if (KeyCode == VK::F1 + 9) KeyCode = 0;
            return true;
        }
        if (QStringLiteral("JINKLMW").contains(QChar(KeyCode)) && KeyCode >= 'A' && KeyCode <= 'Z') {
            act(chord);
            return true;
        }
        return false;
    }
    if (alt) {
        switch (KeyCode) {
        case VK::Backslash:
        case 'I':
        case 'J':
        case 'L':
        case 'U':
        case 'X':
        case 'Y':
        case VK::Minus:
        case VK::F1 + 9:  // F10
        case 'S':
        case VK::F1 + 6:  // F7
        case VK::Apostrophe:
        case VK::Next:
        case VK::Prior:
            act(chord);
            return true;
        case VK::F1 + 4:  // F5
        case VK::F1 + 5:  // F6
            act(chord);
            return false;
        case 'K':
            // Runs the button's own mouse handler, so key and mouse share one path.
            w.sendBtn_MouseDown(0, 2, 0, 0, 0);
            return false;
        case VK::Equals:
            return true;
        default:
            return false;
        }
    }
    if (ctrl) {
        if (KeyCode == VK::Return) {
            // A number in the call field stays in this window and sets the split; with other text,
            // Ctrl+Enter is a plain Enter for the other window.
            if (SharedCode::IsPlainNumber(w.CallSign->text()))
                w.SetSplitFromCallField();
            else
                ToOtherWindow(w, KeyCode, HandleAll);
            return true;
        }
        if (fkey) {
            ToOtherWindow(w, KeyCode, HandleAll);
            return true;
        }
        switch (KeyCode) {
        case 'S':
        case 'J':
        case 'H':
            act(chord);
            return true;
        case 'G':
            act(chord);
            return false;
        default:
            return false;
        }
    }
    if (sh) {
        if (KeyCode == VK::Return) return true;
        if (KeyCode == VK::Next || KeyCode == VK::Prior) {
            act(chord);
            return true;
        }
        return false;
    }
    switch (KeyCode) {
    case VK::Next:
    case VK::Prior:
    case VK::Backquote:
    case VK::Backslash:
        act(chord);
        return true;
    case VK::Equals: {
        // With the CW window visible "=" is an ordinary character, so it goes on to SecondStage,
        // where it may be typed. Otherwise it repeats the last message.
        if (Ask(gEntryKeyTargets.IsCWWindowVisible)) return false;
        if (!gEntryKeyTargets.SendInfo) return true;
        if (gQTCState == QStringLiteral("SQTC")) {
            // The settings are loaded on demand and must exist before AgainButton is read.
            if (!w.Esm) w.LoadEsmSettings();
            gEntryKeyTargets.SendInfo(w, w.Esm->AgainButton, w.LastQTCText);
        } else {
            gEntryKeyTargets.SendInfo(w, w.LastKeyIndex, QString());
        }
        return true;
    }
    default:
        return false;
    }
}

// The second stage: the first test that matches acts.
void SecondStage(EntryWindow& w, int& KeyCode, int Shift, bool& HandleAll) {
    const bool sh = Shift & kShiftMask, ctrl = Shift & kCtrlMask, alt = Shift & kAltMask;
    auto act = [&](const QString& chord) { EntryKeys::RunAction(w, chord, KeyCode, Shift); };
    // With Shift held, the shifted buttons are asked for only if neither Ctrl nor Alt is down.
    if (sh) w.LoadButtons(!ctrl && !alt, false, false);
    const bool so1v = gSO1V;
    const int k = KeyCode;
    if (k == VK::Apostrophe && sh && !ctrl && !alt) {
        // If the CW window is not loaded, suppression stays on and the quote character is dropped.
        if (Ask(gEntryKeyTargets.IsCWWindowLoaded)) gSuppressKeyPress = false;
    } else if (k == 'Z' && alt && !ctrl && !sh) {
        act(QStringLiteral("Alt+Z"));
    } else if (k == 'D' && ctrl && sh && !alt) {
        act(QStringLiteral("Ctrl+Shift+D"));
    } else if (k == 'D' && ctrl && !alt) {
        // This test ignores Shift, so the one for Ctrl+Shift+D has to stand before it.
        act(QStringLiteral("Ctrl+D"));
    } else if (k == 'D' && ctrl && alt && !sh) {
        act(QStringLiteral("Ctrl+Alt+D (spot)"));
    } else if (k == 'D' && alt && !ctrl && !sh) {
        act(QStringLiteral("Alt+D"));
    } else if (k == 'R' && alt && !ctrl && !sh) {
        act(QStringLiteral("Alt+R"));
    } else if (k == 'Q' && alt && !ctrl && !sh) {
        act(QStringLiteral("Alt+Q"));
    } else if (k == 'Q' && alt && sh && !ctrl) {
        act(QStringLiteral("Alt+Shift+Q"));
    } else if (k == 'Q' && ctrl && alt) {
        act(QStringLiteral("Ctrl+Alt+Q"));
    } else if (k == 'P' && ctrl) {
        // The name is fixed whatever else is held, so Ctrl+Shift+P also runs "Ctrl+P".
        act(QStringLiteral("Ctrl+P"));
    } else if (k == VK::Add || k == VK::Subtract) {
        act(QString(sh ? QStringLiteral("Shift+") : QString()) + (k == VK::Add ? "Num+" : "Num-"));
    } else if ((k == VK::Left && ctrl) || (k == VK::Right && ctrl && !so1v)) {
        act(k == VK::Left ? QStringLiteral("Ctrl+Left") : QStringLiteral("Ctrl+Right"));
    } else if ((k == VK::Down || k == VK::Up) && ctrl && alt && sh && !so1v) {
        act(ChordName(k, kCtrlMask | kAltMask | kShiftMask));
    } else if ((k == VK::Down || k == VK::Up) && ctrl && alt) {
        // With gSO1V on, the three-modifier branch above is skipped and Ctrl+Alt+Shift+Up lands
        // here as "Ctrl+Alt+Up". In the same way Ctrl+Shift+Up ends as "Ctrl+Up" further down.
        act(ChordName(k, kCtrlMask | kAltMask));
    } else if ((k == VK::Down || k == VK::Up) && alt && sh) {
        act(ChordName(k, kAltMask | kShiftMask));
    } else if ((k == VK::Down || k == VK::Up) && ctrl && sh && !so1v) {
        act(ChordName(k, kCtrlMask | kShiftMask));
    } else if ((k == VK::Down || k == VK::Up) && ctrl) {
        act(ChordName(k, kCtrlMask));
    } else if (k == VK::Tab && ctrl) {
        act(QStringLiteral("Ctrl+Tab"));
    } else if (k == VK::Home && ctrl && alt) {
        w.CallSign->setFocus();
        w.LastControl = w.CallSign;
    } else if (k == VK::Home && ctrl) {
        // Set before the focus moves, so that it already holds when the field receives the focus.
        w.IsSelectCallOnFocus = true;
        w.NextTab(w.CallSign, false);
        w.CallSign->setFocus();
        w.LastControl = w.CallSign;
    } else if ((k == VK::Prior || k == VK::Next) && ctrl && sh) {
        act(ChordName(k, kCtrlMask | kShiftMask));
    } else if ((k == VK::Prior || k == VK::Next) && ctrl) {
        act(ChordName(k, kCtrlMask));
    } else if ((k == VK::F1 + 8 || k == VK::F1 + 10 || k == VK::F1 + 7) && alt && !ctrl && !sh) {
        // The offsets 8, 10 and 7 are F9, F11 and F8. F5, F6, F7 and F10 with Alt have their
        // actions in FirstStage.
        act(ChordName(k, kAltMask));
    } else if (k == 'H' && alt) {
        TovoLoggerCommon::ShowHelpPage(-1);
        KeyCode = 0;
    } else if (k == 'G' && ctrl && alt) {
        act(QStringLiteral("Ctrl+Alt+G"));
    } else if (k == 'G' && alt) {
        act(QStringLiteral("Alt+G"));
    } else if (k == 'T' && alt) {
        act(QStringLiteral("Alt+T"));
    } else if (k == VK::Return && IsCallFieldCommand(w.CallSign->text())) {
        // Command texts come before QTC, logging and message sending, so "CW" in the call field is
        // never treated as a call. The radio command gets the first try.
        if (!w.RunRadioCommand(Shift)) w.RunCallFieldCommand();
    } else if (k == VK::Return && (gQTCState == QStringLiteral("RQTC") ||
                                   (gQTCState == QStringLiteral("SQTC") && gQuickEditRadioNr != w.RadioNr()))) {
        // In the sending state a quick edit of this window has priority, and Enter falls through
        // to the save below.
        w.QTCEnter(Shift);
    } else if (EnterSendsMessage::TULogKey(w, k, Shift)) {
    } else if (k == VK::Return && gQuickEditRadioNr == w.RadioNr()) {
        w.SaveQuickEdit();
    } else if (k == VK::Return && HandleAll) {
        EnterSendsMessage::Enter(w, Shift);
    } else if (k == VK::F1 + 11 && alt) {
        act(QStringLiteral("Alt+F12"));
    } else if (!alt) {
        if (k >= VK::F1 && k <= VK::F12) {
            // The index counts from 0, so F3 sends message 2, whereas RecordMessage above counts
            // from 1. Ctrl with an F-key was dealt with in FirstStage, so here only Shift can be
            // held.
            if (gEntryKeyTargets.SendInfo) gEntryKeyTargets.SendInfo(w, k - VK::F1, QString());
            if (k == VK::F1 || k == VK::F1 + 9) KeyCode = 0;
        } else if (EnterSendsMessage::Insert(w, k, Shift)) {
        } else if (k == VK::Escape && !sh) {
            // Tuning is switched off first, then sending is stopped.
            if (w.mnuToolTune->isChecked()) w.mnuToolTune_Click();
            w.btn_stop_Click();
        } else if (k == VK::Up || k == VK::Down) {
            act(ChordName(k, Shift));
        } else if (k == VK::Pause && !so1v) {
            act(QStringLiteral("Pause"));
        } else {
            // No command matched, so the key may type its character.
            gSuppressKeyPress = false;
        }
    }
    // Any other key with Alt is swallowed.
}

}  // namespace

// Entry point for the window's own keys, forwarded keys and keys from the other window. KeyCode
// set to 0 on return means the key is cancelled.
void EntryWindow::HandleKey(int& KeyCode, int Shift, bool& HandleAll) {
    // Suppression is the default; a branch that wants the character typed must clear the flag.
    gSuppressKeyPress = true;
    if (KeyCode == 0) return;
    if (KeyCode == VK::LWin) {
        IsWindowsKeyDown = true;
        return;
    }
    // A modifier held down is not yet a key the operator pressed.
    if (KeyCode != VK::Shift && KeyCode != VK::Control && KeyCode != VK::Menu) OperatorActed();
    CommonWithVemb::Guard(QStringLiteral("EntryWindow"), "HandleKey", [&] {
        // A key finished here also skips the hint refresh below.
        if (FirstStage(*this, KeyCode, Shift, HandleAll)) return;
        SecondStage(*this, KeyCode, Shift, HandleAll);
        // Alt by itself would otherwise move the focus to the menu bar.
        if (KeyCode == VK::Menu) KeyCode = 0;
        // Skipped for a key that will type: its character is not in the field yet.
        if (gSuppressKeyPress) ShowEsmHint();
    });
}
