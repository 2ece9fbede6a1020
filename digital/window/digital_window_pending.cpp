// Window operations whose behaviour is still to come: each records its call so that the routes
// leading to it can be followed, and does nothing else.

#include <QString>
#include <QStringList>

#include "digital/window/digital_window.h"

void DigitalWindow::TurnMTYNetOn() { PendingCalls << QStringLiteral("TurnMTYNetOn"); }
void DigitalWindow::TurnMTYNetOff() { PendingCalls << QStringLiteral("TurnMTYNetOff"); }
void DigitalWindow::Alignbtn_Click() { PendingCalls << QStringLiteral("Alignbtn_Click"); }
void DigitalWindow::ClearRx_Click() { PendingCalls << QStringLiteral("ClearRx_Click"); }
