#pragma once
// The window the log-check reports are read in: the report's text, read-only, modeless, in a
// fixed-pitch font where columns must line up. One window serves every report; showing a new
// report replaces the text.

#include <QString>

class QWidget;

namespace LogCheck {

// The text of the View menu's report item ("mnu_ViewMaxRates", "mnu_ViewOffTimes" ...).
// gridFieldShown: the radio-1 entry window shows a grid-square box (the cross-check adds the
// call-history check then). Puts the Log window into time order first, except for Passed QSOs.
QString ReportText(const QString& item, bool gridFieldShown);

// Installs the program's call sources of the reports (the Log window's partial-match rows,
// the master call-sign file, the call matcher, the busted-call checker); once at start-up.
void InstallCallSources();

// Shows the text in the report window (made on first use) and returns the window.
QWidget* ShowReportText(const QString& text, bool fixedFont);

}  // namespace LogCheck
