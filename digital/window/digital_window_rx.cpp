// The received-text side of the digital window.

#include <QString>

#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"

void DigitalWindow::RxComData(QString& text, int index) {
    const int local = index - m_twin.mainBase;
    if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
    RxBox* box = rtfRX[size_t(local)];
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(text);
}

void DigitalWindow::PSKTextHandler(const QString& text, int index) {
    QString piece = text;
    RxComData(piece, index);
}
