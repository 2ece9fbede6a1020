#pragma once
// The expander's steps that live in their own files (CAT and hardware macros, action
// macros) and the small look-ups they share. Only the expander's files include this.

#include <QString>
#include <memory>

class EntryWindowServices;
class RadioInterface;

namespace Macros::Steps {

// ---- shared look-ups ----
std::shared_ptr<RadioInterface> ActiveRadio();
int ActiveRadioNr();  // 0 without an active radio
// The entry window of that radio number (nullptr when none is open).
EntryWindowServices* WindowFor(int radioNr);
EntryWindowServices* FocusWindow();
int FocusWindowNr();
// The focus window's call field.
QString FocusCallField();
// The mode the contact would be logged in on that radio ("" without mode rules).
QString ContactModeOf(int radioNr);
bool IsCWOrSideband(const QString& mode);
// A macro that cannot be carried out: red on the status line and a line in the error log.
void ReportMacroError(const QString& text);
// The text contains the macro (any case); removes every occurrence and says whether it did.
bool Take(QString& text, const char* macro);
bool Has(const QString& text, const char* macro);

// ---- CAT and hardware macros ----
void CatBlock(QString& text);
void Otrsp(QString& text, qsizetype position);
// Rows of the order of processing: 8, 10, 15, 17, 18, 19, 21 (without "{OTRSP"), 23.
void AdvancedSO2R(QString& text);
void QsyCQ(QString& text);
void PageSteps(QString& text);
void Transmit(QString& text);
void JumpRx(QString& text);
void Beep(QString& text);
void RitAndStereo(QString& text);
void AntennaAndAudio(QString& text);

// ---- action macros ----
void CtrlF(QString& text);
void StopTx(QString& text);
void Wipe(QString& text);
void DigitalAndQtc(QString& text);
void RunCommentSP(QString& text);
void LogAndStack(QString& text);
void Backup(QString& text);
void RotorAndDigital(QString& text);
void MultiComputer(QString& text);

}  // namespace Macros::Steps
