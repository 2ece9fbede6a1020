#pragma once
// Dialog, message-box and waiting helpers: the common file dialog as the program uses it,
// the system-modal box, and the cooperative waits that keep the windows alive.

#include <QString>
#include <cstdint>

#include "platform/file_dialog.h"

namespace TovoLoggerCommon {

// Shows the open (or save) dialog and returns the chosen path; "" when cancelled, and then
// the current folder is the data folder again. Marks the time as not a radio time-out.
QString FileDialog(const Platform::FileDialogRequest& request);
QString FileDialog(const QString& filter, const QString& fileName, bool save, const QString& title = {});
QString AnyFileDialog(const QString& fileName, bool save, const QString& title = {});

// The mouse pointer shows the hourglass while the object lives (nothing without a GUI).
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    bool m_on;
};

// Waits ms milliseconds while the windows go on working.
void KillTime(std::int64_t ms);

// Called inside long loops while CW may be sent: Esc stops the sending, and the keying
// program gets room about every 10 ms. Sending that starts is noticed within 50 ms. Always 0.
int CheckEscapeWhileSending();

// True when the operator pressed Esc (answered Yes to prompt when one is given). An Enter
// waiting is consumed when enterMode is off.
bool IsEscapePressed(const QString& prompt, bool enterMode = false);

}  // namespace TovoLoggerCommon

namespace SharedCode {

int SystemModalMsgBox(const QString& text, int flags, const QString& caption);
void NotImplemented();

}  // namespace SharedCode
