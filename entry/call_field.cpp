// The call field of the entry window: every change of the typed call updates the window's
// contact, its dupe and multiplier colours, the check and log windows and the keying
// program, and runs the typed commands and the CW auto-send.
//
// Colouring must keep up with typing on large logs: a keystroke costs the indexed dupe test
// here; the multiplier tests follow on the next schedule tick (Scheduler::SetCallChangeGroup),
// never a scan of the log.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "network/serial_numbers_table.h"
#include "core/mode.h"
#include "station/scheduler.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_network.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_fields.h"
#include "contest/globals.h"
#include "digital/window/digital_window.h"
#include "entry/entry_window.h"
#include "logdb/log_queries.h"
#include "entry/globals.h"
#include "logdb/beacon_list.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "messages/globals.h"
#include "logdb/country.h"
#include "logdb/packet_spot.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

using CommonWithVemb::GetSetting;

namespace {

const QString kCQFrequency = QStringLiteral("CQ-Frequency");

bool IsOn(const QString& key, const char* fallback) {
    return GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QStringLiteral("TRUE");
}

bool IsQuickEditOf(int radioNr) {
    return ContactHooks::QuickEditRadioNr && ContactHooks::QuickEditRadioNr() == radioNr;
}

bool IsAnyQuickEdit() { return ContactHooks::QuickEditRadioNr && ContactHooks::QuickEditRadioNr() != 0; }

using EntryFields::SetTextColor;

// Routes focus changes of the call field and the boxes to the window's handlers.
class FieldFocusFilter : public QObject {
public:
    explicit FieldFocusFilter(EntryWindow* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The call field and frame offer the View menu in place of the text box's own menu; a
        // left click on the frame takes its call on to the exchange, as Space does.
        if (event->type() == QEvent::ContextMenu && (watched == m_window->CallSign || watched == m_window->CallFrame)) {
            m_window->mnu_View->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && watched == m_window->CallFrame) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && gEntryFieldHooks.SpacePressed)
                gEntryFieldHooks.SpacePressed(*m_window);
            return false;
        }
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::FocusIn) {
            if (m_window->HandKeyboardBack()) return false;
            if (box == m_window->CallSign)
                m_window->CallSign_GotFocus();
            else
                m_window->ExchangeField_GotFocus(box);
            // The text box's own focus handling selects all on Tab when nothing is selected;
            // a caret placed by the handler is put back after it, unless a pre-fill has
            // filled the box since (it then holds its selection).
            if (!box->hasSelectedText()) {
                const int at = box->cursorPosition();
                const QString text = box->text();
                QTimer::singleShot(0, box, [box, at, text] {
                    if (box->hasFocus() && box->text() == text) box->setCursorPosition(at);
                });
            }
        } else if (box == m_window->CallSign) {
            m_window->CallSign_LostFocus();
        } else if (box == m_window->SectionText) {
            m_window->SectionText_LostFocus();
        }
        return false;
    }

private:
    EntryWindow* m_window;
};

}  // namespace

// ================================================================ wiring

void EntryWindow::ConnectEntryFields() {
    auto* filter = new FieldFocusFilter(this);
    CallSign->installEventFilter(filter);
    CallFrame->installEventFilter(filter);
    connect(CallSign, &QLineEdit::textChanged, this, [this] { CallSign_Change(); });
    // Any change the operator makes to an exchange box makes the exchange his own, also one
    // that types no character (Backspace in the zone box, Delete, cut, paste): a box he
    // emptied is logged empty and checked as such, never filled again from a default.
    for (QLineEdit* box : ExchangeBoxes())
        connect(box, &QLineEdit::textEdited, this, [this] { ExchangeTyped = true; });
    for (QLineEdit* box : m_fields) {
        box->installEventFilter(filter);
        // An error must not leave through the signal; it is reported under the box's name.
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            CommonWithVemb::Guard(kEntryWindowName, box->objectName() + QStringLiteral("_Change"),
                                  [&] { ExchangeField_Change(box); });
        });
    }
}

std::array<QLineEdit*, 8> EntryWindow::ExchangeBoxes() const {
    return {CQZoneText, GridSquareText, Exchange1Text, SectionText, NameText, MiscText, PowerText, SSExchange};
}

// ================================================================ colours

QColor EntryWindow::CallColor() const { return CallSign->palette().color(QPalette::Text); }

void EntryWindow::SetCallColor(const QColor& color) { SetTextColor(CallSign, color); }

void EntryWindow::SetDupeColor() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    const QString call = contact->CallSign();
    if (VB::IsNumeric(call) || call.size() < 3) {
        SetCallColor(gColorBlue);
        return;
    }
    if (contact->IsDupe()) {
        lbl_Dupe->show();
        QColor color = gColorGrayText;
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        // A WAE station whose QTC traffic is still open is worth working again.
        if (contest && contest->name().startsWith(QLatin1String("WAE")) && !contact->IsQTCSR())
            color = gColorWindowText;
        SetCallColor(color);
        contact->SetPoints(0);
    } else {
        lbl_Dupe->hide();
    }
    if (!contact->IsWorkable()) SetCallColor(gColorGrayText);
    if (gEntryFieldHooks.RefreshEsmHint) gEntryFieldHooks.RefreshEsmHint(*this);
}

void EntryWindow::SetMultColor(bool ignoreCallLength) {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    const QString call = contact->CallSign();
    if (!ignoreCallLength && (call.size() < 2 || VB::IsNumeric(call))) {
        SetCallColor(gColorBlue);
        return;
    }
    const QString type = contact->ContactType();
    if (type == QLatin1String("D") || type == QLatin1String("N")) return;
    const int mults = contact->MultCount();
    if (mults == 1) {
        SetCallColor(gColorRed);
    } else if (mults >= 2) {
        SetCallColor(gColorGreen);
    } else if (!contact->IsWorkable()) {
        SetCallColor(gColorGrayText);
    } else {
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        const bool openQTC = contest && contest->name().startsWith(QLatin1String("WAE")) && !contact->IsQTCSR();
        SetCallColor(openQTC ? gColorGreen : gColorBlue);
    }
}

void EntryWindow::CheckDupeAndColor(bool keepColor) {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    if (gScheduler) gScheduler->SetCallChangeGroup();
    if (!IsQuickEditOf(m_radioNr) && stn) {
        if (stn->RadioFor(m_radioNr)) contact->UpdateContactInfoOn(m_radioNr);
    }
    const QString text = CallSign->text();
    if (TovoLoggerCommon::IsCallFormat(text)) SetDupeColor();
    if (text.isEmpty()) lbl_Dupe->hide();
    if (contact->CallSign().size() < 3 && !keepColor) SetCallColor(gColorBlue);
}

void EntryFields::SetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    if (p.color(QPalette::Text) == color && p.color(QPalette::WindowText) == color) return;
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// ================================================================ call frame

void EntryWindow::SetCallFrameColor(const CallFrameSpot& spot) {
    QColor color;
    if (spot.isDupe)
        color = gColorGrayText;
    else if (spot.multCount >= 2)
        color = gColorGreen;
    else if (spot.multCount == 1)
        color = gColorRed;
    else
        color = spot.isWorkable ? gColorBlue : gColorGrayText;
    SetTextColor(CallFrame, color);
    SetCallFrameCall(spot.call);
}

void EntryWindow::SetCallFrameCall(const QString& call) {
    if (call == kCQFrequency) SetTextColor(CallFrame, gColorBlack);
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (contest && contest->name().contains(QLatin1String("WAE"))) {
        if (!call.isEmpty() && CallSign->text().isEmpty()) QTCinfo->show();
    } else {
        const auto radio = stn ? stn->RadioFor(m_radioNr) : nullptr;
        const bool noCAT = radio && radio->IsNoRadio();
        if (noCAT && !IsOn(QStringLiteral("Show NonWorkable Spots"), "True") &&
            CallFrame->palette().color(QPalette::WindowText) == gColorGrayText) {
            CallFrame->setTitle(QString());
            return;
        }
    }
    CallFrame->setTitle(call);
}

void EntryWindow::stn_SpotAtFrequency(const std::shared_ptr<PacketSpot>& spot, int radioNr) {
    if (radioNr != m_radioNr) return;
    CommonWithVemb::Guard(kEntryWindowName, "stn_SpotAtFrequency", [&] {
        if (!spot) {
            SetCallFrameCall(QString());
            SetTextColor(CallFrame, gColorBlue);
            return;
        }
        if (spot->IsCQ()) {
            SetTextColor(CallFrame, gColorBlack);
            SetCallFrameCall(spot->CallSign());
            return;
        }
        if (BearingInfo) BearingInfo->setText(spot->BearingDescription());
        // The station just logged, found again where it was worked, leaves the status line
        // alone: a warning about that contact stays until the next call replaces it.
        const auto& logged = gLastLoggedContact[m_radioNr];
        if (!(logged && CallSign->text().isEmpty() && logged->CallSign() == spot->CallSign()))
            TovoLoggerCommon::StatusBarMessage(spot->Country().StationDescription(spot->CallSign()), false, false,
                                               m_radioNr);
        spot->SetCountryPrefix(spot->Country().CountryPrefix());
        SetCallFrameColor({spot->CallSign(), spot->IsDupe(), spot->CachedMultCount().value_or(0), spot->IsWorkable()});
        SetRunBox();
    });
}

QString EntryWindow::CallFrameCall() const {
    const QString caption = CallFrame->title();
    if (caption == kCQFrequency) return QString();
    return caption.section(QLatin1Char(' '), 0, 0).trimmed();
}

QString EntryWindow::CallOrLastCall() const {
    const QString call = CallSign->text();
    if (!call.isEmpty()) return call;
    return gEntryFieldHooks.LastLoggedCall ? gEntryFieldHooks.LastLoggedCall(m_radioNr) : QString();
}

QString EntryWindow::CallForLookup() const {
    const QString call = CallSign->text();
    if (!call.isEmpty()) return call;
    const QString framed = CallFrameCall();
    if (!framed.isEmpty()) return framed;
    return gEntryFieldHooks.LastLoggedCall ? gEntryFieldHooks.LastLoggedCall(m_radioNr) : QString();
}

// ================================================================ the change chain

namespace {
bool CallFieldDigitalWindowLoaded() { return TovoLoggerCommon::IsDigitalWindowLoaded(); }
}  // namespace

void EntryWindow::CallSign_Change() {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("EntryWindow Callsign_Changed"), TovoLoggerCommon::kTraceGeneral);
    CommonWithVemb::Guard(kEntryWindowName, "Callsign_Change", [&] {
        const QString call = CallSign->text();
        if (call.isEmpty()) {
            IsExchangeAlreadySent = false;
            IsTUAlreadySent = false;
        }
        if (QApplication::overrideCursor() && gIsStartupComplete) QApplication::restoreOverrideCursor();
        if (SettingProspectiveCall) return;
        const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
        if (!contact) return;  // before the window's load
        const bool quickEdit = IsQuickEditOf(m_radioNr);

        // The exchange that Space filled in from the call history goes with the call.
        if (!quickEdit && !ExchangeTyped && IsOn(QStringLiteral("ClearPopulatedExch"), "False")) {
            for (QLineEdit* box : ExchangeBoxes())
                if (!box->isHidden()) box->clear();
        }
        if (call.isEmpty() && gEntryFieldHooks.RefreshEsmHint) gEntryFieldHooks.RefreshEsmHint(*this);

        // Typed commands: consumed whatever their outcome.
        if (call == QLatin1String("LOADSPOTS") || call == QLatin1String("BEACONS") ||
            call == QLatin1String("WIPELOG")) {
            CallSign->clear();
            if (call == QLatin1String("LOADSPOTS")) {
                DBInterface::LoadTestSpots();
            } else if (call == QLatin1String("BEACONS")) {
                DBInterface::ImportBeaconsFile();
            } else if (MsgBox(QStringLiteral("Do you really want to erase this log ?"), vbExclamation | vbYesNo,
                              QStringLiteral("Erase Log Validation"), this) == vbYes) {
                if (gMultiOpMode) {
                    gIsQsoNrExchangeOn = false;
                    if (EntryNetwork* net = EntryNetwork::First()) net->StartWipelogTimer();
                }
                DBInterface::DeleteAllContacts(gMultiOpMode);
                if (gEntryFieldHooks.ClearSerialNumbers) gEntryFieldHooks.ClearSerialNumbers();
            }
            return;
        }

        // CW auto-send of his call and the exchange once enough of the suffix is typed.
        const auto radio = stn ? stn->RadioFor(m_radioNr) : nullptr;
        if (RunBox->isChecked() && !quickEdit && radio) {
            const int threshold = GetSetting(QStringLiteral("AutoSend Threshold"), 0).toInt();
            if (threshold > 0 && gMode && gMode->IsCW(m_radioNr, radio->Frequency()) &&
                EnterSendsMessage::CallSuffixLength(call) >= threshold && !IsExchangeAlreadySent &&
                gEntryFieldHooks.SendInfo) {
                const int hisCall = GetSetting(QStringLiteral("HisCallButton"), 4).toInt();
                const int exchange = GetSetting(QStringLiteral("ExchangeButton"), 1).toInt();
                gEntryFieldHooks.SendInfo(*this, hisCall + exchange * 120 + 120, QString());
            }
        }
        gCallTypedSinceSend = true;
        // Typing a call in reply on the other radio ends the dueling CQs.
        if (gDuelingCQs && CallFieldDigitalWindowLoaded() && stn && gLastSentRadioNr != stn->FocusWindowNr())
            mnu_DuelingCQs_Click(0);

        // A call being typed ends the focus window's semi-automatic CQ; with the sent time in the
        // exchange, the time sent before goes too.
        if (CallFieldDigitalWindowLoaded() && call.size() > 1 && stn) {
            const int focusNr = stn->FocusWindowNr() == 2 ? 2 : 1;
            if (DigitalWindow* digital = DigitalWindows::Loaded(focusNr == 2 && gTwoWindow ? 2 : 1)) digital->SCQTimer->stop();
            if (gIsSentTimeExchange) {
                gSentTimeHHMM[focusNr] = 0;
                contact->SetMiscText(QString());
            }
        }

        // A CQ still going out stops when a call is typed in reply.
        if (RunBox->isChecked() && !call.isEmpty() && stn &&
            gLastSentKey == GetSetting(QStringLiteral("CQButton"), 0).toInt() &&
            gLastSentRadioNr == stn->FocusWindowNr() && gStopSendingCQ) {
            if (gSending && (gSending->IsSending() || gDigitalTransmitting)) gSending->StopSending(false);
            StopRepeat();
        }

        if (!call.isEmpty() && stn && stn->ActiveRadio() && stn->ActiveRadio()->RadioNr() == m_radioNr &&
            gEntryFieldHooks.KeyingCallChanged)
            gEntryFieldHooks.KeyingCallChanged(*this, call);

        if (call.size() <= 2) SetProspectiveCall(call, true);

        SpotLocalCallFreq = radio ? radio->Frequency() : 0;
        contact->SetCallSign(call);
        // An emptied call counts as typed only while no digital window could send it.
        gCallTypedSinceSend = !call.isEmpty() || !CallFieldDigitalWindowLoaded();

        if (gMultiOpMode && gEntryFieldHooks.StackCall) gEntryFieldHooks.StackCall(*this, *contact);
        if (gEntryFieldHooks.LogRefreshDupeTable) gEntryFieldHooks.LogRefreshDupeTable(call);
        if (!IsWiping && gCheckWindow && !SkipCheckUpdate) {
            QString field;
            const std::pair<QLineEdit*, const char*> boxes[] = {{Exchange1Text, "Exchange1"},
                                                                {SectionText, "Sect"},
                                                                {GridSquareText, "GridSquare"},
                                                                {NameText, "Name"},
                                                                {MiscText, "MiscText"}};
            for (const auto& [box, name] : boxes)
                if (!box->isHidden() && !box->text().isEmpty()) {
                    field = QString::fromLatin1(name);
                    break;
                }
            gCheckWindow->Update(call, Exchange1Text->text(), GridSquareText->text(), SectionText->text(),
                                 MiscText->text(), NameText->text(), field);
        }
        SkipCheckUpdate = false;

        CheckDupeAndColor(false);
        DigitalAfcOffOnTypedCall(call);

        const auto contest = stn ? stn->CurrentContest() : nullptr;
        if (!(contest && contest->IsVhfUhf())) {
            const bool wae = contest && contest->name().contains(QLatin1String("WAE"));
            QTCinfo->setVisible(wae);
            if (wae) {
                GetTotalQTCToSend();
                DBInterface::CountQTCsWithCall(call);
            }
            BearingInfo->setText(contact->BearingDescription());
        }
        SetDefaultZones();
        // A call box emptied by the wipe (after logging) leaves the status line alone: a warning
        // about the contact just logged stays until the next call's country replaces it.
        // A call box emptied otherwise (a typed frequency or mode carried out) tells again why a
        // contact from here would count nothing.
        if (!gQTCState.endsWith(QLatin1String("QTC")) && !(call.isEmpty() && IsWiping)) {
            const QString notCounted = call.isEmpty() ? NotCountedHere() : QString();
            if (!notCounted.isEmpty())
                TovoLoggerCommon::StatusBarMessage(notCounted, true, false, m_radioNr);
            else
                TovoLoggerCommon::StatusBarMessage(contact->Country().StationDescription(contact->CallSign()), false,
                                                   false, m_radioNr);
        }

        SpotIt->setEnabled(call.size() > 2 || call.isEmpty());
        Store->setEnabled(call.size() > 2);
        LogIt->setEnabled(call.size() > 2 && !quickEdit);
        if (RunBox->isChecked() && gEntryFieldHooks.ReserveSerialNr) gEntryFieldHooks.ReserveSerialNr(*this);
        if (gCheckWindow && CallColor() == gColorBlue) SetCallColor(gCheckWindow->DetermineColor(call));

        // A prefix part in an unusual place ("K1ABC/DL") is worth a second look.
        if (TovoLoggerCommon::NormalizedCall(call) != call && TovoLoggerCommon::StripCallSuffixes(call) == call)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Suspect Prefix"), true, false, m_radioNr);
        UserInfo->clear();
    });
}

void EntryWindow::CallSign_GotFocus() {
    TakeStationFocus();
    LastControl = CallSign;
    if (gEntryFieldHooks.RefreshEsmHint) gEntryFieldHooks.RefreshEsmHint(*this);
    const QString text = CallSign->text();
    if (IsSelectCallOnFocus) {
        CallSign->selectAll();
        return;
    }
    CallSign->setCursorPosition(std::min<int>(CallSelStart, int(text.size())));
    const qsizetype first = text.indexOf(QLatin1Char('?'));
    if (first >= 0) {
        const qsizetype last = text.lastIndexOf(QLatin1Char('?'));
        CallSign->setSelection(int(first), int(last - first + 1));
    }
}

void EntryWindow::CallSign_LostFocus() {
    if (IsAnyQuickEdit() || !stn) return;
    const auto contact = stn->CurrentContact(m_radioNr);
    const auto contest = stn->CurrentContest();
    if (contact && contest) contest->CallsignChanged(*contact);
}
