/*
 * Declares the macro operations that act on entry windows, chosen by radio number, and on digital
 * windows, chosen by window number.
 */
#pragma once
// The entry windows' side of the macros' window operations.

#include "messages/macro_services.h"

// It has no data members, so one object can serve both radios.
class EntryMacroWindowOperations : public MacroWindowOperations {
public:
    void FocusOtherEntryWindow() override;
    void SecondEntryWindow() override;
    void FocusEntryWindow(int radioNr) override;
    void StackAnother(int radioNr) override;
    void SOCallStack(int radioNr) override;
    void LogThenPop(int radioNr) override;
    void LogThenGrab(int radioNr) override;
    void TurnRotor(int radioNr, bool longPath) override;
    void StopRotor(int radioNr) override;
    void ResumeRepeat(int radioNr) override;
    void SetAltQPressed(int radioNr) override;
    void WAEQTCMode() override;
    void EditNote(const QString& note) override;
    void RouteClearRX() override;
    // A number other than 1 or 2, or a window that is not loaded, makes this and SetNetStatus do
    // nothing.
    void SetAFCStatus(int digitalWindow, int status) override;
    void SetNetStatus(int digitalWindow, int status) override;
    void PassCurrentLastQSO(MultiStation* station) override;
};
