#pragma once
// A message box that does not wait for its answer, for code that runs from timers and must
// not stop the program while the operator reads (recorded and answered from the script under
// test, as MsgBox is).

#include <QString>
#include <functional>

class QWidget;

// Shows the box and returns at once: the answer comes to answered from the event loop, and
// timers and serial traffic go on meanwhile. The box blocks input to the program's windows as
// a modal one does.
void MsgBoxAsync(const QString& text, int style, const QString& title, std::function<void(int)> answered,
                 QWidget* parent = nullptr);
// Closes the open boxes with that title as their Cancel would.
void CloseMsgBoxes(const QString& title);
