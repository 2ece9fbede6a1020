/*
 * Translates keys both ways between Qt's codes and the virtual-key codes and Shift masks of the
 * program. An incoming event goes through KeyStrokeFromEvent, which takes the key from
 * VirtualKeyFromQt and the modifiers from ShiftMaskFromQt, then works out the typed character from
 * both. Letters, digits and function keys are computed as offsets in a range, and the rest are
 * looked up in two constant tables that serve both directions. The way back cannot restore each Qt
 * key, since several of them share one virtual-key code.
 */
#include "platform/key_codes.h"

#include <QKeyEvent>

namespace Platform {

namespace {

struct Pair {
    int qt;
    int vk;
};

// Keys whose code does not follow from a range. The first entry of a code is the one used
// for the way back; shifted symbols of the US layout come after their key.
constexpr Pair kKeys[] = {
    {Qt::Key_Backspace, VK::Back},      {Qt::Key_Tab, VK::Tab},
    {Qt::Key_Backtab, VK::Tab},         {Qt::Key_Return, VK::Return},
    {Qt::Key_Enter, VK::Return},        {Qt::Key_Shift, VK::Shift},
    {Qt::Key_Control, VK::Control},     {Qt::Key_Alt, VK::Menu},
    {Qt::Key_AltGr, VK::Menu},          {Qt::Key_Pause, VK::Pause},
    {Qt::Key_CapsLock, VK::Capital},    {Qt::Key_Escape, VK::Escape},
    {Qt::Key_Space, VK::Space},         {Qt::Key_PageUp, VK::Prior},
    {Qt::Key_PageDown, VK::Next},       {Qt::Key_End, VK::End},
    {Qt::Key_Home, VK::Home},           {Qt::Key_Left, VK::Left},
    {Qt::Key_Up, VK::Up},               {Qt::Key_Right, VK::Right},
    {Qt::Key_Down, VK::Down},           {Qt::Key_Insert, VK::Insert},
    {Qt::Key_Delete, VK::Delete},       {Qt::Key_Meta, VK::LWin},
    {Qt::Key_Super_L, VK::LWin},        {Qt::Key_Super_R, VK::RWin},
    {Qt::Key_Menu, VK::Apps},           {Qt::Key_NumLock, VK::NumLock},
    {Qt::Key_ScrollLock, VK::Scroll},   {Qt::Key_Semicolon, VK::Semicolon},
    {Qt::Key_Colon, VK::Semicolon},     {Qt::Key_Equal, VK::Equals},
    {Qt::Key_Plus, VK::Equals},         {Qt::Key_Comma, VK::Comma},
    {Qt::Key_Less, VK::Comma},          {Qt::Key_Minus, VK::Minus},
    {Qt::Key_Underscore, VK::Minus},    {Qt::Key_Period, VK::Period},
    {Qt::Key_Greater, VK::Period},      {Qt::Key_Slash, VK::Slash},
    {Qt::Key_Question, VK::Slash},      {Qt::Key_QuoteLeft, VK::Backquote},
    {Qt::Key_AsciiTilde, VK::Backquote}, {Qt::Key_BracketLeft, VK::BracketLeft},
    {Qt::Key_BraceLeft, VK::BracketLeft}, {Qt::Key_Backslash, VK::Backslash},
    {Qt::Key_Bar, VK::Backslash},       {Qt::Key_BracketRight, VK::BracketRight},
    {Qt::Key_BraceRight, VK::BracketRight}, {Qt::Key_Apostrophe, VK::Apostrophe},
    {Qt::Key_QuoteDbl, VK::Apostrophe}, {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},                  {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},              {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},         {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},            {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Numeric-pad keys other than the digits.
constexpr Pair kKeypad[] = {
    {Qt::Key_Asterisk, VK::Multiply}, {Qt::Key_Plus, VK::Add},    {Qt::Key_Minus, VK::Subtract},
    {Qt::Key_Period, VK::Decimal},    {Qt::Key_Comma, VK::Decimal}, {Qt::Key_Slash, VK::Divide},
};

// The scan code of the extra key beside the left Shift key of European keyboards (X11).
constexpr quint32 kOem102ScanCode = 94;

}  // namespace

// Keypad keys are tried first because the same Qt key means something else there: Key_Asterisk
// gives 106 on the keypad but '8' on the main keys. A keypad key that neither keypad step knows,
// such as Key_Enter or Key_Home, falls through to the general steps.
int VirtualKeyFromQt(int qtKey, bool keypad) {
    if (keypad) {
        // Keypad 5 becomes 96 + 5 = 101, while the 5 of the main keys stays '5' (53).
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK::Numpad0 + (qtKey - Qt::Key_0);
        for (const Pair& p : kKeypad)
            if (p.qt == qtKey) return p.vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    // F5 becomes 112 + 4 = 116; the range ends at F24, which is 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK::F1 + (qtKey - Qt::Key_F1);
    for (const Pair& p : kKeys)
        if (p.qt == qtKey) return p.vk;
    return 0;
}

// Ctrl and Shift together give 3. Other Qt modifiers, such as Meta and the keypad flag, leave no
// bit in the mask.
int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= kAltMask;
    return mask;
}

// The key code and mask are filled for presses and releases alike; KeyAscii stays 0 unless a press
// gets through the checks further down.
KeyStroke KeyStrokeFromEvent(const QKeyEvent& event) {
    KeyStroke k;
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    k.KeyCode = VirtualKeyFromQt(event.key(), keypad);
    // Comes after the lookup so that it overrides it: a key reported as Key_Less would otherwise
    // come out as the comma key, 188.
    if (event.nativeScanCode() == kOem102ScanCode && !keypad) k.KeyCode = VK::Oem102;
    k.Shift = ShiftMaskFromQt(event.modifiers());
    // The modifier key's own event: held while it goes down, released when it comes up.
    int own = 0;
    // AltGr also arrives here as Menu, so its own event counts as Alt.
    if (k.KeyCode == VK::Shift) own = kShiftMask;
    if (k.KeyCode == VK::Control) own = kCtrlMask;
    if (k.KeyCode == VK::Menu) own = kAltMask;
    // Forces the bit either way, whether or not the event's modifiers include the key itself:
    // pressing Shift with no modifiers reported gives 1, and releasing it with Shift still
    // reported gives 0.
    if (own) k.Shift = event.type() == QEvent::KeyRelease ? (k.Shift & ~own) : (k.Shift | own);

    // Tests the corrected mask, so the press of Alt itself leaves here too.
    if (event.type() != QEvent::KeyPress || (k.Shift & kAltMask)) return k;
    const QString text = event.text();
    if (text.isEmpty()) {
        // Keys that type a control character even where the platform gives no text.
        if (k.KeyCode == VK::Return || k.KeyCode == VK::Escape || k.KeyCode == VK::Back) k.KeyAscii = k.KeyCode;
        return k;
    }
    int code = text.at(0).unicode();
    // Ctrl with a letter types its control code (Ctrl+A is 1), whatever text the platform gives.
    if ((k.Shift & kCtrlMask) && k.KeyCode >= 'A' && k.KeyCode <= 'Z') code = k.KeyCode - 'A' + 1;
    // Needs its own test, as 127 would pass the check for 32 and above.
    if (code == 127) return k;  // Delete types nothing
    // Below 32, only Backspace, Tab, Return and Escape count without Ctrl; with Ctrl held, 1 to 26
    // count as well.
    if (code >= 32 || code == VK::Back || code == VK::Tab || code == VK::Return || code == VK::Escape ||
        (code >= 1 && code <= 26 && (k.Shift & kCtrlMask)))
        k.KeyAscii = code;
    return k;
}

// Keypad and main digits both give Key_0 to Key_9, so a caller that must keep them apart also
// needs IsKeypadVirtualKey.
Qt::Key QtKeyFromVirtualKey(int keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return Qt::Key(Qt::Key_A + (keyCode - 'A'));
    if (keyCode >= '0' && keyCode <= '9') return Qt::Key(Qt::Key_0 + (keyCode - '0'));
    if (keyCode >= VK::Numpad0 && keyCode <= VK::Numpad0 + 9) return Qt::Key(Qt::Key_0 + (keyCode - VK::Numpad0));
    if (keyCode >= VK::F1 && keyCode <= VK::F24) return Qt::Key(Qt::Key_F1 + (keyCode - VK::F1));
    // This code stands in neither table. Key_Less alone does not lead back to it, because the
    // forward direction recognises it by scan code.
    if (keyCode == VK::Oem102) return Qt::Key_Less;
    for (const Pair& p : kKeypad)
        if (p.vk == keyCode) return Qt::Key(p.qt);
    // The first match wins, so the order of the table matters: 13 gives Key_Return, not Key_Enter,
    // and 188 gives Key_Comma, not Key_Less.
    for (const Pair& p : kKeys)
        if (p.vk == keyCode) return Qt::Key(p.qt);
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiersFromShiftMask(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & kShiftMask) m |= Qt::ShiftModifier;
    if (shift & kCtrlMask) m |= Qt::ControlModifier;
    if (shift & kAltMask) m |= Qt::AltModifier;
    return m;
}

// Covers 96 to 111. The keypad's Enter shares code 13 with Return and is therefore not counted.
bool IsKeypadVirtualKey(int keyCode) { return keyCode >= VK::Numpad0 && keyCode <= VK::Divide; }

}  // namespace Platform
