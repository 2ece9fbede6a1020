// The received-text side of the digital window: its processor, the grab list's rules and
// handlers, and the grab of a call into the entry window.

#include "digital/window/digital_window_rx.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "contest/contest.h"
#include "core/call_checks.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window.h"
#include "digital/window/grab_list.h"
#include "digital/window/rx_box.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// Ties a digital window to its received-text processor, in both directions. InitRxProcessing must
// come first: it builds the host adapter and the processor, and until then RxComData drops its
// text. Incoming text enters through RxComData, and the processor reaches the window's boxes,
// colours and grab list by calling back through the adapter. GrabCallsign takes a call out of that
// list and puts it into an entry window or onto its call stack.
bool DigitalRxSettingOn(const char* key, const char* fallback) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QString::fromLatin1(fallback))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The cast gives null both when there is no logger and when the logger does not offer the routes,
// so the result must be tested before use.
DigitalWindowRoutes* DigitalRxRoutes() { return dynamic_cast<DigitalWindowRoutes*>(gDigitalLogger); }

}  // namespace

// ================================================================ the host adapter

RxBox* DigitalWindowRxHost::RxBoxFor(int index) {
    // The additional windows' text for this window's attached panes.
    if (RxBox* pane = m_window.AttachedRxBox(index)) return pane;
    // The index counts across windows and mainBase is where this window's share starts. If
    // mainBase were 5, index 7 would give slot 2, and index 4 would give -1 and so no box.
    const int local = index - m_window.Twin().mainBase;
    if (local < 0 || local >= int(m_window.rtfRX.size())) return nullptr;
    return m_window.rtfRX[size_t(local)];
}

QString DigitalWindowRxHost::HostName() const { return m_window.Twin().formName; }

QColor DigitalWindowRxHost::RxTextColour() const { return TextColour; }

QColor DigitalWindowRxHost::CallStatusColor(const QString& call, int radioNr, bool& countryKnown) {
    return Installed(gDigitalLogger).CallStatusColor(call, radioNr, countryKnown);
}

void DigitalWindowRxHost::CalltextList(const QString& call) { m_window.CalltextList(call); }
void DigitalWindowRxHost::RemoveCallfromList(const QString& call) { m_window.RemoveCallfromList(call); }
void DigitalWindowRxHost::TNCCmdPromptFound() { m_window.TNCCmdPromptFound(); }
void DigitalWindowRxHost::WriteTextOutput(const QString& text, int index) { m_window.PrintToTextOutput(text, index); }

// ================================================================ the window's side

void DigitalWindow::ShowTxMark(bool owner) {
    // Ownership is stored even when the label stays hidden, because the label also needs an
    // interface that can run here. A hidden label therefore does not mean that this window is not
    // the owner.
    m_txOwner = owner;
    if (TxDot) TxDot->setVisible(owner && !InterfaceType.isEmpty() && EngineRunsHere(m_twin.n, InterfaceType));
}

void DigitalWindow::InitRxProcessing() {
    // The host is made first because the processor is handed a bare pointer to it. m_rxHost keeps
    // the adapter alive, so it must not be reset while the processor can still call it.
    m_rxHost = std::make_shared<DigitalWindowRxHost>(*this);
    RxProcessor = std::make_shared<DigitalProcessing>();
    RxProcessor->InitHostForm(m_rxHost.get(), m_twin.rxInterfaceNr, 0);

    TxDot = new QLabel(QStringLiteral("TX"), MenuBar);
    TxDot->setObjectName(QStringLiteral("TxDot"));
    // Not red: red is for the air (the TX button), and this mark only says which window
    // transmits when a message is sent.
    TxDot->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 6px;"));
    TxDot->setToolTip(QStringLiteral("Messages are sent from this window"));
    MenuBar->setCornerWidget(TxDot, Qt::TopRightCorner);
    TxDot->hide();

    mnuCallClear = new QMenu(QStringLiteral("CallClear"), this);
    mnuCallClear->setObjectName(QStringLiteral("mnuCallClear"));
    QAction* clearList = mnuCallClear->addAction(QStringLiteral("Clear List"));
    clearList->setObjectName(QStringLiteral("mnuCallTextClear"));
    QAction* clearSelected = mnuCallClear->addAction(QStringLiteral("Clear Selected Call"));
    clearSelected->setObjectName(QStringLiteral("mnuCalltextCallClear"));
    // The sort menu is found as the parent of its first action and is shared with this popup, not
    // copied. Without such a parent the popup simply has no sort entry.
    if (QMenu* sort = mnuSortOrder[0] ? qobject_cast<QMenu*>(mnuSortOrder[0]->parent()) : nullptr)
        mnuCallClear->addMenu(sort);
    connect(clearList, &QAction::triggered, this, [this] { mnuCallTextClear_Click(); });
    connect(clearSelected, &QAction::triggered, this, [this] { mnuCalltextCallClear_Click(); });

    Calltext->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Calltext, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowCallClearMenu(at); });
    connect(Callsend, &QPushButton::clicked, this, [this] { GrabCallsign(false, false); });
    connect(Calltext, &QListWidget::itemDoubleClicked, this, [this] { GrabCallsign(false, false); });
    connect(Calltimer, &QTimer::timeout, this, [this] { Calltimer_Timer(); });
    Calltimer->start();

    // A logged contact or another contest changes what a call's colour is.
    if (Station* s = gStation) {
        // The routes are looked up at each signal instead of being captured, so a logger that is
        // missing or replaced later does no harm.
        auto forget = [] {
            if (DigitalWindowRoutes* routes = DigitalRxRoutes()) routes->ClearCallColourCache();
        };
        connect(s, &Station::ContactLogged, this, forget);
        connect(s, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this, forget);
    }
}

void DigitalWindow::ReadRxProcessingSettings() {
    // This one test covers m_rxHost too, since both objects are created together in
    // InitRxProcessing.
    if (!RxProcessor) return;
    RxProcessor->ReadSettings();
    m_rxHost->TextColour = m_rxTextColour;
}

// For a scrolling widget the requested point is in viewport coordinates, so the viewport does the
// mapping, not the list itself.
void DigitalWindow::ShowCallClearMenu(const QPoint& at) { mnuCallClear->popup(Calltext->viewport()->mapToGlobal(at)); }

void DigitalWindow::RxComData(QString& text, int index) {
    if (!RxProcessor) return;
    CommonWithVemb::Guard(this, "RXComdata", [&] { RxProcessor->RxComData(text, index); });
}

void DigitalWindow::PSKTextHandler(const QString& text, int index) {
    // RxComData takes a changeable reference, so the caller's constant text is copied first.
    QString piece = text;
    RxComData(piece, index);
}

void DigitalWindow::FillIntRXWindow(const QString& text, int index) {
    QString piece = text;
    // Each line-break character becomes its own space, so "CQ\r\nTEST" turns into "CQ  TEST" with
    // two spaces and the length stays the same.
    piece.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    RxComData(piece, index);
}



// ================================================================ the grab list

void DigitalWindow::CalltextList(const QString& call) {
    CommonWithVemb::Guard(this, "CalltextList", [&] {
        // isHidden asks for the frame's own hidden state, so a minimised window does not by itself
        // stop calls from being listed or let them through.
        if (!frQTC->isHidden()) return;
        if (gDigitalXmitOn) return;
        Station* s = gStation;
        // The dupe test needs a station with an active radio. Without one it is skipped and the
        // call goes on to the next checks.
        if (DigitalRxSettingOn("DigitalGrabnoDupes", "False") && s && s->ActiveRadio() &&
            Installed(gDigitalLogger).IsDupeOnRadio(call, s->ActiveRadio()->RadioNr()))
            return;
        const QString myCall = s ? s->MyCall() : QString();
        const auto active = s ? s->ActiveContact() : nullptr;
        // The last test also refuses fragments of the station's own call: with "N0CALL/P" as own
        // call, "N0CALL" is dropped. It works one way only, so a longer call that contains the own
        // call is not caught by it.
        if (call == myCall || (active && call == active->CallSign()) || (!myCall.isEmpty() && myCall.contains(call)))
            return;
        DigitalGrabList::CalltextList(Calltext, call, GrabWindSortOrder);
    });
}

void DigitalWindow::RemoveCallfromList(const QString& call) { DigitalGrabList::RemoveCallfromList(Calltext, call); }

void DigitalWindow::mnuCallTextClear_Click() {
    Calltext->clear();
    CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::mnuCalltextCallClear_Click() {
    DigitalGrabList::ClearSelectedCall(Calltext);
    CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::Calltimer_Timer() {
    if (!IsCallClicked || !gDigitalEntryTargets) return;
    // Window 2 watches radio 2's call field only in two-window mode; otherwise both windows watch
    // radio 1's.
    const int radioNr = m_twin.n == 2 && gTwoWindow ? 2 : 1;
    if (gDigitalEntryTargets->CallText(radioNr).isEmpty()) IsCallClicked = false;
}

void DigitalWindow::GrabCallsign(bool insertPressed, bool altDown) {
    CommonWithVemb::Guard(this, "GrabCallsign", [&] {
        QListWidgetItem* selected = Calltext->currentItem();
        QString call = selected ? selected->text().trimmed() : QString();
        QString check = call;
        // With no current item the call is empty and fails the length test. The limits are
        // inclusive, so 3 and 12 characters pass. The validity check works on a copy, which leaves
        // the call itself as it was listed.
        if (call.size() < 3 || call.size() > 12 || !TovoLoggerCommon::IsValidCall(check)) return;
        call = DigitalProcessing::ScrubSelectedData(call);

        DigitalEntryTargets& entry = Installed(gDigitalEntryTargets);
        int e = 0;
        if (m_twin.n == 1) {
            const int focus = gStation ? gStation->FocusWindowNr() : 1;
            // With window 2 loaded, window 1 always fills entry window 1. Alone, it follows the
            // focus: focus 2 gives 2, while a focus of 3 gives 0 and ends in the branch below
            // without filling anything.
            e = DigitalWindows::Loaded(2) ? 1 : (focus == 1 || focus == 2 ? focus : 0);
        } else {
            e = gTwoWindow ? 2 : 1;
        }
        if (e == 0 || !entry.HasGrabWindow(e)) {
            mnuCalltextCallClear_Click();
            return;
        }
        const bool stacking = DigitalRxSettingOn("EnableDigCallstack", "False");
        const bool running = entry.IsRunning(e);
        // With Alt, a running station stacks the call and leaves the entry window's call field
        // alone. If any of these conditions fails, the grab goes on as an ordinary one.
        if (altDown && running && stacking && !insertPressed) {
            entry.DigitalCallStack(e, call);
            mnuCalltextCallClear_Click();
            if (m_twin.n == 1 && e == 2) Calltext->setCurrentRow(DigitalGrabList::NextGrabIndex(Calltext, Calltext->currentRow()));
            return;
        }
        if (running && !insertPressed && stacking && !entry.CallText(e).isEmpty()) {
            // The call in the field is read before WipeAndFillCall replaces it. If the field holds
            // call A and call B is grabbed, A goes to the stack and B into the field.
            const QString old = entry.CallText(e);
            // The stack is checked before the old call is added, so that call does not count here.
            if (entry.CallsStacked(e) && IsSpotAtFrequency(call) && gSpotManager)
                if (const auto radio = DIRadio()) gSpotManager->DeleteExactSpot(call, radio->Frequency());
            entry.DigitalCallStack(e, old);
        }
        entry.WipeAndFillCall(e, call);
        if (insertPressed || DigitalRxSettingOn("DigitalSendSpaceonGrab", "False")) {
            entry.TypeBlankInCall(e);
            if (m_twin.n == 1 && DigitalRxSettingOn("Enter Mode", "False")) CommonWithVemb::RefocusEntryWindow();
        }
        if (AltGBandmap && !(stacking && IsOnCQFrequency())) entry.StoreInBandMap(e);
        mnuCalltextCallClear_Click();
    });
    // This stands outside the guarded block, because the early returns above leave only the
    // lambda. Focus therefore goes back to the entry window after a refused grab as well.
    CommonWithVemb::RefocusEntryWindow();
}
