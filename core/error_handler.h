#pragma once
// One way to report unexpected errors everywhere: the failing procedure hands its window,
// its own fixed name and optionally a piece of data to CommonWithVemb::ErrorHandler, which
// appends one dated line to "ErrorLog.txt" in the data folder and gives the keyboard focus
// back to the entry window. The user sees no message; the log is for support.
//
// Event handlers and procedures with an error path do not write try/catch themselves:
//
//     CommonWithVemb::Guard(this, "cmdOK_Click", [&] { ... });
//     int n = CommonWithVemb::GuardValue(this, "CountRows", 0, [&] { return ...; });
//
// Data given to Guard is read when the error is reported, so a variable that the body
// fills in (the line being parsed) shows its latest value.

#include <QAnyStringView>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/errors.h"

namespace CommonWithVemb {

// The window (or other object) whose procedure failed. Its Name is the class name given in
// the design ("EntryWindow", "Log"); an object may also be named by text.
class ErrorSource {
public:
    ErrorSource(const QObject* object) : m_object(object), m_hasObject(true) {}  // NOLINT
    ErrorSource(std::nullptr_t) : m_hasObject(true) {}                            // NOLINT
    ErrorSource(const QString& name) : m_name(name) {}                            // NOLINT
    ErrorSource(const char* name) : m_name(QString::fromUtf8(name)) {}            // NOLINT

    // Throws ObjectNotSetError when there is no object to name.
    QString Name() const;

private:
    const QObject* m_object = nullptr;
    bool m_hasObject = false;
    QString m_name;
};

// Whether errors are caught and logged (the built program) or left to surface at the
// failing statement for a developer: the environment variable TOVO_DEVELOPMENT set to
// anything but "" or "0" when the program starts turns catching off. Decided once.
bool IsCompiled();
// Forgets the decision, so the next IsCompiled() looks again (tests).
void ResetIsCompiled();

// Reports the error being handled: call it from a catch block (Guard does). Called with no
// error pending it logs number 0 with "Error Num = 0, Check for already handled prior to
// ErrorHandler.".
void ErrorHandler(const ErrorSource& window, const QString& procedureName, const QString& associatedData = {});

// Reports a given error (for code that caught it earlier and reports later).
void ErrorHandler(const ErrorSource& window, const QString& procedureName, const QString& associatedData,
                  std::exception_ptr error);

// Appends a line to "ErrorLog.txt" in the current folder: raw, the text as it stands;
// otherwise VersionString + " " + UTC now in the general date format + " - " + text.
// Every line ends with CR LF. Never fails: a line that cannot be written is lost.
void WriteErrorLog(const QString& text, bool raw = false);

// The entry window installs what gives it the keyboard focus back after a report.
void SetRefocusEntryWindow(std::function<void()> refocus);
// Gives the keyboard focus back to the entry window (nothing before one is installed).
void RefocusEntryWindow();

// As Guard, but catching also in a development run (handlers that must never let an error
// escape, such as socket handlers).
template <class F>
bool GuardAlways(const ErrorSource& window, QAnyStringView procedureName, F&& body,
                 const QString& associatedData = QString()) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        ErrorHandler(window, procedureName.toString(), associatedData);
        return false;
    }
}

// Runs body; an exception leaving it is reported under procedureName and Guard returns
// false. In a development run (IsCompiled false) nothing is caught.
template <class F>
bool Guard(const ErrorSource& window, QAnyStringView procedureName, F&& body,
           const QString& associatedData = QString()) {
    if (!IsCompiled()) {
        std::forward<F>(body)();
        return true;
    }
    return GuardAlways(window, procedureName, std::forward<F>(body), associatedData);
}

// As Guard, for a body that returns a value: fallback when it failed.
template <class R, class F>
R GuardValue(const ErrorSource& window, QAnyStringView procedureName, R fallback, F&& body,
             const QString& associatedData = QString()) {
    if (!IsCompiled()) return std::forward<F>(body)();
    try {
        return std::forward<F>(body)();
    } catch (...) {
        ErrorHandler(window, procedureName.toString(), associatedData);
        return fallback;
    }
}

}  // namespace CommonWithVemb
