// The info window's list of networked computers, its File menu, the passing of contacts and
// the doubling check.

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "contest/contest.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "windows/info_window.h"

namespace {

// In RefreshStationList green marks the glyph of a working station, red one that is down, pink one
// that is connected but not working, and blue one whose reconnect attempts are held off. Red
// doubles as the warning colour for a frequency conflict and for a transmitting station, with
// black as the normal text of those cells.
const QColor kGreen(0, 255, 0);
const QColor kInfoStationListRed(255, 0, 0);
const QColor kPink(255, 192, 192);
const QColor kInfoStationListBlue(0, 0, 255);
const QColor kInfoStationListBlack(0, 0, 0);

int InfoStationListPx(int twips) { return SharedCode::TwipsToPixels(twips); }

// Column lefts and widths of a row, twips.
constexpr int kRowHeight = 255;
// A row takes 255 + 50 = 305 twips, so row 2 starts at 260 + 2 * 305 = 870.
constexpr int kInfoStationListRowGap = 50;
constexpr int kInfoStationListFirstRowTop = 260;
struct Column {
    int left;
    int width;
};
// Each column ends before the next one starts: the name runs from 400 to 1800 and the pass button
// begins at 1850. Widening one means moving those to its right.
constexpr Column kGlyph{60, 300}, kInfoStationListName{400, 1400}, kPass{1850, 700}, kRun{2620, 300}, kLast10{3000, 500},
    kLast100{3550, 500}, kFreq{4100, 1300}, kOperator{5450, 2100};

// Sets the text role of labels and that of buttons, so one helper serves both kinds of cell. It
// changes a copy of the widget's palette, which leaves the other colours as they are.
void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}


QString Fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

QString InfoWindow::StationGlyph(int n) {
    // Negative circled numbers: 0 to 10, then 11 to 20 from their own block.
    if (n == 0) return QString(QChar(0x24FF));
    // The offset makes 1 map to 0x2776 and 10 to 0x277F; in the next block 11 maps to 0x24EB and
    // 20 to 0x24F4. Negative numbers and those above 20 fall through to plain digits.
    if (n >= 1 && n <= 10) return QString(QChar(0x2775 + n));
    if (n >= 11 && n <= 20) return QString(QChar(0x24EB + (n - 11)));
    return QString::number(n);
}

// RefreshStationList and EnsureStationRows both test this, so no rows are built while the section
// is switched off or the program runs without networking.
bool InfoWindow::StationListShown() const { return gMultiOpMode && mnu_MultiUserSection->isChecked(); }

// The glyph and the name are left out on purpose: they stay visible for a station that is down, so
// its state can be read and its menu opened.
void InfoWindow::SetStationCellsVisible(StationRow& row, bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{row.StationPassFreq, row.StationFreq, row.StationRun,
                                                      row.StationOperator, row.StationLast10, row.StationLast100})
        w->setVisible(visible);
}

// Brings the whole list in line with the network manager: visibility first, then for each station
// its row, its colours and cells, and last its texts through StationStatusUpdate.
void InfoWindow::RefreshStationList() {
    CommonWithVemb::Guard(this, "RefreshStationList", [&] {
        const bool shown = StationListShown();
        StationList->setVisible(shown);
        if (!shown) return;
        MultiOpManager* net = Manager();
        if (!net) return;
        for (const auto& station : net->Stations()) {
            TovoLoggerCommon::CheckEscapeWhileSending();
            const int n = station->stationnr();
            // The station number is used directly as the row index, so numbers outside 0 to 15 are
            // skipped.
            if (n < 0 || n >= kMaxStations) continue;
            EnsureStationRows(n);
            // Taken after EnsureStationRows, because adding rows can reallocate the vector and
            // would leave an earlier reference dangling.
            StationRow& row = m_rows[size_t(n)];
            if (station->IsWorking()) {
                SetTextColour(row.NetStatus, kGreen);
                SetTextColour(row.StationName, kInfoStationListBlack);
                SetStationCellsVisible(row, true);
                // While the station transmits, this cell holds the caption that stn_IsTx put
                // there; writing the operator now would wipe it.
                if (!stn || !stn->IsStationTransmitting(n)) row.StationOperator->setText(station->Operator());
                // A station that works again loses its reconnect block. PrepareFileMenu loads the
                // check mark afresh from the chosen station before the menu opens.
                if (station->IsPreventReconnectAttempts()) {
                    station->SetIsPreventReconnectAttempts(false);
                    mnu_PreventReconnect->setChecked(false);
                }
            } else {
                // The colours are applied in rising priority: red first, pink over it when a
                // connection exists, and blue over both. A connected station with reconnecting
                // held off therefore ends up blue.
                SetTextColour(row.NetStatus, kInfoStationListRed);
                SetTextColour(row.StationName, kInfoStationListRed);
                SetStationCellsVisible(row, false);
                if (station->Isconnected()) {
                    SetTextColour(row.NetStatus, kPink);
                    SetTextColour(row.StationName, kPink);
                }
                if (station->IsPreventReconnectAttempts()) {
                    SetTextColour(row.NetStatus, kInfoStationListBlue);
                    SetTextColour(row.StationName, kInfoStationListBlue);
                }
            }
            StationStatusUpdate(*station);
        }
    });
}

// Fills the list up to and including row n, so that a row's index equals its station number even
// when numbers are skipped: with one row present, n = 3 creates rows 1, 2 and 3. The widgets are
// children of StationList, and m_rows holds plain pointers to them.
void InfoWindow::EnsureStationRows(int n) {
    if (!StationListShown() || n < 0 || n >= kMaxStations) return;
    while (int(m_rows.size()) <= n) {
        const int i = int(m_rows.size());
        StationRow row;
        const int top = kInfoStationListFirstRowTop + i * (kRowHeight + kInfoStationListRowGap);
        auto place = [&](QWidget* w, const Column& c) {
            w->setGeometry(InfoStationListPx(c.left), InfoStationListPx(top), InfoStationListPx(c.width), InfoStationListPx(kRowHeight));
            // Qt keeps a child added to an already visible parent hidden until it is shown
            // explicitly.
            w->show();
        };
        row.NetStatus = new QLabel(StationGlyph(i), StationList);
        row.NetStatus->setObjectName(QStringLiteral("NetStatus%1").arg(i));
        row.NetStatus->setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        // Stores the station number on the glyph itself, so that code handed just the widget can
        // find its station.
        row.NetStatus->setProperty("station", i);
        row.StationName = new QLabel(StationList);
        row.StationName->setObjectName(QStringLiteral("StationName%1").arg(i));
        row.StationPassFreq = new QPushButton(StationList);
        row.StationPassFreq->setObjectName(QStringLiteral("StationPassFreq%1").arg(i));
        // Clicking the button or the run box must not take the keyboard focus away from where the
        // operator is typing.
        row.StationPassFreq->setFocusPolicy(Qt::NoFocus);
        row.StationRun = new QCheckBox(StationList);
        row.StationRun->setObjectName(QStringLiteral("StationRun%1").arg(i));
        row.StationRun->setFocusPolicy(Qt::NoFocus);
        row.StationLast10 = new QLabel(StationList);
        row.StationLast10->setObjectName(QStringLiteral("StationLast10%1").arg(i));
        row.StationLast100 = new QLabel(StationList);
        row.StationLast100->setObjectName(QStringLiteral("StationLast100%1").arg(i));
        row.StationFreq = new QLabel(StationList);
        row.StationFreq->setObjectName(QStringLiteral("StationFreq%1").arg(i));
        row.StationFreq->setAlignment(Qt::AlignCenter);
        row.StationOperator = new QLabel(StationList);
        row.StationOperator->setObjectName(QStringLiteral("StationOperator%1").arg(i));
        // Names and operators are shown literally; with a label's automatic format, text that
        // looks like markup would be rendered as rich text.
        row.StationOperator->setTextFormat(Qt::PlainText);
        row.StationName->setTextFormat(Qt::PlainText);
        place(row.NetStatus, kGlyph);
        place(row.StationName, kInfoStationListName);
        place(row.StationPassFreq, kPass);
        place(row.StationRun, kRun);
        place(row.StationLast10, kLast10);
        place(row.StationLast100, kLast100);
        place(row.StationFreq, kFreq);
        place(row.StationOperator, kOperator);
        // A new row starts as glyph and name; RefreshStationList reveals the other cells once the
        // station works.
        SetStationCellsVisible(row, false);
        for (QWidget* w : std::initializer_list<QWidget*>{row.NetStatus, row.StationRun, row.StationPassFreq,
                                                          row.StationName, row.StationLast10, row.StationLast100,
                                                          row.StationFreq, row.StationOperator})
            w->installEventFilter(this);
        // The row number is captured by value, since the handler runs long after this pass of the
        // loop has ended.
        connect(row.StationPassFreq, &QPushButton::clicked, this, [this, i] { StationPassFreq_Click(i); });
        m_rows.push_back(row);
    }
    StationList->show();
    const QLabel* lastGlyph = m_rows.back().NetStatus;
    // QRect::bottom() is the last pixel inside the label, hence the + 1; the 100 twips are the
    // margin below the last row. m_rows cannot be empty here, as n is at least 0.
    StationList->resize(width(), lastGlyph->geometry().bottom() + 1 + InfoStationListPx(100));
    LayoutSections();
}

// Shrinks the list from the end down to row 0, which stays. Each row leaves m_rows before its
// widgets are deleted, so the vector holds no pointers to deleted cells.
void InfoWindow::RemoveStationRows() {
    while (m_rows.size() > 1) {
        StationRow row = m_rows.back();
        m_rows.pop_back();
        for (QWidget* w : std::initializer_list<QWidget*>{row.NetStatus, row.StationName, row.StationPassFreq,
                                                          row.StationRun, row.StationLast10, row.StationLast100,
                                                          row.StationFreq, row.StationOperator})
            delete w;
    }
    if (!m_rows.empty()) StationList->resize(width(), m_rows.back().NetStatus->geometry().bottom() + 1 + InfoStationListPx(100));
}

// Writes the texts of one existing row. It creates no row and changes no visibility, so a station
// without a row is ignored until RefreshStationList has made one.
void InfoWindow::StationStatusUpdate(const MultiStation& station) {
    const int n = station.stationnr();
    if (n < 0 || n >= int(m_rows.size())) return;
    CommonWithVemb::Guard(this, "StationStatusUpdate", [&] {
        StationRow& row = m_rows[size_t(n)];
        MultiOpManager* net = Manager();
        const bool own = net && n == net->MyStationNr();
        const auto log = stn ? stn->CurrentContestInstance() : nullptr;
        QString name = station.name();
        // The own row alone gets a suffix: the run number in a multi-two log, or Run or Mult, by
        // the running state, in a multi-one log.
        if (own && log && log->IsMultiTwo())
            name += QStringLiteral(" Run ") + QString::number(ContestPlugInAPI().Run1Run2Val());
        else if (own && log && log->IsMultiOne())
            name += station.IsRunning() ? QStringLiteral(" Run ") : QStringLiteral(" Mult ");
        row.StationName->setText(name);
        const double pass = const_cast<MultiStation&>(station).PassOrCQFrequency();
        // Zero stands for no pass frequency. Larger values drop the decimal to fit the button:
        // 14025.5 shows as "14025.5", 144300 as "144300".
        row.StationPassFreq->setText(pass == 0 ? QStringLiteral("Not Set") : Fixed(pass, pass > 100000 ? 0 : 1));
        QString freq = Fixed(station.Freq(), 2);
        if (TovoLoggerCommon::IsMultiModeContest()) {
            const auto radio = stn ? stn->ActiveRadio() : nullptr;
            // The own mode comes from the active radio and is cut to its last two characters, so
            // USB and LSB both read "SB" and CW stays "CW". Other rows show the mode their station
            // reports.
            freq += QLatin1Char(' ') + (own ? (radio ? radio->Mode().right(2) : QString()) : station.Mode());
        }
        row.StationFreq->setText(freq);
        ColourStationFreq(station);
        row.StationRun->setChecked(station.IsRunning());
        // Zero rates are left blank rather than shown as 0.
        row.StationLast10->setText(station.Last10() > 0 ? QString::number(station.Last10()) : QString());
        row.StationLast100->setText(station.Last100() > 0 ? QString::number(station.Last100()) : QString());
    });
}

// Turns a station's frequency red when it and the own radio could disturb each other, directly or
// through a harmonic. With no focused window, window 1's radio is used.
void InfoWindow::ColourStationFreq(const MultiStation& station) {
    const int n = station.stationnr();
    if (n < 0 || n >= int(m_rows.size()) || !stn) return;
    const auto radio = stn->RadioFor(std::max(stn->FocusWindowNr(), 1));
    const double rx = radio ? radio->Frequency() : 0;
    const double tx = radio ? radio->TXFreq() : 0;
    const double f = station.Freq();
    bool conflict = false;
    // For multiples 1 to 5 it checks whether the station's harmonic lands within 5 of the receive
    // frequency, or a harmonic of the own transmit frequency within 5 of the station. Receiving on
    // 14050 with the station on 7025 matches at k = 2; transmitting on 7025 with the station on
    // 21075 matches at k = 3.
    for (int k = 1; k <= 5 && !conflict; ++k)
        conflict = std::abs(rx - k * f) <= 5 || std::abs(f - k * tx) <= 5;
    SetTextColour(m_rows[size_t(n)].StationFreq, conflict ? kInfoStationListRed : kInfoStationListBlack);
}

// Redraws the texts of all rows but the own one, without touching visibility or status colours.
void InfoWindow::RefreshOtherStationRows() {
    MultiOpManager* net = Manager();
    if (!net) return;
    for (const auto& s : net->Stations())
        if (s->stationnr() != net->MyStationNr()) StationStatusUpdate(*s);
}

void InfoWindow::stn_IsTx(int stationNr, bool transmitting, const QString& caption) {
    if (stationNr < 0 || stationNr >= int(m_rows.size())) return;
    // The cell shows what the station's transmit state says (Station::TransmitStateOf).
    (void)transmitting;
    (void)caption;
    // The state is asked for when the signal is handled, so the cell shows the present state even
    // if the signal's arguments have become outdated.
    const Station::TransmitState state = stn ? stn->TransmitStateOf(stationNr) : Station::TransmitState{};
    QLabel* cell = m_rows[size_t(stationNr)].StationOperator;
    if (state.transmitting) {
        SetTextColour(cell, kInfoStationListRed);
        cell->setText(state.caption);
    } else {
        SetTextColour(cell, kInfoStationListBlack);
        MultiOpManager* net = Manager();
        MultiStation* s = net ? net->StationForStationNr(stationNr) : nullptr;
        cell->setText(s ? s->Operator() : QString());
    }
}

// Settles a collision between this computer and the other one when sending is interlocked. Both
// can run the same check, so the rule must not make both give way.
void InfoWindow::ChekForDoubling_Timer() {
    try {
        MultiOpManager* net = Manager();
        if (gMultiOpMode && net && stn && net->IsSendingProhibited()) {
            const int me = net->MyStationNr(), other = net->OtherStationNr();
            const Station::TransmitState mine = stn->TransmitStateOf(me);
            const Station::TransmitState theirs = stn->TransmitStateOf(other);
            // The computer with the higher number yields: station 1 stops for station 0, while
            // station 0 finds 1 < 0 false and goes on. A message other than a CQ is not cut off
            // when the other side's caption is a CQ.
            if (mine.transmitting &&
                (mine.caption.contains(QLatin1String("CQ")) || !theirs.caption.contains(QLatin1String("CQ"))) &&
                other < me) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Another station is already sending"), true, true,
                                                   std::max(stn->FocusWindowNr(), 1));
                if (gSending) gSending->StopSending(true);
                if (gEntryWindow1) gEntryWindow1->SetReadyGo(true);
            }
        }
    } catch (...) {
        // The check never reports.
    }
    // Placed after the catch so that the timer is stopped even when the check throws.
    ChekForDoubling->stop();
}

// Hands the current call to another station on its pass frequency, or the last logged call when
// none is being entered. Messages start with the receiver's number, then the sender's: from
// station 0 to station 2 the text begins "2 0 Passing".
void InfoWindow::PassCurrentLastQSO(MultiStation* station) {
    if (!station || !stn) return;
    MultiOpManager* net = Manager();
    if (!net) return;
    const QString own = QString::number(net->MyStationNr());
    const QString to = QString::number(station->stationnr()) + QLatin1Char(' ');
    const double pass = station->PassOrCQFrequency();
    // Without a pass frequency there is nowhere to send the contact, so the other operator is told
    // and no row is added.
    if (pass == 0) {
        net->SendMessage(to + own + QStringLiteral(" I wanted to pass a station, but your pass freq is 0."));
        return;
    }
    const auto active = stn->ActiveContact();
    QString call = active ? active->CallSign() : QString();
    if (call.isEmpty()) {
        // The last contact logged from the focus window's radio.
        const auto contest = stn->CurrentContest();
        // The contest's condition keeps the search inside the current log, and RadioNr keeps it to
        // the focused window's radio, with 1 as the lowest number; the newest TS wins.
        if (contest && DBInterface::gLogDatabase)
            call = DBInterface::gLogDatabase
                       ->Scalar(QStringLiteral("select Call from ZUZOR where ") + contest->SQLWhereString() +
                                    QStringLiteral(" and RadioNr = ? order by TS desc limit 1"),
                                {std::max(stn->FocusWindowNr(), 1)})
                       .toString();
    }
    QString time = TovoLoggerCommon::FormatDateTime(CW::UtcNow());
    Packet::AddRow(call, time, pass, QStringLiteral(" Passed Station"), pass, stn->MyCall(), false, true, nullptr);
    net->SendMessage(to + own + QStringLiteral(" Passing ") + call + QStringLiteral(" on ") + Fixed(pass, 1));
}

// ---- mouse and File menu ----

void InfoWindow::NetStatus_MouseDown(int stationNr, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        m_menuStation = stationNr;
        // popup() returns at once, so the menu's handlers run later and find their station through
        // m_menuStation.
        if (PrepareFileMenu(stationNr)) mnu_File->popup(QCursor::pos());
    }
    Refocus();
}

// Remembers the station and sets the menu to its present state: opening is offered for a station
// that is not working, messaging for one that is, and closing for any but the own station. Returns
// false when the number has no station, and the menu then stays shut.
bool InfoWindow::PrepareFileMenu(int stationNr) {
    m_menuStation = stationNr;
    MultiStation* s = MenuTarget();
    if (!s) return false;
    MultiOpManager* net = Manager();
    mnu_OpenConnection->setEnabled(!s->IsWorking());
    mnu_CloseConnection->setEnabled(!(net && stationNr == net->MyStationNr()));
    mnu_SendMessage->setEnabled(s->IsWorking());
    mnu_CallStackTarget->setChecked(s->IsCallStackTarget());
    mnu_PreventReconnect->setChecked(s->IsPreventReconnectAttempts());
    return true;
}

// Looks the station up by number on every use instead of keeping a pointer, so callers must expect
// nullptr, as before the first press, when m_menuStation is -1.
MultiStation* InfoWindow::MenuTarget() const {
    MultiOpManager* net = Manager();
    return net && m_menuStation >= 0 ? net->StationForStationNr(m_menuStation) : nullptr;
}

// On the own row the button tunes the focused radio to the pass frequency, if one is set; on
// another row it passes the contact to that station.
void InfoWindow::StationPassFreq_Click(int stationNr) {
    CommonWithVemb::Guard(this, "StationPassFreq_Click", [&] {
        MultiOpManager* net = Manager();
        MultiStation* s = net ? net->StationForStationNr(stationNr) : nullptr;
        if (!s) return;
        // net needs no test here, because s can be found only through it.
        if (stationNr == net->MyStationNr()) {
            const double pass = s->PassOrCQFrequency();
            if (pass != 0 && stn)
                if (const auto radio = stn->FocusRadio()) radio->SetFrequency(pass, true, false, false, true);
        } else {
            PassCurrentLastQSO(s);
        }
        Refocus();
    });
}

void InfoWindow::mnu_SendMessage_Click() {
    CommonWithVemb::Guard(this, "mnu_SendMessage_Click", [&] {
        MultiStation* s = MenuTarget();
        MultiOpManager* net = Manager();
        if (!s || !net) return;
        const QString text = InputBox(QStringLiteral("Enter message for ") + s->name(), QStringLiteral("Send Message"));
        // A cancelled or blank entry sends nothing. Trimming serves the test alone; the text goes
        // out as typed behind the station number, for example "3 QSY".
        if (!text.trimmed().isEmpty()) net->SendMessage(QString::number(s->stationnr()) + QLatin1Char(' ') + text);
    });
}

void InfoWindow::mnu_ShowStatus_Click() {
    CommonWithVemb::Guard(this, "mnu_ShowStatus_Click", [&] {
        if (MultiStation* s = MenuTarget())
            MsgBox(s->LongConnectionStatus(), vbInformation, QStringLiteral("Show Status for ") + s->name(), this);
    });
}

void InfoWindow::mnu_CloseConnection_Click() {
    CommonWithVemb::Guard(this, "mnu_CloseConnection_Click", [&] {
        if (MultiStation* s = MenuTarget()) s->CloseConnection();
        // Raised so that listeners to the network status can follow the change.
        if (stn) stn->RaiseNetworkStatus();
    });
}

void InfoWindow::mnu_OpenConnection_Click() {
    CommonWithVemb::Guard(this, "mnu_OpenConnection_Click", [&] {
        if (MultiStation* s = MenuTarget()) s->OpenConnection();
        // The connection settles on its own; the list follows at once and again shortly.
        QTimer::singleShot(400, this, [this] {
            // The window is the timer's context object, so the call is dropped if the window is
            // destroyed within the 400 ms. stn is a QPointer and is tested when the timer fires,
            // as the station may be gone by then.
            if (stn) stn->RaiseNetworkStatus();
        });
    });
}
