// Two radios, two entry windows: the focus window (where the operator types and listens,
// green dot) and the active radio (the one that transmits, red dot) move independently.

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/widget_colors.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "entry/so2r_modes.h"
#include "messages/digital_sending.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/sound_module.h"

namespace {

EntryWindow* TwoRadioFocusWindow(EntryWindowServices* w) { return dynamic_cast<EntryWindow*>(w); }

// Focus moves are best effort: a window that cannot take the focus does not get it.
template <typename F>
void Quietly(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void GiveFocus(EntryWindow* w) {
    // A window out of sight takes no keys.
    if (!w || !w->isVisible()) return;
    w->activateWindow();
    (w->LastControl ? w->LastControl : w->CallSign)->setFocus();
}

const QColor kDarkRed(192, 0, 0);
const QColor kRed(255, 0, 0);

void SetDotColor(QLabel* dot, bool receiving) { SetLabelColor(dot, receiving ? kDarkRed : kRed); }

// A window of the program that closes while it has the keyboard leaves no window of the
// program active where no window manager picks the next one (the offscreen window system
// does not): keys typed then would reach no window, or whichever a driver guesses. The
// keyboard goes back to the entry window the operator works in, as it does after a box.
class KeyboardReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType() || gIsShuttingDown) return false;
        if (!static_cast<QWidget*>(watched)->isWindow()) return false;
        if (QApplication::activeWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        // The operator working in another program keeps the keyboard there.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
        CommonWithVemb::RefocusEntryWindow();
        return false;
    }
};

}  // namespace

namespace TovoLoggerCommon {

void ReturnKeyboardToEntryWindow() {
    static QPointer<KeyboardReturn> installed;
    if (installed || !qApp) return;
    installed = new KeyboardReturn(qApp);
    qApp->installEventFilter(installed);
}

void FocusOtherEntryWindow() {
    Quietly([] {
        Station* stn = gStation;
        if (!stn) return;
        if (stn->FocusWindowNr() == 1) {
            GiveFocus(SecondEntryWindow());
        } else {
            GiveFocus(TwoRadioFocusWindow(gEntryWindow1));
        }
    });
}

int OtherRadioNr(int radioNr) { return radioNr == 1 ? 2 : 1; }

}  // namespace TovoLoggerCommon

void EntryWindow::TakeStationFocus() {
    if (!stn) return;
    if (stn->FocusWindowNr() != m_radioNr) setProperty("KeyboardTaken", property("KeyboardTaken").toInt() + 1);
    stn->SetFocusWindowNr(m_radioNr);
}

void EntryWindow::ShowWithoutTakingKeyboard() {
    QWidget* keeper = QApplication::activeModalWidget();
    if (!keeper) keeper = QApplication::activeWindow();
    if (!keeper || keeper == this) keeper = TwoRadioFocusWindow(gEntryWindow1);
    m_keyboardKeeper = keeper != this ? keeper : nullptr;
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // A window system that activates every window it shows (the offscreen one does, and some
    // window managers) has that queued: it is carried out here, while a box of this window
    // taking the focus hands the keyboard straight back, so that no key typed meanwhile lands
    // in this window and the station's focus stays where it is.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (QApplication::activeWindow() != this) break;
        HandKeyboardBack();
    }
    m_keyboardKeeper = nullptr;
}

bool EntryWindow::HandKeyboardBack() {
    if (!m_keyboardKeeper) return false;
    if (m_keyboardKeeper->isVisible()) m_keyboardKeeper->activateWindow();
    return true;
}

void EntryWindow::ConnectFocusEvents() {
    Station* station = gStation;
    if (!station) return;
    connect(station, &Station::WindowFocusSwapped, this, &EntryWindow::stn_WindowFocusSwapped, Qt::UniqueConnection);
    connect(station, &Station::ActiveRadioChanged, this, &EntryWindow::stn_ActiveRadioChanged, Qt::UniqueConnection);
}

void EntryWindow::SwapFocus() {
    if (gSO1V) return;
    if (!stn) stn = gStation;
    if (!stn) return;
    const bool fromFirst = m_radioNr != 2;
    Quietly([&] { stn->SetFocusWindowNr(fromFirst ? 2 : 1); });
    Quietly([&] { GiveFocus(fromFirst ? TovoLoggerCommon::SecondEntryWindow() : TwoRadioFocusWindow(gEntryWindow1)); });
    // With the sub receiver's audio following the focus, the operator hears the receiver of
    // the window that has it.
    Quietly([&] {
        const auto active = stn->ActiveRadio();
        if (!gIsSO2VSubRx || !active) return;
        const bool radio1Active = active->RadioNr() == 1;
        if (fromFirst)
            radio1Active ? active->RxRightOn() : active->RxLeftOff();
        else
            radio1Active ? active->RxRightOff() : active->RxLeftOn();
    });
    Quietly([&] {
        const int nr = fromFirst ? 2 : 1;
        if (const auto radio = stn->RadioFor(nr)) stn->CheckForSpotAtFrequency(radio->Frequency(), nr);
    });
}

void EntryWindow::stn_WindowFocusSwapped(int radioNr) {
    CommonWithVemb::Guard(kEntryWindowName, "stn_WindowFocusSwapped", [&] {
        if (SoundModule* sound = SoundModules::Current()) sound->SetSO2RAudioRouting(m_radioNr);
        if (radioNr != m_radioNr || !stn) return;
        // The rotor program turns the antenna of the window that has the focus.
        if (gTovoInterface) gTovoInterface->RegisterEntryWindow(m_radioNr);
        const auto r = WindowRadio();
        if (!r || !gSpotManager) return;
        const QString call = CallSign->text().isEmpty() ? CallFrameCall() : CallSign->text();
        const auto spot = gSpotManager->CheckForSpotAtFrequency(r->Frequency(), call, false, QString());
        if (spot) {
            if (spot->IsCQ())
                SetCallFrameCall(spot->CallSign());
            else
                SetCallFrameColor({spot->CallSign(), spot->IsDupe(), spot->CachedMultCount().value_or(0),
                                   spot->IsWorkable()});
        } else if (!CallSign->text().isEmpty() && gSchedulerWindows) {
            gSchedulerWindows->ShowNeededMultsForContest();
        }
    });
}

void EntryWindow::stn_ActiveRadioChanged(const std::shared_ptr<RadioInterface>& radio) {
    CommonWithVemb::Guard(kEntryWindowName, "ActiveRadioChanged", [&] {
        if (!stn) stn = gStation;
        if (!stn) return;
        ActiveRadio = stn->ActiveRadio();
        SecondRadio = stn->SecondRadio();
        CommonWithVemb::RefocusEntryWindow();
        if (CallSign->text().isEmpty() && CallSign->isVisible() && isEnabled() && stn->FocusWindowNr() == m_radioNr)
            CallSign->setFocus();
        // The keying program keys the active radio at its speed.
        CWInt* cw = KeyingObject();
        if (cw && radio && cw->RadioNr() != radio->RadioNr()) {
            const int speed = radio->CWSpeed();
            CW::SetCWControlString(stn->MyCall(), CallSign->text(), speed, gReservedQSONr[m_radioNr == 2 ? 2 : 1]);
            cw->SetRadioNr(radio->RadioNr());
            if (radio->IsWinKey()) {
                cw->WinKeyObj()->SetPinAndBufWPM(speed);
                cw->WinKeyObj()->SetWPM(speed);
            }
        }
        LoadButtons(false, false, false);
        SetDotColors(false);
    });
}

void EntryWindow::SetDotColors(bool greenDot) {
    if (!stn) stn = gStation;
    if (!stn) return;
    const auto active = stn->ActiveRadio();
    const auto own = WindowRadio();
    const int focus = stn->FocusWindowNr();
    EntryWindow* second = gTwoWindow ? TwoRadioFocusWindow(gEntryWindow2) : nullptr;
    if (CW::IsSending()) {
        SetDotColor(Reddot, false);
    } else if (focus == 2 && second) {
        SetDotColor(second->Reddot, active ? active->isRX() : true);
    } else {
        SetDotColor(Reddot, own ? own->isRX() : true);
    }
    Reddot->setVisible(own && own == active);
    if (!greenDot) return;
    Greendot->show();
    SetLabelColor(RunLabel, Qt::white);
    // The green dot leaves the window without the focus even when that is this one: a window
    // repainting its dots while the keys go to the other one must not light a second dot.
    EntryWindow* other = focus == 1 ? second : (gTwoWindow ? TwoRadioFocusWindow(gEntryWindow1) : nullptr);
    if (other) {
        other->Greendot->hide();
        SetLabelColor(other->RunLabel, Qt::black);
    }
    if (gDigitalLogger && active) {
        const bool one = TovoLoggerCommon::IsDigitalWindowLoaded(1);
        const bool two = TovoLoggerCommon::IsDigitalWindowLoaded(2);
        if ((focus == 1 && one && gTwoWindow) || (focus == 2 && (one || two)))
            gDigitalLogger->SetTransmittingDI(active->RadioNr());
    }
}
