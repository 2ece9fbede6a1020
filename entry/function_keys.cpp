// The entry window's function-key buttons F1-F12: the message set of the window's mode and
// operating style, clicks and right clicks, the menu items that edit, import and export the
// sets, the contest's message files at a log's opening and the CTRLFx hand-over option.

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/call_history_commands.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "digital/window/digital_window.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contest_table.h"
#include "logdb/globals.h"
#include "logdb/message_files.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/msg_form.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

// The match is exact and case-sensitive. The button set and the right-click editor both rest on
// this test, so a new CW mode name has to be added here to reach either.
bool IsCWMode(const QString& mode) { return mode == QLatin1String("CW") || mode == QLatin1String("CW-R"); }

// A mode missing from this list counts as voice in ButtonKindFor, so its window would show the SSB
// messages.
bool IsDigitalMode(const QString& mode) {
    static const QStringList kDigital{"RTTY",  "PSK31", "PSK63",  "PSK125", "PSK250", "QPSK31", "QPSK63", "QPSK125",
                                      "QPSK250", "FSK", "GMSK",   "DOMINO", "HELL",   "FMHELL", "HELL80", "MT63",
                                      "THOR",  "THRB",  "THRBX",  "OLIVIA", "MFSK8",  "MFSK16"};
    return kDigital.contains(mode);
}

// The set a mode's buttons come from.
int ButtonKindFor(const QString& mode) {
    // The SSB set is the fallback, not a tested case: "USB", "AM" and the empty text used when
    // gMode is null end there alike.
    if (IsCWMode(mode)) return TovoLoggerCommon::kCWButtons;
    if (IsDigitalMode(mode)) return TovoLoggerCommon::kDigitalButtons;
    return TovoLoggerCommon::kSSBButtons;
}

// The message travels with the button in its "Tag" property, while the caption is only what the
// operator reads. Passing two empty texts blanks the button and removes its tooltip, which is how
// LoadButtons clears unused ones.
void FillButton(QPushButton* b, const QString& caption, const QString& message) {
    b->setText(caption);
    b->setProperty("Tag", message);
    b->setToolTip(message.isEmpty() && caption.isEmpty() ? QString() : QStringLiteral("Send ") + message);
}

// Right clicks on the buttons, as mouse-downs.
class SendButtonMouse : public QObject {
public:
    // The filter is a child of its button and is deleted with it, so sendBtn[index] must exist
    // before the filter is made.
    SendButtonMouse(EntryWindow* w, int index) : QObject(w->sendBtn[index]), m_window(w), m_index(index) {}

protected:
    // Returning true keeps the right press from the button itself. Other events return false and
    // go on to the button, which still turns a left press and release into clicked.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        const QPoint at = mouse->position().toPoint();
        // The 2 stands for the right button, the one value sendBtn_MouseDown acts on. It discards
        // the index, shift state and position.
        m_window->sendBtn_MouseDown(m_index, 2, 0, at.x() * 15, at.y() * 15);
        return true;
    }

private:
    EntryWindow* m_window;
    int m_index;
};

// The result is null without a station, without a window for that radio, or when the window is of
// another type, so callers must test it.
EntryWindow* FunctionKeysWindowOf(int radioNr) {
    return gStation ? dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr)) : nullptr;
}

}  // namespace

// Needs the twelve buttons to exist already, and must run once per window: a second run would
// connect clicked again, and one click would then call sendBtn_Click twice.
void EntryWindow::ConnectFunctionKeys() {
    for (int i = 0; i < 12; ++i) {
        QPushButton* b = sendBtn[i];
        b->setObjectName(QStringLiteral("sendBtn%1").arg(i));
        b->setToolTip(QStringLiteral("Send"));
        connect(b, &QPushButton::clicked, this, [this, i] { sendBtn_Click(i); });
        b->installEventFilter(new SendButtonMouse(this, i));
    }
}

// Shows one half of the mode's message rows on the twelve buttons. Run state and shift choose the
// half, the mode chooses the set, and an unchanged choice is skipped unless force is set. With
// useStoredShift the half follows the shift remembered from the last call, and the new shift
// counts only from the next one.
void EntryWindow::LoadButtons(bool shift, bool force, bool useStoredShift) {
    // Each step goes on without the one before: a set that cannot be read leaves the buttons
    // as they were, and nothing is reported.
    if (!useStoredShift) m_storedShift = shift;
    const bool running = IsRunning();
    // Rows 0-11 belong to running and rows 12-23 to search and pounce, with shift swapping them.
    // Running without shift compares true with false and gives 0; running with shift gives 12; not
    // running without shift compares false with false and gives 12; not running with shift gives
    // 0.
    const int offset = running == m_storedShift ? 12 : 0;
    const QString mode = gMode ? gMode->ContactMode(m_radioNr, -1) : QString();
    // Avoids reading the rows again when neither half nor mode changed. Callers that know the
    // messages themselves changed must pass force, since this test cannot see that.
    if (offset == m_loadedOffset && mode == m_loadedMode && !force) {
        m_storedShift = shift;
        return;
    }
    // Both are noted before the rows are read, so after a failed read the same mode and half are
    // not tried again without force.
    m_loadedOffset = offset;
    m_loadedMode = mode;
    QList<TovoLoggerCommon::MacroRow> rows;
    try {
        // Rows whose caption starts with # take no button. They are dropped before the rows are
        // numbered, so the rows after them move up one place.
        for (const TovoLoggerCommon::MacroRow& row : TovoLoggerCommon::MacroRows(ButtonKindFor(mode)))
            if (!row.caption.startsWith(QLatin1Char('#'))) rows << row;
    } catch (const std::exception&) {
        // With no rows left, the last loop blanks the twelve buttons.
        rows.clear();
    }
    std::array<bool, 12> filled{};
    // The second half is laid over the first, so a short second half shows the first half's
    // messages in its gaps. With 15 rows and offset 12, rows 0-11 fill the buttons, then rows
    // 12-14 replace buttons 0-2, and buttons 3-11 keep rows 3-11. Rows past the 24th are ignored.
    for (int i = 0; i < rows.size() && i < 24; ++i) {
        if (i >= 12 && offset == 0) continue;
        const int button = i % 12;
        FillButton(sendBtn[button], TovoLoggerCommon::CaptionSubstitution(rows[i].caption), rows[i].message);
        filled[button] = true;
    }
    // Buttons that got no row must be cleared, or they would go on sending a message of the set
    // shown before.
    for (int i = 0; i < 12; ++i)
        if (!filled[i]) FillButton(sendBtn[i], QString(), QString());
    m_storedShift = shift;
}

void EntryWindow::sendBtn_Click(int index) {
    CommonWithVemb::Guard(kEntryWindowName, "sendBtn_Click", [&] {
        // The lockout matters only when the typing window is not that of the active radio, because
        // sending then moves to the second radio while the first may still be transmitting.
        if (gSO2R && stn && stn->ActiveRadio() && stn->FocusWindowNr() != stn->ActiveRadio()->RadioNr()) {
            // Setting 1 lets the running transmission win: the click is dropped while the other
            // radio is not receiving.
            if (gSO2RSingleTxLockout == 1) {
                const auto other = OtherRadio();
                if (other && !other->isRX()) return;
            }
            // Setting 2 lets the new message win: digital sending is aborted in the loaded digital
            // windows of both radios, and the click goes on.
            if (gSO2RSingleTxLockout == 2) {
                const auto other = OtherRadio();
                if (other && !other->isRX())
                    for (int nr : {1, 2})
                        if (DigitalWindow* digital = DigitalWindows::Loaded(nr)) digital->AbortXmit();
            }
        }
        const bool digitalLoaded = TovoLoggerCommon::IsDigitalWindowLoaded();
        // The digital logger has to know the transmitting window before SendInfo starts the
        // message.
        if (digitalLoaded && gTwoWindow && gDigitalLogger && stn)
            gDigitalLogger->SetTransmittingDI(stn->FocusWindowNr());
        // The click moved the focus to the button. It goes back to the last entry field before
        // sending, so that typing continues there; a hidden, disabled or button control is passed
        // over.
        if (LastControl && LastControl->isVisible() && LastControl->isEnabled() &&
            !qobject_cast<QPushButton*>(LastControl))
            LastControl->setFocus();
        // The sending itself is a hook. Until one is installed, a click only does the steps above.
        if (gEntryKeyTargets.SendInfo) gEntryKeyTargets.SendInfo(*this, index, QString());
    });
}

void EntryWindow::sendBtn_MouseDown(int index, int button, int shift, int x, int y) {
    (void)index, (void)shift, (void)x, (void)y;
    if (button != 2) return;
    CommonWithVemb::Guard(kEntryWindowName, "sendBtn_MouseDown", [&] {
        const int focus = stn ? stn->FocusWindowNr() : m_radioNr;
        // A digital interface chosen for the focused window outranks the radio's mode: with focus
        // 2 and gDigitalMode2 at 1, a radio in CW still opens the digital messages.
        if ((focus == 1 && gDigitalMode1 > 0) || (focus == 2 && gDigitalMode2 > 0)) {
            EditDigitalKeys();
            return;
        }
        const QString mode = gMode ? gMode->ContactMode(m_radioNr, -1) : QString();
        if (IsCWMode(mode)) {
            EditCWKeys();
        } else if (mode == QLatin1String("USB") || mode == QLatin1String("LSB") || mode == QLatin1String("FM")) {
            // Stricter than ButtonKindFor: a mode such as AM or an empty one shows the SSB
            // buttons, yet a right click on them ends in the warning below.
            EditSSBKeys();
        } else {
            MsgBox(QStringLiteral("The program is unable to open the Function Key editor because the operating Mode "
                                  "is not set or Mode Control is set to Always: RTTY."),
                   vbExclamation, QStringLiteral("Unknown Operating Mode"), this);
        }
    });
}

// OpenMessageEditor returns only when the editor is closed, so both windows reload the edited
// texts. The reload is forced because mode and half are usually the same as before.
void EntryWindow::EditKeysOf(const QString& mode) {
    OpenMessageEditor(mode);
    for (int radio : {1, 2})
        if (EntryWindow* w = FunctionKeysWindowOf(radio)) w->LoadButtons(false, true, false);
}

void EntryWindow::EditCWKeys() { EditKeysOf(QStringLiteral("CW")); }
void EntryWindow::EditSSBKeys() { EditKeysOf(QStringLiteral("SSB")); }
void EntryWindow::EditDigitalKeys() { EditKeysOf(QStringLiteral("Digi")); }

// An editor still open is unloaded first, so two of them never edit the sets side by side. The
// form has no parent and is owned here: exec blocks until it closes, then it is deleted. When
// LoadMessages fails it is deleted without being shown.
void EntryWindow::OpenMessageEditor(const QString& mode) {
    MsgForm::UnloadEditor();
    auto* form = new MsgForm(nullptr);
    form->SetMsgFormType(1);
    form->SetMode(mode);
    if (form->LoadMessages())
        form->exec();
    delete form;
}

void EntryWindow::mnu_EditSendButtons_Click(int index) {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_EditSendButtons_Click", [&] {
        if (index == 0) EditCWKeys();
        else if (index == 1) EditSSBKeys();
        else if (index == 2) EditDigitalKeys();
    });
}

// The menu index is passed on as the button kind, so the order of the menu items has to match the
// values of the k...Buttons constants.
void EntryWindow::mnu_ImportFunctionkeysfromFile_Click(int index) {
    gSuspendRadioTimeout = true;
    TovoLoggerCommon::LoadMacrosFromFile(index, QString());
}

void EntryWindow::mnu_ExportFunctionkeystoFile_Click(int index) {
    gSuspendRadioTimeout = true;
    TovoLoggerCommon::SaveMacrosToFile(index, QString());
}

void EntryWindow::LoadFunctionKeysAndCallHist(bool loadCallHist) {
    // A message file stored without a folder is looked up from the current folder, so this must
    // come before the file checks below.
    QDir::setCurrent(Platform::DataFolder());
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!contest) return;
    for (int kind : {TovoLoggerCommon::kSSBButtons, TovoLoggerCommon::kCWButtons, TovoLoggerCommon::kDigitalButtons}) {
        QString file;
        try {
            file = DBInterface::GetMessageFileName(contest->name(), kind);
        } catch (const std::exception&) {
            continue;  // a contest without its row has no files
        }
        // A kind without a file, or whose file is gone, keeps the messages it has; the other kinds
        // are still loaded.
        if (!file.isEmpty() && QFileInfo(file).isFile()) TovoLoggerCommon::LoadMacrosFromFile(kind, file);
    }
    // The window may not be one of the station's yet (its own start): it fills its row here.
    LoadButtons(false, true, false);
    if (loadCallHist) CallHistoryCommands::OfferContestCallHistory(*this);
}

void EntryWindow::mnuCTRLFx_Toggle_Click() {
    QAction* item = MenuItem(QStringLiteral("mnu_SO2RToggleCtrlFx"));
    if (!item) return;
    item->setChecked(!item->isChecked());
    gCTRLFXToggle = item->isChecked();
    // A hand-over left pending under the former choice must not fire under the new one.
    gCtrlFxPending = false;
    // The option is one flag for the whole program, so the other window's menu tick has to follow.
    // The other window is dropped when it is this one or when two-window operation is off.
    auto* other = dynamic_cast<EntryWindow*>(m_radioNr == 2 ? gEntryWindow1 : gEntryWindow2);
    if (other == this || !gTwoWindow) other = nullptr;
    if (QAction* otherItem = other ? other->MenuItem(QStringLiteral("mnu_SO2RToggleCtrlFx")) : nullptr)
        otherItem->setChecked(gCTRLFXToggle);
    if (gCTRLFXToggle) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("CTRLFx Macro is on"), false, false, 0);
        if (other) TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("CTRLFx Macro is on"), false, false);
    } else {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("CTRLFx Macro is Off"), false, false, 0);
        if (other) TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("CTRLFx Macro is off"), false, false);
    }
    CommonWithVemb::SaveSetting(QStringLiteral("CTRLFX Toggle"), gCTRLFXToggle);
}
