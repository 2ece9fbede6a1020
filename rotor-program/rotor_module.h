#pragma once
// Program-wide state and helpers of the rotor program: the settings file, the error
// reporter, the status line, number formats and the clock.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class RotorManager;
class RotorForm;

// A failure with the number and description that the error reporter shows.
class RotorError : public std::runtime_error {
public:
    RotorError(int number, const QString& description);
    int Number() const { return m_number; }
    QString Description() const { return QString::fromUtf8(what()); }

private:
    int m_number;
};

// Serial-port error numbers, as the port layer reports them.
inline constexpr int kErrPortDoesNotExist = 8002;
inline constexpr int kErrPortInUse = 8005;
inline constexpr int kErrPortNotOpen = 8018;
inline constexpr int kErrTypeMismatch = 13;

namespace RotorModule {

inline constexpr int kCommandPort = 12040;
inline constexpr int kReportPort = 13010;

// Settings file, "TovoRotor.ini" in the data folder.
inline QString gIniFilePath;
// The one rotor manager and the window; both live from start-up to the end.
inline RotorManager* gRotorManager = nullptr;
inline RotorForm* gRotorForm = nullptr;

inline int RotationLimit = 0;            // degrees kept clear of each end, 0 to 30
inline double ProsistelCDelay = 0.2;     // seconds after each heading digit
inline QString ProsistelCStop = "S";     // "N" or "S"
inline QStringList ReportingHosts;       // heading-report destinations
inline QStringList AllowedSenders;       // hosts besides loopback whose commands are obeyed
inline double WorkAreaMinLeft = 0;       // twips
inline double WorkAreaMinTop = 0;        // twips
inline bool IsDragging = false;

// Ports for commands and heading reports; tests move them off the fixed numbers.
inline int gCommandPortOverride = -1;
inline int gReportPortOverride = -1;
int CommandPort();
int ReportPort();

// Private-profile access to the settings file. A null value removes the key.
QString ReadIni(const QString& section, const QString& key, const QString& fallback = {});
void WriteIni(const QString& section, const QString& key, const QString& value);

// Reads the program-wide settings (rotation limit, Prosistel C options, report hosts
// and allowed senders) from the settings file.
void LoadSettings();

// Status panel 1 of the window; also kept for tests when no window exists.
void ShowStatus(const QString& text);
QString LastStatus();

// Input from the network or a device must never pop a modal box: while such input is
// handled, alerts and errors go to the status line and the log instead.
class OutsideInput {
public:
    OutsideInput();
    ~OutsideInput();
    OutsideInput(const OutsideInput&) = delete;
    OutsideInput& operator=(const OutsideInput&) = delete;
};
bool HandlingOutsideInput();

// A message box for the operator's own actions, a status line and log entry otherwise.
int Alert(const QString& text, int style, const QString& title = {});

// The common error reporter: "form(tag) - number - description" titled "An error occurred".
void RotorErrorHandler(const QString& form, const QString& tag, const std::exception& error);

// Runs f and reports what it throws; returns false when it failed.
bool Trap(const QString& form, const QString& tag, const std::function<void()>& f);

// Millisecond tick count of a monotonic clock; tests replace the source.
qint64 TickCount();
void SetTickSource(std::function<qint64()> source);

// Numbers as the program reads and writes them.
double Val(const QString& text);           // the leading number; "," also taken as decimal point
bool IsNumeric(const QString& text);       // the whole (trimmed) text is a number
bool ToBoolean(const QString& text);       // "True"/"False" or a number; throws on anything else
double RoundHalfAway(double value);
QString FormatWhole(double value);         // rounded, no leading zeros
QString FormatZeroPadded(double value, int digits);  // rounded, at least `digits` digits
QString FormatOneDecimal(double value);    // one decimal, always "."
QString FormatNumber(double value);        // shortest text, "."

// Window placement in twips (15 per pixel).
void ScanMonitorWorkAreas();
void SaveWindowPosition(QWidget* form, const QString& prefix);
void RestoreWindowPosition(QWidget* form, const QString& prefix);

// Raises the window above the others without taking the focus.
void BringToFront(QWidget* form);
// Hands the focus back to the logger's entry window once the logger has registered one.
void ReturnFocusToLogger();

// A dialog's button row: Ok, the default button, and Cancel, which rejects the dialog, at the
// right. The caller connects Ok.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace RotorModule
