// Word clicks in an additional receive window: the word under the mouse (with its other
// teleprinter shift as tool tip), a click or double click that puts it into an entry window, the
// right button as Enter, and the keys handed on to the entry window. The decisions are the
// received-text windows' shared ones (RxWordClick) with this window's differences as rules;
// here live only the window's targets and events.

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>

#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/rx_word_click.h"
#include "logdb/globals.h"
#include "logdb/packet_spot.h"
#include "platform/key_codes.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

RxClickEntry* MultiRxClickEntry(int radioNr) {
    // The radio-2 entry window is made and shown when the click needs it.
    return Installed(gRxClickEntries).EntryFor(radioNr, true);
}

int MultiRxClickButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

// What a click of this window needs besides the entry window: the own call, and the spot of a
// stacked call at the target radio's frequency taken off the spot store.
class MultiRxClickHost : public RxClickHost {
public:
    explicit MultiRxClickHost(int radioNr) : m_radioNr(radioNr) {}
    QString MyCall() const override { return gStation ? gStation->MyCall() : QString(); }
    void DeleteSpotOfCall(const QString& call) override {
        const auto radio = gStation ? gStation->RadioFor(m_radioNr) : nullptr;
        if (!radio) return;
        SpotStoreServices& spots = Installed(gSpotManager);
        if (const auto spot = spots.CheckForSpotAtFrequency(radio->Frequency(), call, true, QString()))
            spots.DeleteExactSpot(call, spot->Freq());
    }

private:
    int m_radioNr;
};

// Watches the box's mouse and previews every key of the window, each key once on its way from
// the widget it was sent to up through the parents.
class MultiRxClickWatcher : public QObject {
public:
    explicit MultiRxClickWatcher(DigitalMultiRXWindow& w) : QObject(&w), m_w(w) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return Key(watched, static_cast<QKeyEvent*>(event));
        // A key's way up ends before its release: the next press is a new key, even where it
        // reuses the last one's memory.
        if (event->type() == QEvent::KeyRelease) m_seenKey = nullptr;
        if (!m_w.rtfRX || watched != m_w.rtfRX->viewport()) return false;
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return Mouse(static_cast<QMouseEvent*>(event));
            default:
                return false;
        }
    }

private:
    bool Mouse(QMouseEvent* mouse) {
        const QPoint point = mouse->position().toPoint();
        const int shift = Platform::ShiftMaskFromQt(mouse->modifiers());
        const int button = MultiRxClickButton(mouse->button());
        // The right button and Shift+left are the window's (Enter; the other teleprinter shift):
        // the box neither selects nor extends a selection with them.
        const bool own = button == 2 || (button == 1 && shift == Platform::kShiftMask);
        switch (mouse->type()) {
            case QEvent::MouseMove:
                m_w.rtfRX_MouseMove(shift, point);
                return false;
            case QEvent::MouseButtonPress:
                m_w.rtfRX_MouseDown(button, shift, point);
                return own;
            case QEvent::MouseButtonRelease:
                m_w.rtfRX_Mouseup(button, shift, point);
                return own;
            default:
                if (button == 1) m_w.rtfRX_DblClick();
                return false;
        }
    }

    bool Key(QObject* watched, QKeyEvent* key) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &m_w) return false;
        // A parent sees the key its child left: it was previewed there.
        if (key == m_seenKey && m_seenBy && widget != m_seenBy && widget->isAncestorOf(m_seenBy)) return false;
        m_seenKey = key;
        m_seenBy = widget;
        const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*key);
        if (k.KeyCode == 0) return false;
        int code = k.KeyCode;
        m_w.Form_KeyDown(code, k.Shift);
        // The preview only looks on: the command box still types what the entry window took.
        return false;
    }

    DigitalMultiRXWindow& m_w;
    const QEvent* m_seenKey = nullptr;
    QPointer<QWidget> m_seenBy;
};

}  // namespace

void DigitalMultiRXWindow::InstallWordClicks() {
    if (!m_wordClicks) m_wordClicks = new MultiRxClickWatcher(*this);
    rtfRX->viewport()->setMouseTracking(true);
    rtfRX->viewport()->installEventFilter(m_wordClicks);
    // The right button is the window's: Enter or a click, never an edit menu.
    rtfRX->setContextMenuPolicy(Qt::PreventContextMenu);
    installEventFilter(m_wordClicks);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(m_wordClicks);
}

int DigitalMultiRXWindow::ClickTargetNr(bool doubleClick) const {
    if (!gTwoWindow || !gSO2V || !gStation) return DINumber;
    const bool one = TovoLoggerCommon::IsDigitalWindowLoaded(1);
    const bool two = TovoLoggerCommon::IsDigitalWindowLoaded(2);
    if (doubleClick) {
        const auto active = gStation->ActiveRadio();
        return one != two && active ? active->RadioNr() : DINumber;
    }
    return two ? DINumber : gStation->FocusWindowNr();
}

void DigitalMultiRXWindow::rtfRX_MouseMove(int shift, const QPoint& point) {
    (void)shift;
    CommonWithVemb::Guard(this, "rtfRXMouseMove", [&] {
        if (!rtfRX) return;
        rtfRX->viewport()->setCursor(Qt::ArrowCursor);
        const bool rqtc = gQTCState == QLatin1String("RQTC");
        HoverWord = RxWordClick::CleanHoverWord(RxWordClick::RichWordOver(rtfRX, point, rqtc));
        if (!RxWordClick::IsCallWord(HoverWord) && Processor && Processor->FindCallsInGarbage()) {
            const QString garbled = HoverWord;
            HoverWord = RxWordClick::CallInGarbage(
                garbled, [&](const QString& pair) { return Processor->MasterMatchinGarbage(garbled, pair); });
        }
        if (HoverWord.isEmpty()) return;
        rtfRX->setToolTip(HoverWord + QStringLiteral(" / ") + RxWordClick::LettersFigsSwap(HoverWord));
    });
}

void DigitalMultiRXWindow::rtfRX_MouseDown(int button, int shift, const QPoint& point) {
    (void)point;
    CommonWithVemb::Guard(this, "rtfRXMouseDown", [&] {
        if (button != 2 || !IsRightClickEnter) return;
        // Enter always goes to the window's own radio, whatever the station mode.
        if (RxClickEntry* e = MultiRxClickEntry(DINumber)) e->HandleKey(Platform::VK::Return, shift, true);
    });
}

void DigitalMultiRXWindow::rtfRX_Mouseup(int button, int shift, const QPoint& point) {
    (void)point;
    CommonWithVemb::Guard(this, "rtfRXMouseUp", [&] {
        if (button == 2 && IsRightClickEnter) return;
        const int nr = ClickTargetNr(false);
        if (RxClickEntry* e = MultiRxClickEntry(nr)) {
            RxClick click;
            click.word = HoverWord;
            click.shift = shift;
            click.lettersFigs = WindowType == QLatin1String("MMTTY");
            click.stackEnabled = CommonWithVemb::GetSetting(QStringLiteral("EnableDigCallstack"), QStringLiteral("False")) ==
                                 QLatin1String("True");
            click.lastInFirstOut = CommonWithVemb::GetSetting(QStringLiteral("DCSLastInFirstOut"), 3).toInt() == 1;
            click.sendSpace = IsSendSpaceOnCallClick;
            MultiRxClickHost host(nr);
            RxWordClick::MouseUp(RxClickRules::AdditionalRxWindow(nr), click, *e, host);
        }
        CommonWithVemb::RefocusEntryWindow();
    });
}

void DigitalMultiRXWindow::rtfRX_DblClick() {
    CommonWithVemb::Guard(this, "rtfRXDoubleClick", [&] {
        const int nr = ClickTargetNr(true);
        RxClickEntry* e = MultiRxClickEntry(nr);
        if (!e) return;
        RxClick click;
        click.word = HoverWord;
        click.sendSpace = IsSendSpaceOnCallClick;
        MultiRxClickHost host(nr);
        RxWordClick::DoubleClick(RxClickRules::AdditionalRxWindow(nr), click, *e, host);
    });
}

void DigitalMultiRXWindow::Form_KeyDown(int& keyCode, int shift) {
    // Esc in the modem's test mode ends the test in the command box.
    if (keyCode == Platform::VK::Escape && gDxpTestMode) return;
    CommonWithVemb::Guard(this, "Form_KeyDown", [&] {
        if (RxClickEntry* e = MultiRxClickEntry(DINumber)) keyCode = e->HandleKey(keyCode, shift, false);
    });
}
