#pragma once
// Program-wide flags around the modal digital setup dialog, and the two settings the program
// keeps copies of. The digital windows, the receive windows and the dialog read and write them.

#include <QString>

// Set by the openers that want the DXP-38 settings only; cleared by them.
inline bool gTNCSetupMode = false;
// Set by a right click on a digital window's message button: the dialog opens at its messages.
inline bool gDigitalSetupAtMessages = false;
// Set when the dialog is closed instead of saved; Save clears it.
inline bool gDigitalSetupCancelled = false;
// The button-set name of the window that opens the dialog: "SoundcardPSK", "SoundcardRTTY",
// "Other" or "Dxp38".
inline QString gMacroSetName2;
// Entries 1 and 2: the port type of each digital window ("Dxp38" for a DXP-38 modem).
inline QString gDigitalPortType[3];
// Copies of "MMTTYSendHamDefault" and "RXWindowaddtoGrab".
inline bool gMMTTYSendHamDefault = false;
inline bool gRXWindowAddToGrab = true;

// The one key of the highlight colour for calls not in Master.dta, shared by the dialog that
// writes it and the digital windows that read it.
inline constexpr char kMasterDtaHighlightColorKey[] = "MasterDtaHighlightColor";

// The receive panes' default colours as stored (&H00BBGGRR numbers): dark text on the light blue
// pane, each at least 4.5:1 in contrast against it, so that received text reads at a glance.
inline constexpr int kDigiRXTextColourDefault = 0x000000;
inline constexpr int kDigiRXBackColourDefault = 0xF8DE9A;
inline constexpr int kDigiMyCallColourDefault = 0x004080;
