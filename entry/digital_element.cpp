// A word clicked in a digital window's received text, placed in the entry window's exchange.

#include <QGroupBox>
#include <QLineEdit>

#include "core/error_handler.h"
#include "entry/entry_window.h"
#include "entry/globals.h"

bool EntryWindow::IsDigitalElementBox(const QWidget* box) const {
    if (!box) return false;
    for (const QLineEdit* b : {CommentText, Exchange1Text, GridSquareText, MiscText, NameText, PowerText, RcvNrText,
                               RCVText, SectionText, SntNrText, SNTText, CQZoneText})
        if (b && b == box) return true;
    return false;
}

void EntryWindow::stn_NextDigitalElementReceived(const QString& text) {
    CommonWithVemb::Guard(kEntryWindowName, "stn_NextDigitalElementReceived", [&] {
        // The next field's text equal to the call means the walk came round to the call box.
        auto nextHoldsCall = [&](QWidget* from) {
            auto* next = qobject_cast<QLineEdit*>(NextTab(from, true));
            return next && next->text() == CallSign->text();
        };
        auto* last = qobject_cast<QLineEdit*>(LastControl);
        if (last && IsDigitalElementBox(last) && !last->text().isEmpty()) {
            last->setText(text);
            if (!nextHoldsCall(last)) {
                NextTab(last, false);
                TabPressed();
            }
            return;
        }
        // The first empty field from the call box on; none when the walk comes back to it.
        QLineEdit* empty = nullptr;
        QWidget* at = CallSign;
        for (int step = 0; step < 64 && at; ++step) {
            auto* box = qobject_cast<QLineEdit*>(at);
            if (box && box->text().trimmed().isEmpty()) {
                empty = box;
                break;
            }
            at = NextTab(at, false);
            if (at == CallSign) return;
        }
        if (!empty) return;
        SpacePressed();
        empty->setText(text);
        if (!nextHoldsCall(empty)) NextTab(empty, false);
    });
}
