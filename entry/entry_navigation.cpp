// Space and Tab: the field after the current one, and the pre-fill of the exchange when the
// operator leaves the call field. Pre-fill only ever fills empty fields, so it never undoes
// what the operator typed.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/log_queries.h"
#include "logdb/log_window_services.h"

namespace {

// The window's text boxes in tab order (the order of its focus chain), with their tab indexes.
QList<QLineEdit*> TextBoxesInTabOrder(QWidget* window) {
    // Walks Qt's focus chain from the window itself. The chain is a ring, so coming back to the
    // window ends the walk, and the guard of 10000 steps ends it should the ring never lead back.
    // A position in the returned list serves as the tab index.
    QList<QLineEdit*> boxes;
    QWidget* w = window->nextInFocusChain();
    for (int guard = 0; w && w != window && guard < 10000; ++guard, w = w->nextInFocusChain()) {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box || !window->isAncestorOf(box)) continue;
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;  // a spin box's own editor
        if (!boxes.contains(box)) boxes << box;
    }
    return boxes;
}

// isVisibleTo(window) asks whether the box would show if the window did, so the answer holds while
// the window itself is hidden. InfoTextBox is ruled out by its object name, so renaming that
// widget would make it a tab stop.
bool Usable(QWidget* window, QLineEdit* box) {
    return box->objectName() != QStringLiteral("InfoTextBox") && box->isVisibleTo(window) && box->isEnabled();
}

bool Empty(QLineEdit* box) { return box->text().isEmpty(); }
bool Shown(EntryWindow& w, QWidget* box) { return box->isVisibleTo(&w); }
bool ShownEmpty(EntryWindow& w, QLineEdit* box) { return Shown(w, box) && Empty(box); }

std::shared_ptr<Contest> CurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

QString ContestName() {
    const auto c = CurrentContest();
    return c ? c->name() : QString();
}

QString LogColumn(const QString& call, const QString& column) { return LoadedLogWindow().GetColumn(call, column); }

}  // namespace

// Picks the first usable box after aCtl that qualifies in the current QTC state and contest, else
// wraps round. With TestVariable true it only names the box and the focus stays where it is.
// Returns null when no box is usable and the state is QSO.
QWidget* EntryWindow::NextTab(QWidget* aCtl, bool TestVariable) {
    const QList<QLineEdit*> order = TextBoxesInTabOrder(this);
    QList<QLineEdit*> candidates;
    for (QLineEdit* box : order) {
        if (!Usable(this, box)) continue;
        // Dropped from the candidates altogether, so in the QSO state the sent number can be
        // neither the next stop nor the wrap target.
        if (box == SntNrText && gQTCState == QStringLiteral("QSO")) continue;
        candidates << box;
    }
    const auto contest = CurrentContest();
    auto qualifies = [&](QLineEdit* box) {
        // The two report boxes are stops only while QTCs are received. In a plain contact Tab runs
        // past them, since TabPressed fills them with the default report.
        if (box == SNTText || box == RCVText) return gQTCState == QStringLiteral("RQTC");
        if (box == CWSpeed) return false;
        if (box == SectionText) {
            // In CQ WW RTTY the section is a stop for US and VE stations only. As long as the
            // country is unknown the box stays a stop, so that nothing is skipped on a guess.
            if (!contest || !contest->IsCQWWRTTY() || !m_contact || m_contact->CountryPrefix().isEmpty()) return true;
            return m_contact->IsUSVE();
        }
        return true;
    };
    // A control that is not one of the listed boxes gives -1, so the search then starts with the
    // first candidate.
    const int from = order.indexOf(qobject_cast<QLineEdit*>(aCtl));
    QLineEdit* next = nullptr;
    for (QLineEdit* box : candidates)
        if (order.indexOf(box) > from && qualifies(box)) {
            next = box;
            break;
        }
    if (next) {
        if (!TestVariable) next->setFocus();
        return next;
    }
    // Nothing after the current box qualifies. The wrap target is simply the first candidate; the
    // rules in qualifies are not asked again.
    QLineEdit* wrap = candidates.isEmpty() ? nullptr : candidates.first();
    if (TestVariable) return wrap;
    // In the QTC states the round starts again at SNTText and not at the first box of the window.
    if (gQTCState != QStringLiteral("QSO")) {
        SNTText->setFocus();
        return SNTText;
    }
    if (wrap) wrap->setFocus();
    return wrap;
}

// Looks for the next usable box without the QTC and contest rules of NextTab, and without
// wrapping: after the last box the answer is null. It does not move the focus.
QLineEdit* EntryWindow::NextAnyTab(QWidget* control) {
    return CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "NextAnyTab", static_cast<QLineEdit*>(nullptr),
                                      [&]() -> QLineEdit* {
                                          const QList<QLineEdit*> order = TextBoxesInTabOrder(this);
                                          const int from = order.indexOf(qobject_cast<QLineEdit*>(control));
                                          for (int i = from + 1; i < order.size(); ++i)
                                              if (Usable(this, order[i]) && order[i] != CWSpeed) return order[i];
                                          return nullptr;
                                      });
}

// The focus moves first, counted from the call field wherever the cursor was. TabPressed comes
// second so that its closing step selects the text of the box the operator has just reached.
void EntryWindow::SpacePressed() {
    NextTab(CallSign, false);
    TabPressed();
}

// Fills the exchange from one source after another: the log, the call history, a spot at the
// frequency, then the contest. Most steps write only into an empty box, so the order of the
// sources is their priority, and moving a block changes which value wins.
void EntryWindow::TabPressed() {
    // The box that has the focus shows what was filled in as its focus selection.
    struct Reselect {
        // The work sits in a destructor so that it runs on each way out of TabPressed, the early
        // returns included. The call field is left out, so its text is not selected under the
        // operator's cursor.
        EntryWindow* w;
        ~Reselect() {
            auto* box = qobject_cast<QLineEdit*>(w->focusWidget());
            if (box && box != w->CallSign && w->isAncestorOf(box)) w->SelectExchangeText(box);
        }
    } reselect{this};
    auto& t = gEntryKeyTargets;
    // Runs before the test for an empty call, so the hook is called even when the function then
    // has nothing to fill.
    if (t.ReserveSerialNr) t.ReserveSerialNr(*this);

    // The call stack and the call frame.
    const QString caption = CallFrame->title();
    const bool running = RunBox->checkState() == Qt::Checked;
    // An empty call field may be filled from the stack or from the call frame, but not while the
    // frame's caption starts with "Busy@" or reads "CQ-Frequency", because then the caption is no
    // call.
    if (!caption.startsWith(QStringLiteral("Busy@")) && CallSign->text().isEmpty() &&
        caption != QStringLiteral("CQ-Frequency")) {
        // Without the hook the stack counts as empty, which leads to the caption of the frame and
        // not to a pop.
        const bool stackEmpty = !t.IsStackEmpty || t.IsStackEmpty();
        if (stackEmpty) {
            if (running && CallsStacked) {
                SOCallStack(false, false);
            } else if (!running) {
                // When not running, the call shown in the frame is taken over; the caption itself
                // serves when no hook supplies the call.
                CallSign->setText((t.CallFrameCall ? t.CallFrameCall(*this) : caption).trimmed());
            }
        } else if (t.PopStackedCall) {
            CallSign->setText(t.PopStackedCall(*this).trimmed());
            CallSign->setCursorPosition(int(CallSign->text().size()));
        }
    } else if (CallSign->text().isEmpty() && caption == QStringLiteral("CQ-Frequency") && CallsStacked) {
        SOCallStack(false, false);
    }

    // Read only now, because the block above may just have put a call into the field. Everything
    // below works on this copy.
    const QString call = CallSign->text();
    if (call.isEmpty()) return;
    if (t.RefreshDupeTable) t.RefreshDupeTable(call);
    const QString rst = TovoLoggerCommon::DefaultRST(gMode ? gMode->ContactMode(m_radioNr, -1) : QString());
    Contact* c = m_contact.get();
    // Completes a QTC time typed as minutes only with the hour of the last one: with LastQTCTime
    // "1234" and "56" typed, the box becomes "1256".
    if (c && c->Exchange1() == QStringLiteral("RQTC") && SNTText->text().size() == 2 && LastQTCTime.size() == 4)
        SNTText->setText(LastQTCTime.left(2) + SNTText->text());
    const QString contest = ContestName();
    if (contest.contains(QStringLiteral("WAE"))) DBInterface::CountQTCsWithCall(call, QString());
    // While QTCs are received SNTText can hold a time, so no default report may be put there.
    if (gQTCState != QStringLiteral("RQTC")) {
        if (Empty(SNTText)) SNTText->setText(rst);
        if (Empty(RCVText)) RCVText->setText(rst);
    }
    // From here on only a normal contact is filled; the QTC states are finished.
    if (gQTCState != QStringLiteral("QSO")) return;

    // From earlier contacts in the log.
    auto fromLog = [&](QLineEdit* box, const QString& column) {
        if (ShownEmpty(*this, box)) box->setText(LogColumn(call, column));
    };
    fromLog(NameText, QStringLiteral("Name"));
    fromLog(SectionText, QStringLiteral("Sect"));
    fromLog(PowerText, QStringLiteral("Power"));
    fromLog(GridSquareText, QStringLiteral("GridSquare"));
    fromLog(CQZoneText, QStringLiteral("ZN"));
    // In these contests MiscText is not taken from earlier contacts. The call-history step further
    // down has no such exception.
    static const QStringList noMisc = {"LZOPEN", "LZDOMESTIC", "LZFIELD60", "WAECW", "WAESSB", "WAERTTY"};
    if (!noMisc.contains(contest)) fromLog(MiscText, QStringLiteral("MiscText"));
    // The column that feeds Exchange1 depends on the contest. For the QSO-party subtypes IN, 7QP
    // and NEWE it is MiscText, with Exchange1 as the fallback when that is blank; a contest not
    // named here leaves the box empty.
    if (ShownEmpty(*this, Exchange1Text)) {
        QString value;
        const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
        const QString subType = instance ? instance->SubType() : QString();
        static const QStringList fromExchange1 = {"FOCCW", "FOCBWQP", "CWOPS", "OBRU", "FD", "ARRL-SCR", "ARRL160"};
        if (contest == QStringLiteral("QSOPARTY") &&
            (subType == QStringLiteral("IN") || subType == QStringLiteral("7QP") || subType == QStringLiteral("NEWE"))) {
            value = LogColumn(call, QStringLiteral("MiscText"));
            if (value.trimmed().isEmpty()) value = LogColumn(call, QStringLiteral("Exchange1"));
        } else if (contest == QStringLiteral("QSOPARTY") || fromExchange1.contains(contest)) {
            value = LogColumn(call, QStringLiteral("Exchange1"));
        } else if (contest == QStringLiteral("RRRTTY")) {
            value = LogColumn(call, QStringLiteral("Sect"));
        } else if (contest == QStringLiteral("ARRL10M")) {
            value = LogColumn(call, QStringLiteral("Exchange1"));
            // A number is not carried over: "123" leaves the box empty, while "CT" is kept.
            if (VB::IsNumeric(value)) value.clear();
        }
        Exchange1Text->setText(value);
    }
    const bool rr = contest == QStringLiteral("RRCW") || contest == QStringLiteral("RRSSB") ||
                    contest == QStringLiteral("RRRTTY");
    const bool ss = contest == QStringLiteral("SSCW") || contest == QStringLiteral("SSSSB");
    if (Empty(SSExchange) && (rr || ss)) {
        if (contest == QStringLiteral("RRRTTY") && ShownEmpty(*this, RcvNrText)) RcvNrText->setText(QStringLiteral("CK"));
        // Builds the whole exchange as one line. Prec "A", CK "71" and Sect "CT" give "A 71 CT "
        // with a closing space for further typing. For the RR contests the name stands in front,
        // and r only decides whether anything is written.
        const QString s = LogColumn(call, rr ? QStringLiteral("Name") : QStringLiteral("Prec"));
        const QString r = LogColumn(call, rr ? QStringLiteral("Name") : QStringLiteral("Sect"));
        // The check in two digits, as the exchange box writes it: a lone digit reads back as a serial.
        const QString check = QString::number(VB::ValInt(LogColumn(call, QStringLiteral("CK")))).rightJustified(2, u'0');
        if (!r.isEmpty())
            SSExchange->setText(s + QStringLiteral(" ") + check + QStringLiteral(" ") + LogColumn(call, QStringLiteral("Sect")) +
                                QStringLiteral(" "));
    }

    // From the call-history file, through the contact's own record.
    CallHistory* history = c ? c->CallHist().get() : nullptr;
    const bool historyOn = gIsCallHistoryLookup;
    bool historyFound = false;
    if (historyOn && history) {
        historyFound = history->Lookup(call);
        const QString normalized = TovoLoggerCommon::NormalizedCall(call);
        // The call as typed has precedence; its normalized form is tried only when that fails and
        // the two differ.
        if (!historyFound && normalized != call) historyFound = history->Lookup(normalized);
    }
    if (historyFound) {
        const CallHistory& h = *history;
        if (ShownEmpty(*this, NameText)) NameText->setText(h.name());
        if (ShownEmpty(*this, Exchange1Text)) Exchange1Text->setText(h.Exchange1());
        if (rr && ShownEmpty(*this, SSExchange)) {
            QString text = h.name();
            // A check of 0 counts as unknown and is left out: name "Bob", check 68 and state "MN"
            // give "Bob 68 MN ", without the check "Bob MN ".
            if (h.CK() > 0) text += QStringLiteral(" ") + QString::number(h.CK());
            text = (text + QStringLiteral(" ") + h.State()).trimmed();
            if (!text.isEmpty()) SSExchange->setText(text + QStringLiteral(" "));
        }
        if (c->Sect().isEmpty()) {
            const auto cont = CurrentContest();
            const QString type = cont ? cont->MultWindowType().toUpper() : QString();
            // Contests that count states take the state from the history, the others the section.
            // A multiplier window type such as "50 STATES" is enough to choose the state.
            const bool state = type.contains(QStringLiteral("STATE")) || type.contains(QStringLiteral("50")) ||
                               (cont && cont->SectionADIFName() == QStringLiteral("STATE"));
            c->SetSect(state ? h.State() : h.Sect());
        }
        if ((contest == QStringLiteral("IARU") || contest == QStringLiteral("WRTC")) && Empty(SectionText) &&
            !ExchangeTyped) {
            c->SetSect(QString());
            SectionText->setText(h.Sect());
        }
        if (ShownEmpty(*this, SectionText)) {
            // The section is copied out before the next line empties it in the contact; in the
            // other order the box would be filled with nothing.
            const QString sect = c->Sect();
            c->SetSect(QString());
            SectionText->setText(sect);
        }
        if (ShownEmpty(*this, MiscText)) {
            // The value goes through the contact and is read back, so the box shows what the
            // contact holds.
            c->SetMiscText(h.MiscText());
            MiscText->setText(c->MiscText());
        }
        if (Shown(*this, GridSquareText)) {
            if (Empty(GridSquareText)) GridSquareText->setText(h.Locator1());
            QString grid = c->GridSquare();
            // A valid square gives a closer position than the country does, so its coordinates
            // replace the country's in the contact. An empty or invalid square leaves them alone.
            if (!grid.isEmpty() && TovoLoggerCommon::IsValidGridSquare(grid, int(grid.size()))) {
                c->Country().SetLatitude(TovoLoggerCommon::LatFromGridSquare(grid));
                c->Country().SetLongitude(TovoLoggerCommon::LongFromGridSquare(grid));
            }
        }
        if (ShownEmpty(*this, SSExchange)) {
            // The contest composes the exchange text from the contact, so the check has to be in
            // the contact before the call.
            c->SetCK(h.CK());
            if (const auto cont = CurrentContest()) cont->UpdateContactInfoFromContact(*c, SSExchange);
            if (!SSExchange->text().isEmpty()) SSExchange->setText(SSExchange->text().trimmed() + QStringLiteral(" "));
        }
    }
    if (c) c->SetWPXPrefix(TovoLoggerCommon::WPXPrefix(call));

    // From a spot of the station at the radio's frequency.
    const std::optional<SpotFacts> spot = t.SpotAtFrequency ? t.SpotAtFrequency(*this) : std::nullopt;
    // A spot at the frequency counts only when it is for exactly this call; the station spotted
    // there may be another one than the one in the call field.
    if (spot && spot->Call == call && contest != QStringLiteral("BARTGSRTTY") && contest != QStringLiteral("ANARTSRTTY")) {
        const bool self = spot->Comment.contains(QStringLiteral("Self Spotted"), Qt::CaseInsensitive);
        auto filled = [&] {
            // What a station said in its own spot is treated like typed text. ExchangeTyped then
            // keeps a later run from the IARU and WRTC section fill above.
            if (self) ExchangeTyped = true;
        };
        if (ShownEmpty(*this, SectionText)) {
            if (c) c->SetSect(QString());
            SectionText->setText(spot->Sect);
            filled();
        }
        if (ShownEmpty(*this, Exchange1Text)) {
            Exchange1Text->setText(spot->Exchange1);
            filled();
        }
        if (ShownEmpty(*this, SSExchange) && !spot->Exchange1.trimmed().isEmpty()) {
            SSExchange->setText(spot->Exchange1.trimmed() + QStringLiteral(" "));
            filled();
        }
        // Only emptiness is tested here, so the spot's square also reaches a hidden grid box,
        // which is then handed to the contest below.
        if (Empty(GridSquareText)) {
            GridSquareText->setText(spot->GridSquare);
            filled();
        }
        if (ShownEmpty(*this, MiscText) && contest != QStringLiteral("LZOPEN") &&
            contest != QStringLiteral("LZFIELD60") && contest != QStringLiteral("LZDOMESTIC")) {
            MiscText->setText(spot->MiscText);
            filled();
        }
        if (ShownEmpty(*this, NameText)) {
            NameText->setText(spot->name);
            filled();
        }
        if (ShownEmpty(*this, RcvNrText) && spot->NR > 0) {
            RcvNrText->setText(QString::number(spot->NR));
            filled();
        }
    }

    // The contest's turn.
    if (const auto cont = CurrentContest(); cont && c)
        cont->SpacePressed(*c, !lbl_Dupe->isHidden(), Exchange1Text, SectionText, CQZoneText, GridSquareText);
    // The contest may have set MiscText in the contact only; this brings it into the box.
    if (c && ShownEmpty(*this, MiscText) && !c->MiscText().isEmpty()) MiscText->setText(c->MiscText());

    // The info line.
    if (Shown(*this, GridSquareText)) {
        if (t.ShowCallInfoLine) t.ShowCallInfoLine(*this);
    } else if (historyOn && c) {
        // The bearing is asked for the section when the contact has one, otherwise for the call.
        const QString bearing = t.BearingDescription ? t.BearingDescription(c->Sect().isEmpty() ? call : c->Sect())
                                                     : QString();
        BearingInfo->setText(bearing + QStringLiteral(" ") + (history ? history->DescriptionNoGridSq() : QString()));
    }
    if (Shown(*this, UserInfo)) {
        // With lookups switched off, the history was not searched above. It is searched here for
        // the user text alone, after the fills, so no exchange field takes a value from it.
        if (!historyOn && history) history->Lookup(call);
        if (history && history->CallHistoryValid()) UserInfo->setText(history->UserText());
    }
}
