// The digital window's additional receive windows: the menu "Add. RX Windows", the windows'
// host contract and processors, their reopening at load and their end at unload, the end of a
// mouse pause over the panes' frames and the mouse-over field, and the sizing cursor between
// the first two receive boxes.

#include <QAction>
#include <QChildEvent>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "core/error_handler.h"
#include "core/settings_store.h"
#include "core/window_persistence.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_addrx.h"
#include "digital/window/rx_box.h"
#include "core/station_services.h"
#include "digital/window/digital_window_mouse.h"
#include "logdb/globals.h"
#include "messages/digital_sending.h"
#include "messages/macro_expander.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

const QStringList kAddRxLayouts = {QStringLiteral("SingleOver"), QStringLiteral("DoubleOver"),
                                   QStringLiteral("DualSidebySide")};

// The window's own mouse: a press on its surface between the first two receive boxes shows the
// sizing arrow until a button is released (the boxes are not resized); the pointer onto the
// mouse-over field or onto a pane's frame lets a paused box go on. The pane frames ("FraRX1"
// to "FraRX4" in the attached container) are watched as they are polished, whenever the
// container builds them.
class AddRxMouse : public QObject {
public:
    explicit AddRxMouse(DigitalWindow* window) : QObject(window), m_window(window) {
        m_window->MouseOver->setMouseTracking(true);
        m_window->MouseOver->installEventFilter(this);
        m_window->Fracontainer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::MouseButtonPress)
                SizingPress(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            else if (event->type() == QEvent::MouseButtonRelease)
                m_window->setCursor(Qt::ArrowCursor);
        } else if (watched == m_window->Fracontainer) {
            if (event->type() == QEvent::ChildPolished)
                if (auto* frame = qobject_cast<QFrame*>(static_cast<QChildEvent*>(event)->child()); frame && PaneOf(frame) > 0) {
                    frame->setMouseTracking(true);
                    frame->installEventFilter(this);
                }
        } else if (event->type() == QEvent::MouseMove) {
            if (watched == m_window->MouseOver)
                m_window->MouseOver_MouseMove();
            else if (const int k = PaneOf(watched); k > 0)
                m_window->FraRX_MouseMove(k);
        }
        return false;
    }

private:
    // 1-4 for a pane frame of the container, else 0.
    int PaneOf(QObject* object) const {
        if (object->parent() != m_window->Fracontainer) return 0;
        const QString name = object->objectName();
        if (name.size() != 6 || !name.startsWith(QLatin1String("FraRX"))) return 0;
        const int k = name.at(5).digitValue();
        return k >= 1 && k <= 4 ? k : 0;
    }
    void SizingPress(int y) {
        // Local boxes 0 and 1 are the window's main-area boxes b and b + 1.
        RxBox* upper = m_window->rtfRX[0];
        RxBox* lower = m_window->rtfRX[1];
        if (!upper || !lower || !upper->isVisible() || !lower->isVisible()) return;
        const int top = upper->mapTo(m_window, QPoint(0, upper->height())).y();
        const int bottom = lower->mapTo(m_window, QPoint(0, 0)).y();
        if (y >= top && y <= bottom) m_window->setCursor(Qt::SizeVerCursor);
    }

    DigitalWindow* m_window;
};

template <typename F>
void AddRxConnect(DigitalWindow* window, QAction* action, F command) {
    QObject::connect(action, &QAction::triggered, window, [action, command](bool) {
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        command();
    });
}

}  // namespace

// ================================================================ menu

void DigitalWindow::BuildAddRxCommands() {
    AddRxConnect(this, mnuEnableAttachedRXWins, [this] { mnuEnableAttachedRXWins_Click(); });
    for (int i = 0; i < 3; ++i) AddRxConnect(this, mnuLayoutIntRXWins[size_t(i)], [this, i] { mnuLayoutIntRXWins_Click(i); });
    AddRxConnect(this, mnuOpenRXWindows, [this] { mnuOpenRXWindows_Click(); });
    installEventFilter(new AddRxMouse(this));
}

DigitalMultiRxHost* DigitalWindow::MultiRxHost() {
    if (!m_multiRxHost) m_multiRxHost = std::make_shared<DigitalWindowMultiRxHost>(this);
    return m_multiRxHost.get();
}

int DigitalWindow::RxWindowCount() const { return DigitalMultiRx::Count(m_twin.n); }

void DigitalWindow::RefreshOpenRxCaption() { mnuOpenRXWindows->setText(DigitalMultiRx::OpenCaption(RxWindowCount())); }

void DigitalWindow::ApplyAttachedState(bool on) {
    mnuEnableAttachedRXWins->setChecked(on);
    SaveSetting(QStringLiteral("EnableAttachedRXWins"), on);
    gAttachedRxWindowsOn = on;
    if (!on) {
        Fracontainer->hide();
        Fracontainer->setFixedHeight(0);
    }
    // Attached windows are only minimised: their text shows in the panes; off restores them.
    for (const auto& w : DigitalMultiRx::Windows(m_twin.n))
        if (w) {
            if (on)
                w->showMinimized();
            else
                w->showNormal();
        }
    mnuIntWinLayout->setEnabled(on);
}

void DigitalWindow::ReadRxLayoutChecks() {
    gIntRxLayout = GetSetting(QStringLiteral("IntRXLayout"), QStringLiteral("DoubleOver"));
    const qsizetype i = kAddRxLayouts.indexOf(gIntRxLayout);
    if (i < 0) return;  // an unknown arrangement leaves the marks alone
    for (int k = 0; k < 3; ++k) mnuLayoutIntRXWins[size_t(k)]->setChecked(k == i);
}

void DigitalWindow::mnuEnableAttachedRXWins_Click() {
    const bool on = !mnuEnableAttachedRXWins->isChecked();
    ApplyAttachedState(on);
    DigitalWindow* other = DigitalWindows::Loaded(m_twin.n == 2 ? 1 : 2);
    if (other) other->EnableAttachedRXWinsSettings(on);
    ReadRxLayoutChecks();
    Form_Resize();
    if (m_twin.n == 1) {
        // The panes settle before the second layout; the other window follows.
        QTimer::singleShot(1000, this, [this] {
            Form_Resize();
            if (DigitalWindow* w2 = DigitalWindows::Loaded(2)) w2->Form_Resize();
        });
    }
    Timer2->start();
    if (other) other->Timer2->start();
}

void DigitalWindow::EnableAttachedRXWinsSettings(bool state) {
    ApplyAttachedState(state);
    ReadRxLayoutChecks();
    Form_Resize();
    QTimer::singleShot(500, this, [this] { Form_Resize(); });
    Timer2->start();
}

void DigitalWindow::mnuLayoutIntRXWins_Click(int index) {
    if (index < 0 || index > 2) return;
    gIntRxLayout = kAddRxLayouts[index];
    DigitalWindow* other = DigitalWindows::Loaded(m_twin.n == 2 ? 1 : 2);
    for (DigitalWindow* w : {this, other})
        if (w)
            for (int k = 0; k < 3; ++k) w->mnuLayoutIntRXWins[size_t(k)]->setChecked(k == index);
    SaveSetting(QStringLiteral("IntRXLayout"), gIntRxLayout);
    Form_Resize();
    QTimer::singleShot(500, this, [this] { Form_Resize(); });
    if (other) other->Form_Resize();
}

void DigitalWindow::OpenRxWindowInSlot(int slot) {
    auto* rx = new DigitalMultiRXWindow;
    DigitalMultiRx::Windows(m_twin.n)[size_t(slot)] = rx;
    rx->InitializeHostForm(MultiRxHost(), slot + 1);
    DigitalMultiRx::OpenFlags(m_twin.n)[size_t(slot)] = 1;
    rx->show();
}

void DigitalWindow::mnuOpenRXWindows_Click() {
    if (RxWindowCount() >= 4) {
        MsgBox(QStringLiteral("Only 4 Additionl RX Windows can be opened"), vbOKOnly);
        return;
    }
    const int slot = DigitalMultiRx::LowestFreeSlot(m_twin.n);
    if (slot < 0) return;
    OpenRxWindowInSlot(slot);
    MultiRxHost()->RefreshOpenCaptions();
    Form_Resize();
    Timer2->start();
}

void DigitalWindow::ReopenRxWindows() {
    for (int k = 1; k <= 4; ++k)
        if (SharedCode::WasWindowOpen(m_twin.multiRxSection + QString::number(k)) &&
            DigitalMultiRx::OpenFlags(m_twin.n)[size_t(k - 1)] != 1)
            OpenRxWindowInSlot(k - 1);
    // The window is not yet among the loaded ones while it loads: its own entry directly.
    RefreshOpenRxCaption();
    MultiRxHost()->RefreshOpenCaptions();
    Form_Resize();
}

void DigitalWindow::CloseRxWindowsAtUnload() {
    for (int k = 1; k <= 4; ++k) {
        QPointer<DigitalMultiRXWindow> w = DigitalMultiRx::Windows(m_twin.n)[size_t(k - 1)];
        const bool open = w && DigitalMultiRx::OpenFlags(m_twin.n)[size_t(k - 1)] == 1;
        SharedCode::SaveWindowIsOpen(open, m_twin.multiRxSection + QString::number(k));
        if (open) {
            // Their host goes: nothing of theirs may call back into it afterwards.
            w->close();
            DigitalMultiRx::OpenFlags(m_twin.n)[size_t(k - 1)] = 0;
        }
        DigitalMultiRx::Windows(m_twin.n)[size_t(k - 1)] = nullptr;
    }
}

void DigitalWindow::ClearRxWindows() {
    for (int k = 1; k <= 4; ++k)
        if (DigitalMultiRXWindow* w = DigitalMultiRx::Windows(m_twin.n)[size_t(k - 1)];
            w && DigitalMultiRx::OpenFlags(m_twin.n)[size_t(k - 1)] == 1)
            w->mnuClearRXWnd_Click();
    // What an additional window showed in its attached pane goes with it.
    for (RxBox* pane : rtfRXPane)
        if (pane) pane->clear();
}

// ================================================================ the end of a mouse pause

void DigitalWindow::FraRX_MouseMove(int k) {
    (void)k;  // every pane's frame acts alike
    EndMousePause();
}

void DigitalWindow::MouseOver_MouseMove() { EndMousePause(); }

void DigitalWindow::EndMousePause() {
    // During QTC traffic the operator reads the paused box: the pause stays.
    if (MouseIndex >= 0 && MouseJoins().ChannelPaused(MouseIndex) && gQTCState == QLatin1String("QSO"))
        MouseJoins().ChannelpauseRtn(MouseIndex, QStringLiteral("False"));
}

// ================================================================ the host contract

DigitalWindowMultiRxHost::DigitalWindowMultiRxHost(DigitalWindow* window) : m_window(window) {}

QString DigitalWindowMultiRxHost::HostName() const { return m_window ? m_window->Twin().formName : QString(); }

QTextEdit* DigitalWindowMultiRxHost::CreateRxBox(int rxIndex, QWidget* parent) {
    return new RxBox(rxIndex, RxBox::kEngineLimit, parent);
}

std::unique_ptr<MultiRxProcessor> DigitalWindowMultiRxHost::CreateProcessor(DigitalMultiRXWindow& window, QTextEdit* box) {
    return std::make_unique<MultiRxProcessing>(m_window, qobject_cast<RxBox*>(box), window.RxIndex);
}

void DigitalWindowMultiRxHost::Form_Resize() {
    if (m_window) m_window->Form_Resize();
}

bool DigitalWindowMultiRxHost::IsContainerVisible() const { return m_window && m_window->Fracontainer->isVisible(); }

void DigitalWindowMultiRxHost::FillIntRXWindow(QString& text, int rxIndex) {
    if (!m_window) return;
    emit m_window->AttachedRxText(text, rxIndex);
    m_window->FillIntRXWindow(text, rxIndex);
}

void DigitalWindowMultiRxHost::SetTimer2Enabled(bool enabled) {
    if (!m_window) return;
    if (enabled)
        m_window->Timer2->start();
    else
        m_window->Timer2->stop();
}

void DigitalWindowMultiRxHost::RefreshOpenCaptions() {
    for (int n : {1, 2})
        if (DigitalWindow* w = DigitalWindows::Loaded(n)) w->RefreshOpenRxCaption();
}

// ================================================================ the processor

MultiRxProcessing::MultiRxProcessing(DigitalWindow* owner, RxBox* box, int rxIndex)
    : m_owner(owner), m_box(box), m_rxIndex(rxIndex) {
    m_processing.InitHostForm(this, 1, owner ? owner->WindowNr() : 1);
    m_processing.ReadSettings();
}

void MultiRxProcessing::RxComData(QString& text, int index) { m_processing.RxComData(text, index); }

void MultiRxProcessing::SetPaused(int index, bool paused) { m_processing.pausevar(paused, index); }

bool MultiRxProcessing::FindCallsInGarbage() const { return m_processing.Options.findCallsInGarbage; }

QString MultiRxProcessing::MasterMatchinGarbage(const QString& word, const QString& pair) {
    return m_processing.MasterMatchinGarbage(word, pair, m_rxIndex, true);
}

RxBox* MultiRxProcessing::RxBoxFor(int index) { return index == m_rxIndex ? m_box.data() : nullptr; }

QColor MultiRxProcessing::RxTextColour() const {
    return DigitalWindow::ColourSetting(QStringLiteral("DigiRXTextcolor"), QString::number(kDigiRXTextColourDefault));
}

QColor MultiRxProcessing::CallStatusColor(const QString& call, int radioNr, bool& countryKnown) {
    return Installed(gDigitalLogger).CallStatusColor(call, radioNr, countryKnown);
}

void MultiRxProcessing::CalltextList(const QString& call) {
    if (!m_owner || GetSetting(QStringLiteral("RXWindowaddtoGrab"), QStringLiteral("True")).compare(QLatin1String("True"), Qt::CaseInsensitive) != 0)
        return;
    // The owner's rules hold: no dupes when so set, never the own call or the call being worked.
    m_owner->CalltextList(call);
}

void MultiRxProcessing::RemoveCallfromList(const QString& call) { (void)call; }

// ================================================================ the macro expander

DigitalInitStringExpander& DigitalInitStringExpander::Instance() {
    static DigitalInitStringExpander expander;
    return expander;
}

QString DigitalInitStringExpander::StringSubstitutions(const QString& text) {
    return TovoLoggerCommon::StringSubstitutions(text);
}
