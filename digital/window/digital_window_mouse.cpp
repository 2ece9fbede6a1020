// The mouse and the keys on a digital window's received text: the word under the mouse and its
// labels, hover mode, the pause that holds a call still, clicks and double clicks into the
// entry window, the right button as menu or Enter, the window's key preview, the operator's
// scroll that pauses a box, and the QTC line boxes without an edit menu.

#include "digital/window/digital_window_mouse.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "contest/contest.h"
#include "core/call_checks.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/widget_colors.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/rx_word_click.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "digital/window/grab_list.h"
#include "digital/window/rx_box.h"
#include "logdb/globals.h"
#include "logdb/packet_spot.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "platform/ini_file.h"
#include "platform/comm_port.h"
#include "platform/key_codes.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "station/station.h"

namespace {

// Empty text is turned away before the call check is asked. The check gets a copy, so whatever it
// does to its argument, the caller's word stays as it was read.
bool MouseIsValidCall(const QString& text) {
    QString copy = text;
    return !copy.isEmpty() && TovoLoggerCommon::IsValidCall(copy);
}

// A setting counts as on only when its text is exactly "True"; "true" or "1" reads as off.
bool MouseSettingOn(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QStringLiteral("False")) == QLatin1String("True");
}

// The two tests are not opposites: any other value of gQTCState makes both false, so code under
// either one is skipped.
bool MouseIsRQTC() { return gQTCState == QLatin1String("RQTC"); }
bool MouseIsQSO() { return gQTCState == QLatin1String("QSO"); }

// The result can be null, with create set or not, because there may be no gRxClickEntries at all;
// callers test it before use. Passing create as false is for paths that must work with an entry
// window as it stands.
RxClickEntry* MouseEntry(int radioNr, bool create) {
    return gRxClickEntries ? gRxClickEntries->EntryFor(radioNr, create) : nullptr;
}

// The codes are separate bits, 1, 2 and 4. A side button gives 0, which matches neither the left
// nor the right button tests of the handlers.
int MouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

// The right button and a Shift-click are the window's own (menu or Enter; the other teleprinter
// shift's reading); the box keeps the left button for selecting text, but not the selection a
// Shift-click would extend.
bool MouseIsWindowsOwn(Qt::MouseButton button, int shift) {
    // The modifier mask must equal Shift alone, so Ctrl+Shift with the left button still goes to
    // the box. The answer becomes the event filter's result, where true keeps the event from the
    // viewport.
    return button == Qt::RightButton || (button == Qt::LeftButton && shift == Platform::kShiftMask);
}

// The own call is the word's "fragment" when the word holds a leading part of it (4 or more
// characters) and none of the leading parts it holds is a known call of the partial-call file.
bool MouseIsOwnCallFragment(const QString& word, const QString& myCall) {
    // For an own call ABCDEF the parts tried are ABCD, ABCDE and ABCDEF. The word XABCDE holds the
    // first two, so the answer is true, unless the file knows one of those two, which ends the
    // search with false. A call under 4 characters has no part to try.
    if (myCall.size() < 4) return false;
    bool holds = false;
    for (int len = 4; len <= myCall.size(); ++len) {
        const QString part = myCall.left(len);
        if (!word.contains(part)) continue;
        if (DigitalMMTYIo::FindInMasterDTA(part)) return false;
        holds = true;
    }
    return holds;
}

// Without a station the own call is empty. Callers have to test for that before comparing, since
// an empty hover word would equal it.
QString MouseMyCall() {
    if (gStationView && gStationView->Exists()) return gStationView->MyCall();
    return {};
}

}  // namespace

// ================================================================ the stand-ins

bool WindowMouseJoins::ChannelPaused(int index) { return m_w.ChannelPaused(index); }

void WindowMouseJoins::ChannelpauseRtn(int index, const QString& control) { m_w.ChannelpauseRtn(index, control); }

// A left press or the operator's own scroll sets this flag. While it is set, moving the mouse off
// a call does not end the pause in rtfRX_MouseMove.
bool WindowMouseJoins::BtnClicked() { return m_w.BtnClicked; }
void WindowMouseJoins::SetBtnClicked(bool clicked) { m_w.BtnClicked = clicked; }

// While this mark is set, hover mode writes no call, so moving on after a click does not replace
// what the click put into the entry window.
bool WindowMouseJoins::IsCallClicked() { return m_w.IsCallClicked; }
void WindowMouseJoins::SetCallClicked(bool clicked) { m_w.IsCallClicked = clicked; }

// No processor counts as the option being off, so the hover code then keeps the word as it was
// read.
bool WindowMouseJoins::FindCallsInGarbage() { return m_w.RxProcessor && m_w.RxProcessor->Options.findCallsInGarbage; }

// The last argument tells the processor that the word comes from the mouse and not from received
// text. Without a processor the text comes back unchanged.
QString WindowMouseJoins::MasterMatchinGarbage(const QString& text, const QString& key, int index) {
    return m_w.RxProcessor ? m_w.RxProcessor->MasterMatchinGarbage(text, key, index, true) : text;
}

void WindowMouseJoins::RemoveCallfromList(const QString& call) { m_w.RemoveCallfromList(call); }

// The next row is worked out from the current one, so this moves the selection on from where it
// stands and does not go back to the top.
void WindowMouseJoins::ResetGrabSelection() {
    if (m_w.Calltext) m_w.Calltext->setCurrentRow(DigitalGrabList::NextGrabIndex(m_w.Calltext, m_w.Calltext->currentRow()));
}

// Black stands in when there is no logger. The call needs a variable for countryKnown, but the
// hover label has no use for it.
QColor WindowMouseJoins::CallStatusColor(const QString& call, int radioNr) {
    bool countryKnown = false;
    return gDigitalLogger ? gDigitalLogger->CallStatusColor(call, radioNr, countryKnown) : QColor(Qt::black);
}

// Without a logger no call counts as a dupe, so hover mode then accepts calls that were worked
// before.
bool WindowMouseJoins::IsDupeOnRadio(const QString& call, int radioNr) {
    return gDigitalLogger && gDigitalLogger->IsDupeOnRadio(call, radioNr);
}

void WindowMouseJoins::SelectRXLineAsQTC(const QString& line) { m_w.AddRXQTC(line); }

// Box numbers run on across the windows, while rtfRX starts at 0 in each: with a mainBase of 5,
// box 7 is rtfRX[2]. A box of another window falls outside the range and gets no menu. popup()
// returns at once, so nothing here waits for the operator's choice.
void WindowMouseJoins::ShowRxBoxMenu(int index) {
    const int local = index - m_w.Twin().mainBase;
    if (!m_w.mnudigitalif || local < 0 || local >= int(m_w.rtfRX.size()) || !m_w.rtfRX[size_t(local)]) return;
    m_w.mnudigitalif->popup(QCursor::pos());
}

// ================================================================ the click host

void DigitalClickHost::SetCallClicked() { m_w.MouseJoins().SetCallClicked(true); }
// This is empty unless the latest mouse move wrote a call into the entry window, because each move
// clears it before reading the new word.
QString DigitalClickHost::HoverCall() const { return m_w.HoverCall; }
bool DigitalClickHost::IsHoverMode() const { return m_w.IsHoverMode(); }
void DigitalClickHost::RemoveFromGrabList(const QString& call) { m_w.MouseJoins().RemoveCallfromList(call); }
void DigitalClickHost::ResetGrabSelection() { m_w.MouseJoins().ResetGrabSelection(); }
QString DigitalClickHost::MyCall() const { return MouseMyCall(); }

// The spot is looked up at the radio's frequency but deleted by the frequency it carries itself,
// so the two need not be equal. Without a radio, a spot manager or a spot of this call at the
// frequency nothing is deleted.
void DigitalClickHost::DeleteSpotOfCall(const QString& call) {
    const auto radio = m_w.DIRadio();
    if (!radio || !gSpotManager || !m_w.IsSpotAtFrequency(call)) return;
    if (const auto spot = gSpotManager->CheckForSpotAtFrequency(radio->Frequency(), call, true, QString()))
        gSpotManager->DeleteExactSpot(call, spot->Freq());
}

// ================================================================ the watcher

DigitalMouseKeys::DigitalMouseKeys(DigitalWindow& w) : QObject(&w), host(w), m_w(w) {}

// Returning true here stops an event before the watched widget sees it. Keys are decided by
// KeyEvent, mouse events on an RX box by MouseEvent, and everything else passes through untouched.
bool DigitalMouseKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return KeyEvent(watched, event);
        case QEvent::KeyRelease:
            // The next key may come in the memory of this one: it must not pass for the same key.
            m_lastKey = nullptr;
            return false;
        case QEvent::MouseMove:
            // The letters/figures strip and its labels let the box last under the mouse go.
            if (watched == m_w.Figstxt || watched == m_w.lblfigs || watched == m_w.letfigs) {
                m_w.Figstxt_MouseMove();
                return false;
            }
            // A move that is not over the strip is handled like the button events below.
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Leave: {
            // A text edit gets its mouse events on its viewport, so the box is the parent of the
            // watched widget. The comparison with box->viewport() leaves out the text edit's other
            // children, such as those around its scroll bars.
            auto* viewport = qobject_cast<QWidget*>(watched);
            auto* box = viewport ? qobject_cast<QTextEdit*>(viewport->parentWidget()) : nullptr;
            if (box && box->viewport() == viewport) return MouseEvent(box, event);
            return false;
        }
        default:
            return false;
    }
}

// Text edits that are not an RxBox keep their normal mouse behaviour. Moves are passed on to the
// box as well, because it needs them to drag a selection.
bool DigitalMouseKeys::MouseEvent(QTextEdit* box, QEvent* event) {
    auto* rx = qobject_cast<RxBox*>(box);
    if (!rx) return false;
    const int index = rx->Index();
    // The point -1,-1 fails the inside test of rtfRX_MouseMove, which is how leaving the box ends
    // its pause when the call pause is switched on.
    if (event->type() == QEvent::Leave) {
        // Leaving the box is a move to a point outside it.
        m_w.rtfRX_MouseMove(index, 0, QPoint(-1, -1));
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    const int shift = Platform::ShiftMaskFromQt(mouse->modifiers());
    switch (event->type()) {
        case QEvent::MouseMove:
            m_w.rtfRX_MouseMove(index, shift, point);
            return false;
        case QEvent::MouseButtonPress:
            m_w.rtfRX_MouseDown(index, MouseButton(mouse->button()), shift, point);
            return MouseIsWindowsOwn(mouse->button(), shift);
        case QEvent::MouseButtonRelease:
            m_w.rtfRX_Mouseup(index, MouseButton(mouse->button()), shift, point);
            return MouseIsWindowsOwn(mouse->button(), shift);
        // Qt sends press, release, double click and release. By now rtfRX_Mouseup has handled the
        // first click, and it runs once more after this; there is no second press event.
        case QEvent::MouseButtonDblClick:
            if (mouse->button() == Qt::LeftButton) m_w.rtfRX_DblClick(index);
            return false;
        default:
            return false;
    }
}

// Keys of dialogs and other top-level windows are left alone, even when their widgets are children
// of this window.
bool DigitalMouseKeys::KeyEvent(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_w) return false;
    // On its way up through the parents the key was previewed already.
    auto* lastWidget = qobject_cast<QWidget*>(m_lastKeyWidget);
    // An ignored key press travels to the parent as the same event object, and each widget on the
    // way has this filter. The same address at an ancestor therefore means the same key, and a
    // second preview would act on it twice.
    if (event == m_lastKey && lastWidget && widget != lastWidget && widget->isAncestorOf(lastWidget)) return false;
    m_lastKey = event;
    m_lastKeyWidget = watched;
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*static_cast<QKeyEvent*>(event));
    // A key without a code has nothing to preview and goes straight to the widget.
    if (k.KeyCode == 0) return false;
    // Form_KeyDown takes the code by reference and sets it to 0 when it has used the key up. That
    // 0 is turned into true at the end, so the widget does not get the key.
    int code = k.KeyCode;
    m_w.Form_KeyDown(code, k.Shift);
    // Window 2: a key typed while an RX box has the focus gives the focus to the window itself.
    if (m_w.WindowNr() == 2 && code != 0) {
        QWidget* box = widget->parentWidget();
        if (qobject_cast<RxBox*>(widget) || (box && qobject_cast<RxBox*>(box))) m_w.setFocus();
    }
    return code == 0;
}

// ================================================================ installation

void DigitalWindow::InstallMouseAndKeys() {
    m_mouseKeys = new DigitalMouseKeys(*this);
    static_cast<QObject*>(m_mouseKeys)->setObjectName(QStringLiteral("MouseAndKeys"));
    // The joins object belongs to no QObject parent, so it is deleted with the watcher. destroyed
    // comes from QObject's destructor, when the watcher's own members are gone already; hence the
    // pointer is captured by value.
    m_mouseKeys->joins = new WindowMouseJoins(*this);
    connect(m_mouseKeys, &QObject::destroyed, [joins = m_mouseKeys->joins] { delete joins; });
    for (RxBox* box : rtfRX) {
        if (!box) continue;
        // Without tracking, Qt reports moves only while a button is held, and hovering would go
        // unnoticed.
        box->viewport()->setMouseTracking(true);
        // The right button is the window's: its own menu or Enter.
        box->setContextMenuPolicy(Qt::PreventContextMenu);
        box->viewport()->installEventFilter(m_mouseKeys);
    }
    for (QWidget* strip : {static_cast<QWidget*>(Figstxt), static_cast<QWidget*>(lblfigs), static_cast<QWidget*>(letfigs)})
        if (strip) strip->setMouseTracking(true);
    // The window watches itself too, since it can hold the key focus without any child having it.
    installEventFilter(m_mouseKeys);
    // The search goes through all levels and meets the viewports again. Qt keeps a filter object
    // only once per widget, so they still report each event once. Widgets created after this call
    // are not watched.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(m_mouseKeys);
    HookRxBoxes();
}

// InstallMouseAndKeys must have run before this is used, because the watcher and its joins are
// taken without a test.
DigitalMouseJoins& DigitalWindow::MouseJoins() { return *m_mouseKeys->joins; }

// Unhooking first keeps one connection per box when this runs again; otherwise one scroll would
// call the handler several times. The watcher must exist, as it is the receiver.
void DigitalWindow::HookRxBoxes() {
    UnhookRxBoxes();
    for (RxBox* box : rtfRX) {
        if (!box) continue;
        const int index = box->Index();
        // This signal comes from the operator's use of the scroll bar, not from setValue(), so a
        // position set by the program does not pause the box.
        connect(box->verticalScrollBar(), &QAbstractSlider::actionTriggered, m_mouseKeys,
                [this, index](int action) { RxBoxWindowProc(index, action); });
    }
}

// The null slot drops every connection of this signal to the watcher, which is needed because a
// lambda cannot be named in disconnect().
void DigitalWindow::UnhookRxBoxes() {
    for (RxBox* box : rtfRX)
        if (box) disconnect(box->verticalScrollBar(), &QAbstractSlider::actionTriggered, m_mouseKeys, nullptr);
}

void DigitalWindow::QTCLineWindowProcs(bool hooked) {
    for (auto* column : {&QTCLinesA, &QTCLinesB, &QTCLinesC})
        for (QLineEdit* box : *column)
            if (box) box->setContextMenuPolicy(hooked ? Qt::PreventContextMenu : Qt::DefaultContextMenu);
}

// ================================================================ words and labels

QString DigitalWindow::RichWordOver(const QTextEdit* rch, const QPoint& point) {
    return RxWordClick::RichWordOver(rch, point, MouseIsRQTC());
}

QString DigitalWindow::LettersFigsSwap(const QString& text) { return RxWordClick::LettersFigsSwap(text); }

QString DigitalWindow::ReadPrivateIni(const QString& file, const QString& section, const QString& key,
                                      const QString& fallback) {
    // The fallback is returned untouched when the file or the key is missing. Blanks are cut only
    // from the end of a value that was read: "AB  " becomes "AB", while leading blanks stay.
    const Platform::IniFile ini(file);
    if (!QFile::exists(file) || !ini.HasKey(section, key)) return fallback;
    QString value = ini.Read(section, key, fallback);
    while (value.endsWith(QLatin1Char(' '))) value.chop(1);
    return value;
}

void DigitalWindow::Figstxt_MouseMove() {
    // MouseIndex is negative until a box has been under the mouse. Outside the QSO state the pause
    // is kept, so crossing the strip does not release a box in use for QTCs.
    if (MouseIndex >= 0 && MouseJoins().ChannelPaused(MouseIndex) && MouseIsQSO())
        MouseJoins().ChannelpauseRtn(MouseIndex, QStringLiteral("False"));
}

// ================================================================ the update lock

void DigitalWindow::LockRxUpdates(int index) {
    const int local = index - m_twin.mainBase;
    if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
    RxBox* box = rtfRX[size_t(local)];
    // At most one box is locked. The earlier one has to be released here, because UnlockRxUpdates
    // knows only the latest and would leave the other frozen.
    if (m_updatesLockedBox && m_updatesLockedBox != box) m_updatesLockedBox->SetUpdatesLocked(false);
    m_updatesLockedBox = box;
    box->SetUpdatesLocked(true);
}

RxBox* DigitalWindow::UpdatesLockedBox() const { return m_updatesLockedBox.data(); }

// With nothing locked this does nothing, so each button release can call it.
void DigitalWindow::UnlockRxUpdates() {
    if (m_updatesLockedBox) m_updatesLockedBox->SetUpdatesLocked(false);
    m_updatesLockedBox = nullptr;
}

// ================================================================ mouse moves

void DigitalWindow::rtfRX_MouseMove(int index, int shift, const QPoint& point) {
    (void)shift;
    // Txt is set here and stays the word that the press, release and double-click handlers work
    // with; they do not read it again from the text. The pause is decided last, after hover mode
    // may have filled the call field.
    CommonWithVemb::Guard(this, "rtfRX_MouseMove", [&] {
        const int local = index - m_twin.mainBase;
        if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
        RxBox* box = rtfRX[size_t(local)];
        DigitalMouseJoins& joins = MouseJoins();
        const bool callPause = mnuEnableRXWinCallPause && mnuEnableRXWinCallPause->isChecked();
        const bool two = m_twin.n == 2;
        if (callPause) {
            const QSize size = box->viewport()->size();
            // The right and bottom edges count as inside, so a point at exactly the width or
            // height does not end the pause.
            const bool inside = point.x() >= 0 && point.y() >= 0 && point.x() <= size.width() && point.y() <= size.height();
            if (!inside) joins.ChannelpauseRtn(index, QStringLiteral("False"));
        }
        // Entering another box ends the pause of the one just left, even if the leave event never
        // came.
        if (MouseIndex != index && MouseIndex >= 0 && joins.ChannelPaused(MouseIndex))
            joins.ChannelpauseRtn(MouseIndex, QStringLiteral("False"));
        MouseIndex = index;
        HoverCall.clear();

        Txt = RxWordClick::CleanHoverWord(RichWordOver(box, point));
        // The search inside the word is made only when the word is not a call itself, so a clean
        // call is not replaced by a part of it. Validity is tested again afterwards, on the word
        // that came out.
        if (joins.FindCallsInGarbage() && !MouseIsValidCall(Txt))
            Txt = RxWordClick::CallInGarbage(Txt, [&](const QString& pair) {
                return joins.MasterMatchinGarbage(Txt, pair, index);
            });
        const bool valid = MouseIsValidCall(Txt);

        // Window 1 always fills the labels; window 2 does so only while Figstxt is shown.
        if (!two || !Figstxt->isHidden()) {
            const int modeNr = two ? gDigitalMode2 : gDigitalMode1;
            // The other shift's reading is offered in mode 1 alone, the same condition that sets
            // lettersFigs for a click.
            letfigs->setText(modeNr == 1 ? LettersFigsSwap(Txt) : QStringLiteral("NOT USED"));
            MouseOver->setText(Txt);
            QPalette p = MouseOver->palette();
            p.setColor(QPalette::WindowText, valid ? ReadableOn(joins.CallStatusColor(Txt, two ? 2 : 1), m_rxBackColour,
                                                                RxBox::kCallContrast)
                                                   : m_rxTextColour);
            MouseOver->setPalette(p);
        }

        // Hover mode and the pause read the window's own entry window, without making one.
        RxClickEntry* e = MouseEntry(two ? 2 : 1, false);
        // Hover mode needs an existing entry window and a closed QTC panel.
        if (m_isHoverMode && !joins.IsCallClicked() && frQTC->isHidden() && e) {
            const QString myCall = MouseMyCall();
            const bool own = RxWordClick::ContainsOwnCall(Txt, myCall) || (!myCall.isEmpty() && Txt == myCall);
            // The word must be a valid call, not the own call or a piece of it, and not a dupe.
            // Text in the sent exchange also blocks it, so hovering leaves the call beside that
            // exchange alone.
            if (!own && !MouseIsOwnCallFragment(Txt, myCall) && valid && e->SentExchangeText().isEmpty() &&
                !joins.IsDupeOnRadio(Txt, m_twin.n)) {
                HoverCall = Txt;
                e->SetCallText(Txt);
            }
        }
        // A pause starts over a valid call while the call field is empty, and ends over anything
        // else unless a press or scroll asked for it. The empty control toggles, which is safe to
        // use as a start because the box was just found not paused.
        if (callPause) {
            if (!joins.ChannelPaused(index) && e && e->CallText().isEmpty() && valid)
                joins.ChannelpauseRtn(index, QString());
            else if (joins.ChannelPaused(index) && !joins.BtnClicked() && !valid)
                joins.ChannelpauseRtn(index, QStringLiteral("False"));
        }
        // Each move starts the timer afresh, so it runs out only once the mouse has rested. It is
        // left alone during a transmission or with the QTC panel open.
        if (!gDigitalXmitOn && frQTC->isHidden()) Timer2->start();
    });
}

// ================================================================ mouse buttons

void DigitalWindow::rtfRX_MouseDown(int index, int button, int shift, const QPoint& point) {
    (void)point;
    CommonWithVemb::Guard(this, "rtfRX_MouseDown", [&] {
        const int local = index - m_twin.mainBase;
        if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
        DigitalMouseJoins& joins = MouseJoins();
        const int n = m_twin.n;
        if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(n);
        // With the QTC panel open, any button holds the text still until the release, so the line
        // under the mouse cannot move away in between.
        if (!frQTC->isHidden()) {
            LockRxUpdates(index);
            joins.ChannelpauseRtn(index, QStringLiteral("True"));
        }
        if (button == 1) {
            // The flag goes with the pause: without it, a small move onto a word that is no call
            // could end the pause while text is being selected.
            joins.SetBtnClicked(true);
            joins.ChannelpauseRtn(index, QStringLiteral("True"));
            return;
        }
        if (button != 2) return;
        // In the QSO state a right click on a paused box does nothing but end the pause; the menu
        // or Enter takes another click.
        if (joins.ChannelPaused(index) && MouseIsQSO()) {
            joins.ChannelpauseRtn(index, QStringLiteral("False"));
            return;
        }
        if (MouseIsRQTC()) {
            if (n == 1) DigitalProcessing::HighlightWords(rtfRX[size_t(local)], Txt.toUpper(), QColor(0, 0xFF, 0), int(Txt.size()) + 5);
            QApplication::clipboard()->setText(Txt);
            return;
        }
        if (!m_isRightClickReturn) {
            joins.ShowRxBoxMenu(index);
            return;
        }
        // The right button as Enter. In SO2R while the other radio transmits the lock-out decides.
        const auto other = OtherRadio();
        // Lock-out 1 drops the click. Lock-out 2 stops sending in both windows, this one first,
        // and then goes on to Enter. With any other value Enter follows at once.
        if (gSO2R && other && !other->isRX()) {
            if (gSO2RSingleTxLockout == 1) return;
            if (gSO2RSingleTxLockout == 2)
                for (int w : {n, n == 1 ? 2 : 1})
                    if (DigitalWindow* d = DigitalWindows::Loaded(w)) d->AbortXmit();
        }
        // The focus number is set before the key is handed over. Window 2 may have its entry
        // window created for this; window 1 uses the one that exists or does nothing.
        if (gStation) gStation->SetFocusWindowNr(n);
        if (RxClickEntry* e = MouseEntry(n, n == 2)) e->HandleKey(Platform::VK::Return, shift, true);
    });
}

void DigitalWindow::rtfRX_Mouseup(int index, int button, int shift, const QPoint& point) {
    CommonWithVemb::Guard(this, "rtfRX_Mouseup", [&] {
        const int local = index - m_twin.mainBase;
        if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
        RxBox* box = rtfRX[size_t(local)];
        DigitalMouseJoins& joins = MouseJoins();
        const int n = m_twin.n;
        // Unlocking comes before the early returns below; after any of them the box would
        // otherwise stay locked.
        UnlockRxUpdates();
        if (button == 1 && MouseIsRQTC()) {
            // The line is taken at the point of release, not from Txt. A block is a whole
            // paragraph, so a line wrapped on the screen is passed on complete.
            const QTextBlock line = box->cursorForPosition(point).block();
            joins.SelectRXLineAsQTC(line.text());
            joins.ChannelpauseRtn(index, QStringLiteral("False"));
            return;
        }
        if (button == 2) {
            // The pause is left as it is only when the right button means Enter and the QTC panel
            // is closed. Otherwise the release ends it, including one set by the press with the
            // panel open.
            if (!(frQTC->isHidden() && m_isRightClickReturn)) joins.ChannelpauseRtn(index, QStringLiteral("False"));
            return;
        }
        // Text selected by dragging is copied, and the release then does not count as a click on a
        // word, so the entry window stays unchanged.
        if (button == 1 && joins.ChannelPaused(index) && box->textCursor().hasSelection()) {
            QApplication::clipboard()->setText(box->textCursor().selectedText());
            joins.ChannelpauseRtn(index, QStringLiteral("False"));
            return;
        }
        // The entry window of the click: window 2 always radio 2's (it takes the focus); window 1
        // radio 1's while window 2 is loaded, else the focus window's.
        int entryNr = 1;
        if (n == 2) {
            entryNr = 2;
            if (gStation) gStation->SetFocusWindowNr(2);
        } else if (!DigitalWindows::Loaded(2) && gStation && gStation->FocusWindowNr() == 2) {
            entryNr = 2;
        }
        if (RxClickEntry* e = MouseEntry(entryNr, true)) {
            const RxClickRules rules = n == 2 ? RxClickRules::DigitalWindow2(gTwoWindow)
                                              : RxClickRules::DigitalWindow1(entryNr == 1);
            RxClick click;
            click.word = Txt;
            click.shift = shift;
            click.lettersFigs = (n == 2 ? gDigitalMode2 : gDigitalMode1) == 1;
            click.stackEnabled = MouseSettingOn("EnableDigCallstack");
            // Only the value 1 means last in, first out; the default of 3 therefore gives the
            // other order.
            click.lastInFirstOut = CommonWithVemb::GetSetting(QStringLiteral("DCSLastInFirstOut"), 3).toInt() == 1;
            click.sendSpace = CallSignSpace;
            RxWordClick::MouseUp(rules, click, *e, m_mouseKeys->host);
        }
        // The pause ends after the click has been carried out, and the focus goes back to the
        // entry window unless the QTC panel is in use.
        if (joins.ChannelPaused(index)) joins.ChannelpauseRtn(index, QStringLiteral("False"));
        if (frQTC->isHidden()) CommonWithVemb::RefocusEntryWindow();
    });
}

void DigitalWindow::rtfRX_DblClick(int index) {
    (void)index;
    CommonWithVemb::Guard(this, "rtfRX_DblClick", [&] {
        const int n = m_twin.n;
        int entryNr = 1;
        RxClickEntry* e = nullptr;
        if (n == 2) {
            // The radio-2 entry window as it is: a double click makes no window.
            e = MouseEntry(2, false);
        } else {
            if (!DigitalWindows::Loaded(2) && gStation && gStation->FocusWindowNr() == 2) entryNr = 2;
            e = MouseEntry(entryNr, true);
        }
        if (!e) return;
        const RxClickRules rules =
            n == 2 ? RxClickRules::DigitalWindow2(gTwoWindow) : RxClickRules::DigitalWindow1(entryNr == 1);
        // Shift, the letters/figures flag and the stack order are not filled in and keep their
        // RxClick defaults; the word is the one from the last mouse move.
        RxClick click;
        click.word = Txt;
        click.stackEnabled = MouseSettingOn("EnableDigCallstack");
        click.sendSpace = CallSignSpace;
        RxWordClick::DoubleClick(rules, click, *e, m_mouseKeys->host);
    });
}

// ================================================================ keys and scrolling

void DigitalWindow::Form_KeyDown(int& KeyCode, int Shift) {
    using namespace Platform;
    const int n = m_twin.n;
    const bool ctrl = Shift & kCtrlMask;
    // Keys go to entry window 2 only from window 2 with gTwoWindow set; in all other cases entry
    // window 1 gets them.
    const int otherEntryNr = n == 2 && gTwoWindow ? 2 : 1;
    // This comes before the port code, so in a WAE contest Ctrl+Z is used up here and its control
    // character is not sent, even when no entry window exists.
    if (ctrl && KeyCode == 'Z' && CurrentContestIsWAE()) {
        if (RxClickEntry* e = MouseEntry(otherEntryNr, false)) e->WAEQTCModeClick();
        KeyCode = 0;
        return;
    }
    const int key = KeyCode;
    if (ctrl && KeyCode == 'K') {
        if (RxClickEntry* e = MouseEntry(1, false)) e->WindowCWKeyClick();
        // On a sound card the key ends here. With another port type it keeps its code, and the
        // port gets Ctrl+K as well.
        if (m_portType == QLatin1String("Soundcard")) KeyCode = 0;
    }
    if (m_portType != QLatin1String("Soundcard")) {
        // A port type without a port ("None", or a port that failed to open) sends nothing.
        TovoPort* port = n == 2 ? gDigitalPort2 : gDigitalPort1;
        Platform::CommPort* comm = port ? port->CommPort() : nullptr;
        auto send = [&](char c) {
            if (comm && comm->PortOpen()) comm->Output(QByteArray(1, c));
        };
        // Ctrl with a letter becomes its ASCII control character: A gives 1, K gives 75 - 65 + 1 =
        // 11, Z gives 26.
        if (ctrl && key >= 'A' && key <= 'Z') send(char(key - 'A' + 1));
        if (key == VK::Escape && (Shift & kShiftMask)) send(char(27));
        if (n == 1 && key == VK::Escape && gDxpTestMode) send(char(27));
        // The Ctrl key was the modem's: the TX box must not type it out to the port a second time.
        if (ctrl) {
            KeyCode = 0;
            return;
        }
    }
    // Apostrophe and shifted keys skip the entry window and go on to the widget. For the others
    // the entry window's answer replaces the code, and 0 means it has used the key.
    if (KeyCode != VK::Apostrophe && !(Shift & kShiftMask)) {
        if (RxClickEntry* e = MouseEntry(otherEntryNr, false)) KeyCode = e->HandleKey(KeyCode, Shift, false);
    }
}

void DigitalWindow::RxBoxWindowProc(int index, int action) {
    if (action == QAbstractSlider::SliderNoAction) return;
    const int owner = gTransmittingDI;
    // Boxes 0 to 4 belong to window 1 and 5 to 9 to window 2, and only the window named by
    // gTransmittingDI reacts. With 2 there, scrolling box 6 pauses it, while scrolling box 3 does
    // nothing.
    const bool ours = (owner == 1 && m_twin.n == 1 && index >= 0 && index <= 4) ||
                      (owner == 2 && m_twin.n == 2 && index >= 5 && index <= 9);
    if (!ours) return;
    DigitalMouseJoins& joins = MouseJoins();
    // A paused box is skipped because the empty control would toggle its pause off during a longer
    // scroll. The flag then keeps the pause when the mouse moves over text that is no call.
    if (!joins.ChannelPaused(index)) {
        joins.ChannelpauseRtn(index, QString());
        joins.SetBtnClicked(true);
    }
}
