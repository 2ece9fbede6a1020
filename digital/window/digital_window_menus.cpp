// The digital window's menus: the Setup options and their settings, the setup dialog and the
// restart after it, the engine choice, the daily text output of the main RX box, the mixer,
// sending a text file, the pop-up menus (paste, sort order), digital call stacking and help.

#include "digital/window/digital_window_menus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/window/digital_twin.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/window/digital_window.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

constexpr int kMenusHelpContext = 15;

bool MenusIsTrue(const QString& value) { return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// "MMDDYYYY" of a UTC instant: the day part of the output file's name.
QString MenusDayOf(const QDateTime& utc) { return utc.toString(QStringLiteral("MMddyyyy")); }

// The start and stop lines of the output file, framed by empty lines.
QByteArray MenusOutputLine(const char* what, const QDateTime& utc) {
    const QString line = QStringLiteral("\r\n\r\n") + QString::fromLatin1(what) +
                         utc.date().toString(TovoLoggerCommon::ShortDateFormat()) + QLatin1Char(' ') +
                         utc.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("Z \r\n\r\n\r\n");
    return line.toUtf8();
}

// Qt flips a checkable entry before it reports the click; the commands flip it themselves, as
// they do when another part runs them, so the click's own flip is taken back first.
template <class F>
void MenusConnect(DigitalWindow* window, QAction* action, F command) {
    QObject::connect(action, &QAction::triggered, window, [action, command](bool) {
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        command();
    });
}

}  // namespace

// ================================================================ the dialog's opener

void DigitalWindowSetupHost::SaveEngineSettings(int windowNr) {
    (void)windowNr;
    if (!m_window) return;
    if (m_window->PSKEngine && m_window->PSKLoaded) m_window->PSKEngine->SavePSKSettings();
    m_window->SaveMMTTYSetups();
}

QString DigitalWindowSetupHost::MacroSetOf(const QString& interfaceType) {
    if (interfaceType == QLatin1String("MMVARI")) return QStringLiteral("SoundcardPSK");
    if (interfaceType == QLatin1String("Other")) return QStringLiteral("Other");
    if (interfaceType == QLatin1String("Dxp38")) return QStringLiteral("Dxp38");
    return QStringLiteral("SoundcardRTTY");
}

QString DigitalWindowSetupHost::MacroSetName(int windowNr) const {
    (void)windowNr;
    return m_window ? MacroSetOf(m_window->InterfaceType) : gMacroSetName2;
}

QList<int> DigitalWindowSetupHost::RestartOrder(int windowNr, const QString& interfaceType) {
    const int other = windowNr == 2 ? 1 : 2;
    if (interfaceType == QLatin1String("MMVARI")) return {windowNr, other};
    return {other, windowNr};
}

// ================================================================ the restart after Save

namespace {
int gMenusRestartEndLimitMs = DigitalWindowSetupHost::kRestartEndLimitMs;
int gMenusRestartFldigiReadyLimitMs = DigitalWindowSetupHost::kRestartFldigiReadyLimitMs;
int gMenusRestartMmttyReadyLimitMs = DigitalWindowSetupHost::kRestartMmttyReadyLimitMs;
constexpr int kMenusRestartCheckMs = 50;
}  // namespace

// The restart of both windows' engines after the dialog's Save. Each window of the order in
// turn: its engine stopped, then (once the engine reports it has ended, or after the time-out)
// the engine its settings now name started, then (once that engine is up, or after the
// time-out) the next window. The windows themselves stay; the engine starts read the dialog's
// settings again. Nothing here waits inside an event loop of its own.
class DigitalWindowRestart : public QObject {
public:
    DigitalWindowRestart(QList<int> order, int openerNr, QString openerSet)
        : QObject(qApp), m_order(std::move(order)), m_openerNr(openerNr), m_openerSet(std::move(openerSet)) {
        m_check.setSingleShot(true);
        connect(&m_check, &QTimer::timeout, this, [this] { Check(); });
    }

    static QPointer<DigitalWindowRestart>& Running() {
        static QPointer<DigitalWindowRestart> running;
        return running;
    }

    void Begin() { QTimer::singleShot(0, this, [this] { Next(); }); }

    // A Save during a restart: the whole restart runs once more when this one ends.
    void Again(QList<int> order, int openerNr, QString openerSet) {
        m_again = true;
        m_againOrder = std::move(order);
        m_againOpenerNr = openerNr;
        m_againOpenerSet = std::move(openerSet);
    }

private:
    void Next() {
        if (m_order.isEmpty()) {
            Finish();
            return;
        }
        const int n = m_order.takeFirst();
        QPointer<DigitalWindow> w = DigitalWindows::Loaded(n);
        if (!w) {
            Next();
            return;
        }
        // The opener's MMVARI settings were saved before the dialog; the other window's now.
        if (n != m_openerNr && w->PSKEngine && w->PSKLoaded) w->PSKEngine->SavePSKSettings();
        QPointer<FldigiEngine> fldigi = w->Fldigi;
        if (fldigi) {
            // fldigi says when its process has gone; the check then runs at once.
            connect(fldigi, &FldigiEngine::Stopped, this, [this] { Check(); });
            connect(fldigi, &QObject::destroyed, this, [this] { Check(); });
        }
        CommonWithVemb::Guard(QStringLiteral("DigitalInterface"), "mnusettings_Click", [&] {
            if (w->PSKEngine) w->UnloadPSKEngine();
            if (w->Mmtty) DigitalWindowSetupHost::ReleaseMmtty(*w);
            if (w->Fldigi || w->InterfaceType == QLatin1String("Fldigi")) w->UnloadFldigi();
        });
        Await(n, gMenusRestartEndLimitMs, [fldigi] { return !fldigi || !fldigi->IsRunning(); },
              QStringLiteral("the engine did not end in time; it is started again"), [this, n, w] { Start(n, w); });
    }

    void Start(int n, QPointer<DigitalWindow> w) {
        if (!w) {
            Next();
            return;
        }
        CommonWithVemb::Guard(QStringLiteral("DigitalInterface"), "mnusettings_Click", [&] {
            // Each switch stored the window's engine; that is the engine to start.
            if (GetSetting(w->Twin().lastUsedKey, QStringLiteral("MMVARI")) == QLatin1String("MMVARI"))
                w->InitPSKInterface();
            else
                w->InitRTTYInterface();
        });
        if (!w) {
            Next();
            return;
        }
        int limit = 0;
        if (w->Fldigi) {
            limit = gMenusRestartFldigiReadyLimitMs;
            connect(w->Fldigi, &FldigiEngine::Started, this, [this] { Check(); });
            connect(w->Fldigi, &QObject::destroyed, this, [this] { Check(); });
        } else if (w->Mmtty) {
            limit = gMenusRestartMmttyReadyLimitMs;
        }
        // fldigi is up once it answers, MMTTY once it is loaded; a start that failed has said
        // so and left no engine. The other engines are up when their start returns.
        Await(n, limit,
              [w] {
                  if (!w) return true;
                  if (w->Fldigi) return w->FldigiLoaded == 1;
                  if (w->Mmtty) return w->MMTTYLoaded == 1;
                  return true;
              },
              QStringLiteral("the engine did not report ready in time"), [this] { Next(); });
    }

    // Runs then once done() holds, checked now and whenever the engine reports or a short
    // timer runs out; after limitMs it runs then anyway, with the reason on the status bar.
    void Await(int n, int limitMs, std::function<bool()> done, QString late, std::function<void()> then) {
        m_n = n;
        m_done = std::move(done);
        m_late = std::move(late);
        m_then = std::move(then);
        m_clock.start();
        m_limitMs = limitMs;
        QTimer::singleShot(0, this, [this] { Check(); });
    }

    void Check() {
        if (!m_then) return;
        m_check.stop();
        const bool done = m_done();
        if (!done && m_clock.elapsed() < m_limitMs) {
            m_check.start(kMenusRestartCheckMs);
            return;
        }
        if (!done)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Digital Interface %1: ").arg(m_n) + m_late, true, false, m_n);
        std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        m_done = nullptr;
        then();
    }

    void Finish() {
        if (DigitalWindow* opener = DigitalWindows::Loaded(m_openerNr)) {
            // The message buttons of the opener come back with the set the dialog showed.
            opener->MacroSetName = m_openerSet;
            opener->LoadMacros(m_openerSet);
            opener->Timer2->start();
        }
        CommonWithVemb::RefocusEntryWindow();
        if (m_again) {
            auto* again = new DigitalWindowRestart(m_againOrder, m_againOpenerNr, m_againOpenerSet);
            Running() = again;
            again->Begin();
        } else if (Running() == this) {
            Running() = nullptr;
        }
        deleteLater();
    }

    QList<int> m_order;
    int m_openerNr;
    QString m_openerSet;
    QTimer m_check;
    QElapsedTimer m_clock;
    int m_limitMs = 0;
    int m_n = 0;
    std::function<bool()> m_done;
    std::function<void()> m_then;
    QString m_late;
    bool m_again = false;
    QList<int> m_againOrder;
    int m_againOpenerNr = 0;
    QString m_againOpenerSet;
};

bool DigitalWindowSetupHost::IsRestarting() { return !DigitalWindowRestart::Running().isNull(); }

void DigitalWindowSetupHost::SetRestartLimits(int endMs, int fldigiReadyMs, int mmttyReadyMs) {
    if (endMs > 0) gMenusRestartEndLimitMs = endMs;
    if (fldigiReadyMs > 0) gMenusRestartFldigiReadyLimitMs = fldigiReadyMs;
    if (mmttyReadyMs > 0) gMenusRestartMmttyReadyLimitMs = mmttyReadyMs;
}

void DigitalWindowSetupHost::ReleaseMmtty(DigitalWindow& window) { window.ReleaseMmttyForSwap(); }

void DigitalWindowSetupHost::RestartDigitalWindows() {
    if (!m_window) return;
    m_window->SetupMacroRows();
    const int n = m_window->WindowNr();
    QList<int> order = RestartOrder(n, m_window->InterfaceType);
    if (DigitalWindowRestart* running = DigitalWindowRestart::Running()) {
        running->Again(order, n, gMacroSetName2);
        return;
    }
    auto* restart = new DigitalWindowRestart(order, n, gMacroSetName2);
    DigitalWindowRestart::Running() = restart;
    restart->Begin();
}

void DigitalWindowSetupHost::ReinitialiseDxp38(int windowNr) {
    if (DigitalWindow* w = DigitalWindows::Loaded(windowNr); w && w->Dxp38) w->Dxp38->InitializeDXP38();
}

// ================================================================ state and wiring

struct DigitalWindow::MenuState {
    std::unique_ptr<DigitalWindowSetupHost> host;
    QFile output;
    QString outputDay;  // MMDDYYYY the open file was opened for
    bool outputOn = false;
};

void DigitalWindow::BuildMenuCommands() {
    m_menuState = std::make_shared<MenuState>();
    m_menuState->host = std::make_unique<DigitalWindowSetupHost>(this);

    MenusConnect(this, mnusettings, [this] { mnusettings_Click(); });
    for (int i = 0; i < 5; ++i) MenusConnect(this, mnumodedisplay[i], [this, i] { mnumodedisplay_Click(i); });
    MenusConnect(this, mnuAutoTRXUpdateSwitch, [this] { mnuAutoTRXUpdateSwitch_Click(); });
    MenusConnect(this, mnuBringToForeground, [this] { mnuBringToForeground_Click(); });
    MenusConnect(this, mnuAFCwithCQ, [this] { mnuAFCwithCQ_Click(); });
    MenusConnect(this, mnuNetOnOffwithRun, [this] { mnuNetOnOffwithRun_Click(); });
    MenusConnect(this, mnuHoverMode, [this] { mnuHoverMode_Click(); });
    MenusConnect(this, mnuRtClick, [this] { mnuRtClick_Click(); });
    MenusConnect(this, mnuEnableRXWinCallPause, [this] { mnuEnableRXWinCallPause_Click(); });
    MenusConnect(this, mnuTextOutput, [this] { mnuTextOutput_Click(); });
    MenusConnect(this, mnusendtxtfile, [this] { mnusendtxtfile_Click(); });
    for (int i = 0; i < 4; ++i)
        MenusConnect(this, mnuEnableDigCallstack[i], [this, i] { mnuEnableDigCallstack_Click(i); });
    for (int i = 0; i < 2; ++i) MenusConnect(this, mnuSortOrder[i], [this, i] { mnuSortOrder_Click(i); });
    for (int i = 0; i < 2; ++i)
        if (auto* mixer = mnusound->findChild<QAction*>(QStringLiteral("mnusoundmixer%1").arg(i)))
            MenusConnect(this, mixer, [this, i] { mnusoundmixer_Click(i); });
    connect(TextOutputDateTimer, &QTimer::timeout, this, [this] { TextOutputDateTimer_Timer(); });

    // "&Help" has no entries: opening it is the command.
    if (auto* help = MenuBar->findChild<QMenu*>(QStringLiteral("mnuHelpHelp")))
        connect(help, &QMenu::aboutToShow, this, [this, help] {
            QTimer::singleShot(0, help, [help] { help->close(); });
            mnuHelpHelp_Click();
        });

    // The pop-up menus of the RX boxes, the TX box and the grab list.
    mnudigitalif = new QMenu(QStringLiteral("DigitalIf"), this);
    mnudigitalif->setObjectName(QStringLiteral("mnudigitalif"));
    QAction* clearRx = mnudigitalif->addAction(QStringLiteral("Clear RX"));
    clearRx->setObjectName(QStringLiteral("mnuClearRX"));
    mnudigitalif->addAction(QStringLiteral("Clear TX"))->setObjectName(QStringLiteral("mnuClearTX"));
    mnudigitalif->addAction(QStringLiteral("Empty RX Window Buffer"))->setObjectName(QStringLiteral("mnuEmptyRXBuffer"));
    connect(clearRx, &QAction::triggered, this, [this] { ClearRx_Click(); });
    mnuDigitalTX = new QMenu(QStringLiteral("DigitalTX"), this);
    mnuDigitalTX->setObjectName(QStringLiteral("mnuDigitalTX"));
    mnuDigitalTX->addAction(m_twin.n == 2 ? QStringLiteral("Clear TX") : QStringLiteral("Clear Tx"))
        ->setObjectName(QStringLiteral("mnuClearTx"));
    mnuPastetext = mnuDigitalTX->addAction(QStringLiteral("Paste"));
    mnuPastetext->setObjectName(QStringLiteral("mnuPastetext"));
    connect(mnuPastetext, &QAction::triggered, this, [this] { mnuPastetext_Click(); });
    // The grab list's pop-up (with the sort order) is built with the grab list.
    if (auto* sort = findChild<QMenu*>(QStringLiteral("mnuSort")); sort && m_twin.n == 1)
        connect(sort, &QMenu::aboutToShow, Timer2, &QTimer::stop);
    mnuNomenu = new QMenu(QStringLiteral("Nomenu"), this);
    mnuNomenu->setObjectName(QStringLiteral("mnuNomenu"));
    // Opening a menu keeps the keyboard here while the operator chooses.
    connect(mnudigitalif, &QMenu::aboutToShow, Timer2, &QTimer::stop);
}

// ================================================================ Settings

void DigitalWindow::mnusettings_Click() { OpenSetup(false); }

void DigitalWindow::OpenSetupOnMessages() { OpenSetup(true); }

void DigitalWindow::OpenSetup(bool atMessages) {
    CommonWithVemb::Guard(this, "mnusettings_Click", [&] {
        // The dialog's opener saves the engine settings, hands over the button set, shows the
        // dialog and, after Save, has this window restart both windows.
        if (atMessages)
            DigitalSetup::OpenAtMessages(*m_menuState->host, m_twin.n, this);
        else
            DigitalSetup::OpenFromSettingsMenu(*m_menuState->host, m_twin.n, this);
    });
}

// ================================================================ Interface

void DigitalWindow::mnumodedisplay_Click(int index) {
    CommonWithVemb::Guard(this, "mnumodedisplay_Click", [&] {
        static const int kSwapTo[5] = {1, 0, 2, 3, 3};
        if (index >= 0 && index < 5) {
            PSKRTTYSwap(kSwapTo[index], 0);
            CommonWithVemb::RefocusEntryWindow();
        }
        Timer2->start();
    });
}

// ================================================================ Setup options

void DigitalWindow::mnuAutoTRXUpdateSwitch_Click() {
    CommonWithVemb::Guard(this, "mnuAutoTRXUpdateSwitch_Click", [&] {
        const bool on = !mnuAutoTRXUpdateSwitch->isChecked();
        mnuAutoTRXUpdateSwitch->setChecked(on);
        m_autoOffset = on;
        SaveSetting(m_twin.autoOffsetKey, on);
        if (m_twin.n == 1)
            mnuAutoTRXUpdateSwitch->setText(QStringLiteral("Turn AutoTRXUpdate On/Off"));
        else
            mnuAutoTRXUpdateSwitch->setText(on ? QStringLiteral("Turn AutoTRXUpdate (Off)") : QStringLiteral("Turn AutoTRXUpdate (On)"));
    });
}

void DigitalWindow::mnuBringToForeground_Click() {
    CommonWithVemb::Guard(this, "mnuBringToForeground_Click", [&] {
        const bool on = !mnuBringToForeground->isChecked();
        mnuBringToForeground->setChecked(on);
        SaveSetting(QStringLiteral("DI1BringToForground"), on);
        if (DigitalWindow* other = DigitalWindows::Loaded(m_twin.n == 2 ? 1 : 2)) other->mnuBringToForeground->setChecked(on);
        Timer2->start();
    });
}

void DigitalWindow::mnuAFCwithCQ_Click() {
    CommonWithVemb::Guard(this, "mnuAFCwithCQ_Click", [&] {
        mnuAFCwithCQ->setChecked(!mnuAFCwithCQ->isChecked());
        // Kept at once, so that a program that ends without closing the window keeps it too.
        SaveSetting(m_twin.afcWithCqKey, mnuAFCwithCQ->isChecked());
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    });
}

void DigitalWindow::mnuNetOnOffwithRun_Click() {
    CommonWithVemb::Guard(this, "mnuNetOnOffwithRun_Click", [&] {
        mnuNetOnOffwithRun->setChecked(!mnuNetOnOffwithRun->isChecked());
        SaveSetting(m_twin.netWithRunKey, mnuNetOnOffwithRun->isChecked());
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    });
}

void DigitalWindow::mnuHoverMode_Click() {
    CommonWithVemb::Guard(this, "mnuHoverMode_Click", [&] {
        m_isHoverMode = !mnuHoverMode->isChecked();
        mnuHoverMode->setChecked(m_isHoverMode);
        SaveSetting(m_twin.hoverKey, m_isHoverMode);
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    });
}

void DigitalWindow::mnuRtClick_Click() {
    CommonWithVemb::Guard(this, "mnuRtClick_Click", [&] {
        m_isRightClickReturn = !mnuRtClick->isChecked();
        mnuRtClick->setChecked(m_isRightClickReturn);
        SaveSetting(m_twin.rightClickKey, m_isRightClickReturn);
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    });
}

void DigitalWindow::mnuEnableRXWinCallPause_Click() {
    CommonWithVemb::Guard(this, "mnuEnableRXWinCallPause_Click", [&] {
        const bool on = !mnuEnableRXWinCallPause->isChecked();
        mnuEnableRXWinCallPause->setChecked(on);
        SaveSetting(QStringLiteral("EnableRXWinCallPause"), on);
        if (DigitalWindow* other = DigitalWindows::Loaded(m_twin.n == 2 ? 1 : 2)) other->mnuEnableRXWinCallPause->setChecked(on);
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    });
}

// ================================================================ text output

QString DigitalWindow::TextOutputPath() const {
    return Platform::DataPath(MenusDayOf(CW::UtcNow()) + m_twin.outputFileSuffix);
}

bool DigitalWindow::IsTextOutputOn() const { return m_menuState && m_menuState->outputOn; }

bool DigitalWindow::OpenTextOutput() {
    MenuState& s = *m_menuState;
    const QDateTime now = CW::UtcNow();
    s.output.setFileName(Platform::DataPath(MenusDayOf(now) + m_twin.outputFileSuffix));
    if (!s.output.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    s.outputDay = MenusDayOf(now);
    if (s.output.write(MenusOutputLine("Output Started: ", now)) < 0 || !s.output.flush()) return false;
    return true;
}

void DigitalWindow::CloseTextOutput() {
    MenuState& s = *m_menuState;
    if (!s.output.isOpen()) return;
    s.output.write(MenusOutputLine("Output Stopped: ", CW::UtcNow()));
    s.output.close();
}

void DigitalWindow::mnuTextOutput_Click() {
    MenuState& s = *m_menuState;
    if (s.outputOn) {
        SaveSetting(m_twin.textOutputKey, false);
        TextOutputDateTimer->stop();
        mnuTextOutput->setChecked(false);
        s.outputOn = false;
        CloseTextOutput();
        return;
    }
    const bool started = CommonWithVemb::Guard(this, "mnuTextOutput_Click", [&] {
        if (!OpenTextOutput()) throw FileError::Access(s.output.fileName());
        CommonWithVemb::RefocusEntryWindow();
        SaveSetting(m_twin.textOutputKey, true);
        TextOutputDateTimer->start();
        mnuTextOutput->setChecked(true);
        s.outputOn = true;
        Timer2->start();
    });
    if (started) return;
    // A failed start leaves nothing running, and the setting off so that the next load does
    // not try again.
    CloseTextOutput();
    s.outputOn = false;
    mnuTextOutput->setChecked(false);
    SaveSetting(m_twin.textOutputKey, false);
    TextOutputDateTimer->stop();
}

void DigitalWindow::StartTextOutput() {
    // A settings load during a running output (an engine start) keeps the output going.
    if (!IsTextOutputOn()) mnuTextOutput_Click();
}

void DigitalWindow::TextOutputDateTimer_Timer() {
    TextOutputDateTimer->stop();
    MenuState& s = *m_menuState;
    if (!s.outputOn) return;
    if (MenusDayOf(CW::UtcNow()) != s.outputDay) {
        // The old day's file ends with its stop line and is closed before the new one opens.
        s.outputOn = false;
        mnuTextOutput->setChecked(false);
        CloseTextOutput();
        mnuTextOutput_Click();
    }
    if (s.outputOn) TextOutputDateTimer->start();
}

void DigitalWindow::StopTextOutputAtUnload() {
    TextOutputDateTimer->stop();
    if (!m_menuState || !m_menuState->outputOn) return;
    m_menuState->outputOn = false;
    CloseTextOutput();
}

void DigitalWindow::PrintToTextOutput(const QString& text, int index) {
    DigitalWindow* w = nullptr;
    if (index == m_twin.mainBase || index == m_twin.mainBase + 4)
        w = this;
    else if (index == 0 || index == 4)
        w = DigitalWindows::Loaded(1);
    else if (index == 5 || index == 9)
        w = DigitalWindows::Loaded(2);
    if (!w || !w->m_menuState || !w->m_menuState->outputOn || !w->mnuTextOutput->isChecked()) return;
    QFile& file = w->m_menuState->output;
    if (!file.isOpen()) return;
    // Written as received, with no line end of its own; a failed write loses only this piece.
    if (file.write(text.toUtf8()) >= 0) file.flush();
}

// ================================================================ mixer, text file, paste

int DigitalWindow::MixerDeviceNumber(int index) const {
    if (InterfaceType == QLatin1String("MMVARI")) {
        QString value = PSKEngine ? PSKEngine->SoundCardText : QString();
        if (m_twin.n == 1 && value.contains(QLatin1Char(','))) value = value.section(QLatin1Char(','), index == 0 ? 0 : 1, index == 0 ? 0 : 1);
        return value.trimmed().toInt();
    }
    if (InterfaceType == QLatin1String("MMTTY")) {
        QString ini = GetSetting(m_twin.n == 2 ? QStringLiteral("MMTTY2 Path") : QStringLiteral("MMTTY1 Path"), QString());
        ini.replace(QStringLiteral("MMTTY.EXE"), QStringLiteral("MMTTY.INI"));
        if (ini.isEmpty() || !QFileInfo::exists(ini)) return 0;
        return Platform::IniFile::ReadValue(ini, QStringLiteral("Define"), QStringLiteral("SoundDevice"), QStringLiteral("0"))
            .trimmed()
            .toInt();
    }
    return 0;
}

void DigitalWindow::mnusoundmixer_Click(int index) {
    CommonWithVemb::Guard(this, "mnusoundmixer_Click", [&] {
        if (m_twin.n == 2 && CW::IsVistaOrLater()) {
            MsgBox(QStringLiteral("Unable to use this feature with Vista.\rPlease use Vista's built-in Mixer controls."));
            return;
        }
        // The mixer program this command names is a Windows program that does not exist
        // here; the request is traced so that the operator's choice is not lost without a word.
        const QString command = (index == 0 ? QStringLiteral("sndvol32.exe /r /D ") : QStringLiteral("sndvol32.exe /D ")) +
                                QString::number(MixerDeviceNumber(index));
        TovoLoggerCommon::TraceLine(m_twin.formName + QStringLiteral(" mixer not available: ") + command,
                                    TovoLoggerCommon::kTraceDigital);
        Timer2->start();
    });
}

void DigitalWindow::mnusendtxtfile_Click() {
    const bool done = CommonWithVemb::Guard(this, "mnusendtxtfile_Click", [&] {
        Platform::FileDialogRequest request;
        request.title = QStringLiteral("Open Files");
        request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All files (*.*)|*.*");
        const QString path = Platform::ShowFileDialog(request, this);
        if (path.isEmpty()) return;
        // The file is sent from where it was chosen; the current folder stays the data folder.
        SendTextFile(path);
    });
    if (!done) {
        CommonWithVemb::RefocusEntryWindow();
        Timer2->start();
    }
}

void DigitalWindow::mnuPastetext_Click() {
    CommonWithVemb::Guard(this, "mnuPastetext_Click", [&] { rtfTx->setPlainText(QGuiApplication::clipboard()->text()); });
}

// ================================================================ sort order, call stacking, help

void DigitalWindow::mnuSortOrder_Click(int index) {
    CommonWithVemb::Guard(this, "mnuSortOrder_Click", [&] {
        if (index < 0 || index > 1) return;
        SetSortOrder(index);
        SaveSetting(m_twin.sortOrderKey, index);
        Timer2->start();
    });
}

void DigitalWindow::mnuEnableDigCallstack_Click(int index) {
    CommonWithVemb::Guard(this, "mnuEnableDigCallstack_Click", [&] {
        if (index < 0 || index > 3) return;
        DigitalWindow* other = DigitalWindows::Loaded(m_twin.n == 2 ? 1 : 2);
        for (DigitalWindow* w : {static_cast<DigitalWindow*>(this), other})
            if (w)
                for (int i = 0; i < 4; ++i) w->mnuEnableDigCallstack[i]->setChecked(i == index);
        // Entry 2 turns on multipliers first, which the call stack serves as first in, first out.
        SaveSetting(QStringLiteral("EnableDigCallstack"), index != 3);
        SaveSetting(QStringLiteral("DCSLastInFirstOut"), index);
        Timer2->start();
    });
}

void DigitalWindow::mnuHelpHelp_Click() {
    CommonWithVemb::Guard(this, "mnuHelpHelp_Click", [&] {
        TovoLoggerCommon::SetHelpContext(this, kMenusHelpContext);
        TovoLoggerCommon::ShowHelpPage(kMenusHelpContext);
    });
}
