// CQ repeat and the dueling-CQ hand-over: the repeat timer's tick, stopping the repeat, the
// CQ-repeat and repeat-time menus and the red dot that doubles as their control.
//
// The timer's Tag says what its tick does: "-1" nothing, a key index below 32 sends that key
// again on this window, the CQ key + 32 hands the CQ from radio 1 to radio 2 and the CQ key + 64
// from radio 2 to radio 1.

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "timer-library/tovo_logger_timer.h"

namespace {

// The longest repeat time the setting can hold (a 16-bit number of ms).
constexpr int kLongestRepeatMs = 32767;
// Outside SO2R the radio taking over the CQ is given this long after the swap.
constexpr int kHandOverSettleMs = 350;

EntryWindow* WindowOf(int radioNr) { return dynamic_cast<EntryWindow*>(radioNr == 2 ? gEntryWindow2 : gEntryWindow1); }

// Clicks on the red dot.
class RedDotClicks : public QObject {
public:
    explicit RedDotClicks(EntryWindow* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            m_window->Reddot_MouseDown(static_cast<QMouseEvent*>(event)->button());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    EntryWindow* m_window;
};

}  // namespace

void EntryWindow::ConnectRepeatControls() {
    if (RepeatTimer)
        connect(RepeatTimer, &TovoLoggerCTimer::Timer, this, &EntryWindow::RepeatTimer_Timer, Qt::UniqueConnection);
    if (Reddot && !Reddot->property("RepeatControl").toBool()) {
        Reddot->setProperty("RepeatControl", true);
        Reddot->installEventFilter(new RedDotClicks(this));
    }
}

void EntryWindow::RepeatTimer_Timer() {
    CommonWithVemb::Guard(kEntryWindowName, "RepeatTimer_Timer", [&] {
        Station* s = stn;
        if (!s || !RepeatTimer) return;
        bool ok = false;
        int tag = RepeatTimer->Tag().toInt(&ok);
        if (!ok) tag = -1;
        if (tag < 32) {
            const auto active = s->ActiveRadio();
            if (!active || gQTCState != QLatin1String("QSO") ||
                (active->RadioNr() != m_radioNr && !RadioCodes::IsSO2VDualRx)) {
                RepeatTimer->SetEnabled(false);
                return;
            }
            if (!gCQRepeat) return;
            const auto contact = s->ActiveContact();
            CW::SetCWControlString(s->MyCall(), contact ? contact->CallSign() : QString(), active->CWSpeed(), 0);
            if (gDuelingCQs && gTwoWindow) return;
            SendInfo(tag, QString());
            return;
        }
        // The dueling hand-over: the radio that has just finished keeps the keyboard while the
        // other one calls. The radio swap is the one the swap keys make, which radios worked by
        // hand take too and which never moves the transmitter while CW is still being keyed;
        // the caller's own send then stops what is keyed and swaps after the stop.
        RepeatTimer->SetEnabled(false);
        const bool fromRadio1 = (tag & 32) != 0;
        if (const auto next = fromRadio1 ? s->rightradio() : s->leftradio()) next->MakeActiveRadio();
        if (EntryWindow* keeper = WindowOf(fromRadio1 ? 1 : 2)) keeper->activateWindow();
        QPointer<EntryWindow> caller(WindowOf(fromRadio1 ? 2 : 1));
        const int key = fromRadio1 ? tag % 32 : tag % 64;
        if (!caller) return;
        if (gSO2R)
            caller->SendInfo(key);
        else
            QTimer::singleShot(kHandOverSettleMs, caller, [caller, key] {
                if (caller) caller->SendInfo(key);
            });
    });
}

void EntryWindow::StopRepeat() {
    if (RepeatTimer) {
        RepeatTimer->SetEnabled(false);
        RepeatTimer->SetTag(QStringLiteral("-1"));
    }
    if (RepeatMode) RepeatMode->hide();
}

void EntryWindow::mnu_ConfigCQRepeat_Click() {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ConfigCQRepeat", [&] {
        QAction* item = MenuItem(QStringLiteral("mnu_ConfigCQRepeat"));
        const bool on = item ? !item->isChecked() : !gCQRepeat;
        gCQRepeat = on;
        for (EntryWindow* w : {WindowOf(1), WindowOf(2)})
            if (QAction* mark = w ? w->MenuItem(QStringLiteral("mnu_ConfigCQRepeat")) : nullptr) mark->setChecked(on);
        TovoLoggerCommon::StatusBarMessageBoth(on ? QStringLiteral("CQ Repeat is on") : QStringLiteral("CQ Repeat is off"));
        if (RepeatMode) RepeatMode->setText(on ? QStringLiteral("R") : QString());
        CommonWithVemb::SaveSetting(QStringLiteral("CQ Repeat"), on);
        if (gCQRepeat && gDuelingCQs) mnu_DuelingCQs_Click(0);
    });
}

void EntryWindow::mnu_ConfigRepeatTime_Click() {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ConfigRepeatTime", [&] {
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        if (active && !active->isRX()) return;
        gSuspendRadioTimeout = true;
        const QString answer =
            InputBox(QStringLiteral("Enter CQ repeat time in seconds or milliseconds"), QStringLiteral("Repeat time"),
                     QString::number(double(gRepeatTime) / 1000.0), this);
        double value = VB::Val(answer);
        if (value == 0) return;
        if (value < 32) value *= 1000;
        const double ms = std::round(value);
        // What the setting cannot hold (or a pause below nothing) keeps the old time.
        if (ms < 1 || ms > kLongestRepeatMs) return;
        gRepeatTime = int(ms);
        CommonWithVemb::SaveSetting(QStringLiteral("Repeat time"), gRepeatTime);
    });
}

void EntryWindow::Reddot_MouseDown(Qt::MouseButton button) {
    EntryMenus::Click(*this, button == Qt::RightButton ? QStringLiteral("mnu_ConfigRepeatTime")
                                                       : QStringLiteral("mnu_ConfigCQRepeat"));
}

namespace CqRepeat {

void Install() {
    auto& items = gEntryMenuTargets.Items;
    items.insert(QStringLiteral("mnu_ConfigCQRepeat"), [](EntryWindow& w, int) { w.mnu_ConfigCQRepeat_Click(); });
    items.insert(QStringLiteral("mnu_ConfigRepeatTime"), [](EntryWindow& w, int) { w.mnu_ConfigRepeatTime_Click(); });
}

}  // namespace CqRepeat
