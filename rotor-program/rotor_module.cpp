/*
 * Gives the rotor program its settings access, error reporting, number conversion and window
 * placement. Settings are read as text from the file at gIniFilePath, which must be set first, and
 * turned into numbers by Val. Errors caught by Trap go through RotorErrorHandler to Alert, which
 * chooses between a message box and the status line according to whether an OutsideInput object is
 * alive. Window positions are stored in twips and converted to pixels only when a window is moved.
 */
#include "rotor-program/rotor_module.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "platform/test_ports.h"
#include "platform/min_max.h"
#include "rotor-program/rotor_common.h"
#include "rotor-program/rotor_form.h"

RotorError::RotorError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number) {}

namespace RotorModule {

namespace {

constexpr double kTwipsPerPixel = 15.0;

// A depth and not a flag, so that when handlers nest, the end of the inner one doesn't bring
// message boxes back while the outer one is still running.
int& OutsideDepth() {
    static int depth = 0;
    return depth;
}

QString& StatusText() {
    static QString text;
    return text;
}

std::function<qint64()>& TickSource() {
    static std::function<qint64()> source;
    return source;
}

}  // namespace

// Any override from 0 up replaces the fixed port; the initial -1 means none is set.
int CommandPort() { return gCommandPortOverride >= 0 ? gCommandPortOverride : Platform::FixedPort(kCommandPort); }
int ReportPort() { return gReportPortOverride >= 0 ? gReportPortOverride : Platform::FixedPort(kReportPort); }

QString ReadIni(const QString& section, const QString& key, const QString& fallback) {
    // An unreadable or missing file gives the defaults; a NUL ends the value.
    QString value = Platform::IniFile::ReadValue(gIniFilePath, section, key, fallback);
    const int nul = value.indexOf(QChar(0));
    if (nul >= 0) value.truncate(nul);
    return value;
}

void WriteIni(const QString& section, const QString& key, const QString& value) {
    if (!Platform::IniFile::WriteValue(gIniFilePath, section, key, value))
        qWarning().noquote() << "TovoRotor: cannot write" << key << "to" << gIniFilePath;
}

void LoadSettings() {
    RotationLimit = static_cast<int>(Val(ReadIni("Other", "Rotation Limit", "0")));
    // The default has a decimal comma, which Val reads as 0.2.
    ProsistelCDelay = Val(ReadIni("ProsisCconfig", "reTard", "0,2"));
    ProsistelCStop = ReadIni("ProsisCconfig", "Ns", "S");
    // Commands are obeyed from loopback and from these hosts; by default the hosts that
    // receive the heading reports, which is where the logger runs.
    const QString allowed = ReadIni("Rotors", "Allowed Senders");
    // A value of nothing but spaces counts as unset and falls back to the reporting hosts. Empty
    // parts are skipped, so doubled spaces between hosts add no blank entries.
    AllowedSenders = allowed.trimmed().isEmpty()
                         ? ReadIni("Rotors", "RotorReportingIP", "127.0.0.1").split(' ', Qt::SkipEmptyParts)
                         : allowed.split(' ', Qt::SkipEmptyParts);
}

void ShowStatus(const QString& text) {
    // The text is kept before the window is looked at, so LastStatus also works when there is no
    // window.
    StatusText() = text;
    if (gRotorForm) gRotorForm->ShowStatusText(text);
}

QString LastStatus() { return StatusText(); }

OutsideInput::OutsideInput() { ++OutsideDepth(); }
OutsideInput::~OutsideInput() { --OutsideDepth(); }
bool HandlingOutsideInput() { return OutsideDepth() > 0; }

int Alert(const QString& text, int style, const QString& title) {
    if (HandlingOutsideInput()) {
        qWarning().noquote() << "TovoRotor:" << (title.isEmpty() ? text : title + ": " + text);
        ShowStatus(text);
        // Nobody is asked here, so the caller gets the default answer for this box style and must
        // be able to go on with it.
        return Platform::MsgBoxRecorder::DefaultAnswer(style);
    }
    return MsgBox(text, style, title, gRotorForm);
}

void RotorErrorHandler(const QString& form, const QString& tag, const std::exception& error) {
    // The failed action may have left a wait cursor set; with none set this call does nothing.
    QApplication::restoreOverrideCursor();
    int number = 1;
    QString description = QString::fromUtf8(error.what());
    // Only a RotorError carries its own number; any other exception is reported as number 1.
    if (const auto* re = dynamic_cast<const RotorError*>(&error)) number = re->Number();
    if (number == 0) description = "Check for branch/fall through to error routine.";
    const QString text = QString("%1(%2) - %3 - %4").arg(form, tag).arg(number).arg(description);
    Alert(text, vbExclamation, "An error occurred");
}

bool Trap(const QString& form, const QString& tag, const std::function<void()>& f) {
    // In this mode f runs without a handler: an exception passes out to the caller, and false is
    // never returned.
    if (!CommonWithVemb::IsCompiled()) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        RotorErrorHandler(form, tag, e);
    } catch (...) {
        RotorErrorHandler(form, tag, RotorError(1, "Unknown error"));
    }
    return false;
}

qint64 TickCount() {
    if (TickSource()) return TickSource()();
    // Milliseconds of a monotonic clock that starts at boot, like the system tick count.
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

void SetTickSource(std::function<qint64()> source) { TickSource() = std::move(source); }

// Reads as far as the text makes sense and ignores the rest: " -12,5e1x" collects "-12.5e1" and
// gives -125. Text without a digit before any exponent gives 0, so a caller can't tell bad text
// from a real zero; IsNumeric can.
double Val(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace()) ++i;
    QString number;
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            // Only the first separator is taken as the decimal point; a second one ends the
            // number, so "1.2.3" gives 1.2.
            digits = true;
        } else if ((c == '.' || c == ',') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits && i < n && (text[i] == 'e' || text[i] == 'E')) {
        QString exponent = "e";
        int j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exponent += text[j++];
            expDigits = true;
        }
        // An exponent without digits is dropped, so "5e+" still reads as 5 and doesn't make the
        // conversion fail.
        if (expDigits) number += exponent;
    }
    if (!digits) return 0;
    return number.toDouble();
}

bool IsNumeric(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    t.toDouble(&ok);
    if (ok) return true;
    QString comma = t;
    comma.replace(',', '.');
    comma.toDouble(&ok);
    // Exactly one comma and no point may stand in the text: "1,5" passes as 1.5, while "1,234.5"
    // is refused because the comma would be a thousands mark.
    return ok && t.count(',') == 1 && !t.contains('.');
}

bool ToBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
    // Any number but zero is true, so both "-1" and "1" are. Empty text is no number and reaches
    // the throw.
    if (IsNumeric(t)) return Val(t) != 0;
    throw RotorError(kErrTypeMismatch, "Type mismatch: \"" + text + "\" is no boolean");
}

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double value) { return std::round(value); }

QString FormatWhole(double value) {
    const double r = RoundHalfAway(value);
    return QString::number(static_cast<long long>(r == 0 ? 0 : r));
}

QString FormatZeroPadded(double value, int digits) {
    const long long r = static_cast<long long>(RoundHalfAway(value));
    // The digits are padded without the sign, which goes in front afterwards: -7 with three digits
    // gives "-007". A longer number isn't cut.
    const QString body = QString::number(r < 0 ? -r : r).rightJustified(digits, '0');
    return r < 0 ? "-" + body : body;
}

QString FormatOneDecimal(double value) {
    const double r = RoundHalfAway(value * 10) / 10;
    // A small negative value rounds to minus zero: -0.04 would show as "-0.0" without this test.
    return QString::number(r == 0 ? 0.0 : r, 'f', 1);
}

QString FormatNumber(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 15); }

void ScanMonitorWorkAreas() {
    // Starts above any expected screen edge so that the first screen replaces it. A screen to the
    // left of the main one has negative coordinates: -1920 pixels give -28800 twips.
    WorkAreaMinLeft = 100000;
    WorkAreaMinTop = 100000;
    const auto screens = QGuiApplication::screens();
    for (QScreen* s : screens) {
        const QRect area = s->availableGeometry();
        WorkAreaMinLeft = CommonWithVemb::MinOf(WorkAreaMinLeft, area.left() * kTwipsPerPixel);
        WorkAreaMinTop = CommonWithVemb::MinOf(WorkAreaMinTop, area.top() * kTwipsPerPixel);
    }
    // Without screens the start values would remain and RestoreWindowPosition would push windows
    // far out to the lower right.
    if (screens.isEmpty()) WorkAreaMinLeft = WorkAreaMinTop = 0;
}

void SaveWindowPosition(QWidget* form, const QString& prefix) {
    // A minimized, maximized or full-screen window has no position worth keeping, so the last
    // normal one stays in the file.
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QString section = prefix + form->objectName();
    WriteIni(section, "Top", FormatNumber(form->y() * kTwipsPerPixel));
    WriteIni(section, "Left", FormatNumber(form->x() * kTwipsPerPixel));
}

void RestoreWindowPosition(QWidget* form, const QString& prefix) {
    ScanMonitorWorkAreas();
    const QString section = prefix + form->objectName();
    // The current position is the fallback, so a window without stored values stays where it is
    // unless the limits below move it.
    double top = Val(ReadIni(section, "Top", FormatNumber(form->y() * kTwipsPerPixel)));
    double left = Val(ReadIni(section, "Left", FormatNumber(form->x() * kTwipsPerPixel)));
    // Only the top and left are limited. With the leftmost edge at -28800 twips, a stored -30000
    // becomes -28800, which is -1920 pixels.
    top = CommonWithVemb::MaxOf(top, WorkAreaMinTop);
    left = CommonWithVemb::MaxOf(left, WorkAreaMinLeft);
    form->move(static_cast<int>(left / kTwipsPerPixel), static_cast<int>(top / kTwipsPerPixel));
}

void BringToFront(QWidget* form) {
    // Raised without activation, so the operator's typing stays in the logger.
    if (form && form->isVisible()) form->raise();
}

void ReturnFocusToLogger() {
    // Another process's window can't be activated portably here: the registered handle is
    // kept, and the rotor window never takes the focus by itself, so the logger keeps it.
}

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    // The buttons have no parent yet; the dialog takes them over when the caller adds the returned
    // row to its layout.
    ok = new QPushButton("Ok");
    ok->setDefault(true);
    cancel = new QPushButton("Cancel");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace RotorModule
