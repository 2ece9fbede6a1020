#pragma once
// The one place that knows Qt's key codes. The keyboard commands of the program work on the
// virtual-key codes and Shift masks of the documented key handling (65 "A", 112 F1, 13 Enter,
// 186 ";" ...; mask 1 Shift, 2 Ctrl, 4 Alt); this translator turns a Qt key event into that
// pair and the typed character, and a pair back into a Qt key for keystrokes the program
// simulates.

#include <QString>
#include <Qt>

class QKeyEvent;

namespace Platform {

// Virtual-key codes the program names.
namespace VK {
enum : int {
    Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20, Escape = 27,
    Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
    Insert = 45, Delete = 46, LWin = 91, RWin = 92, Apps = 93, Numpad0 = 96, Multiply = 106, Add = 107,
    Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F12 = 123, F24 = 135, NumLock = 144, Scroll = 145,
    Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Backquote = 192,
    BracketLeft = 219, Backslash = 220, BracketRight = 221, Apostrophe = 222, Oem102 = 226
};
}  // namespace VK

// Bits of the Shift mask.
enum : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

struct KeyStroke {
    int KeyCode = 0;    // virtual-key code; 0 for a key the program does not know
    int Shift = 0;      // modifier mask
    int KeyAscii = 0;   // the character the key types; 0 when it types none
};

// The virtual-key code of a Qt key (keypad keys by keypadModifier); 0 when unknown.
int VirtualKeyFromQt(int qtKey, bool keypad = false);
// The modifier mask of Qt modifiers.
int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers);
// A press or release event as the program sees it. A modifier key's own event counts its
// modifier as held while pressed and as released on its release. A key typed with Alt held
// types no character; neither do keys whose text is not a character (Delete, arrows).
KeyStroke KeyStrokeFromEvent(const QKeyEvent& event);

// Back: the Qt key and modifiers of a virtual-key code and mask (Qt::Key_unknown when none).
Qt::Key QtKeyFromVirtualKey(int keyCode);
Qt::KeyboardModifiers QtModifiersFromShiftMask(int shift);
// Whether that code is one of the numeric-pad keys.
bool IsKeypadVirtualKey(int keyCode);

}  // namespace Platform
