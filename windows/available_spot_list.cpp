// The available window's spot list, its clicks and options menu, and the band buttons that
// tune a radio.

#include <QCursor>
#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_registry.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/spot_filter.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"
#include "windows/available_services.h"
#include "windows/available_window.h"

using namespace AvailableWindow;

namespace {

// Both values are stored as item data on the call column, where the row helpers below read them. A
// row added without them would look like an empty call on 0 kHz.
constexpr int kCallRole = Qt::UserRole;
constexpr int kFreqRole = Qt::UserRole + 1;

// Borrowed pointer, to be used at once and not stored; null without a station or contest.
Contest* SpotListContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

QString SpotListModeCategory() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->ModeCategory().toUpper() : QString();
}

QString RowCall(const QTreeWidgetItem* row) { return row->data(kColCall, kCallRole).toString(); }
double RowKHz(const QTreeWidgetItem* row) { return row->data(kColCall, kFreqRole).toDouble(); }
double RowBandOf(const QTreeWidgetItem* row) { return TovoLoggerCommon::BandFromFreq(RowKHz(row)); }

// Two entries are the same when call and band agree, whatever the exact frequency. A station
// spotted on 14025 and later on 14030 therefore matches the same row, and the same call on 7005
// does not.
bool RowIs(const QTreeWidgetItem* row, const QString& call, double band) {
    return RowCall(row).compare(call, Qt::CaseInsensitive) == 0 && RowBandOf(row) == band;
}

// The settings of the on/off options count as on when they read "TRUE" in any case.
bool SettingOn(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QStringLiteral("False")).toUpper() ==
           QLatin1String("TRUE");
}

void SaveOn(const char* key, bool on) {
    CommonWithVemb::SaveSetting(QString::fromLatin1(key), on ? QStringLiteral("True") : QStringLiteral("False"));
}

// The mode option of each mode entry, in the menu's order.
constexpr int kModeOptionOfEntry[7] = {0, 1, 2, 3, 4, 6, 5};

}  // namespace

// The order must match kModeOptionOfEntry, which pairs each place with a mode option. The last two
// are crossed over: index 5, Radio Mode, is option 6, and index 6, Contest Mode Category, is
// option 5.
const char* const AvailableMultsAndQs::kModeEntries[7] = {"All Modes", "CW Mode",   "SSB Mode",
                                                          "RTTY Mode", "PSK Mode",  "Radio Mode",
                                                          "Contest Mode Category"};

// ---- the list ----

void AvailableMultsAndQs::ReShowAll() {
    // Cleared before the store is looked up, so without a store the list ends up empty instead of
    // showing old rows.
    MultList->clear();
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!store) return;
    CommonWithVemb::Guard(this, "ReShowAll", [&] {
        // AddToList would otherwise sort the whole tree after every row; the list is sorted once
        // below, when all rows are in.
        SetSorted(false);
        // AddToMultList uses m_warcFiltered without refreshing it, so this has to come before the
        // loop.
        UpdateWarcFilter();
        // The local vector holds its own shared pointers, so the spots stay alive and the loop
        // stays valid even if the store changes meanwhile.
        const std::vector<std::shared_ptr<PacketSpot>> spots = store->Spots();
        for (const auto& spot : spots) {
            AddToMultList(spot);
            TovoLoggerCommon::CheckEscapeWhileSending();
        }
    });
    SetSorted(true);
    update();
}

// Switching off leaves the rows as they stand and only tells AddToList to append without sorting.
// Switching on sorts at once by the remembered column and order.
void AvailableMultsAndQs::SetSorted(bool on) {
    m_sorted = on;
    if (on) MultList->sortItems(m_sortColumn, m_sortOrder);
}

// A loaded packet window overrules the saved setting. The setting says whether WARC is allowed, so
// its meaning is turned round here: "true", which is also the default, gives m_warcFiltered false.
void AvailableMultsAndQs::UpdateWarcFilter() {
    if (PacketWindow* packet = PacketWindow::LoadedInstance())
        m_warcFiltered = packet->IsWarcFiltered();
    else
        m_warcFiltered = CommonWithVemb::GetSetting(QStringLiteral("Allow WARC"), QStringLiteral("true")).toUpper() !=
                         QLatin1String("TRUE");
}

// A spot gets a row only if it passes each test in turn. An older row for the same call and band
// is looked for only when the spot is a dupe, so a caller that may already have such a row must
// call DeleteMult first, as stn_StationSpotted does.
void AvailableMultsAndQs::AddToMultList(const std::shared_ptr<PacketSpot>& spot) {
    CommonWithVemb::Guard(this, "AddToMultList", [&] {
        if (!spot || spot->IsCQ()) return;
        if (spot->IsDupe()) {
            RemoveRowForSpot(*spot);
            return;
        }
        if (!m_showQsAndMults && !spot->IsMult()) return;
        if (gSpotFilter && gSpotFilter->IsContestModesOnly() && !spot->IsProperMode()) return;
        // An option of 0 shows all bands, so the radios need not be asked at all.
        if (gShowBandsOption > 0) {
            Contest* contest = SpotListContest();
            const auto focus = stn ? stn->FocusRadio() : nullptr;
            const auto other = stn ? stn->NonFocusRadio() : nullptr;
            BandOptionInput in;
            in.mask = gShowBandsOption;
            in.spotBand = TovoLoggerCommon::BandFromFreq(spot->Freq());
            in.focusBand = focus ? TovoLoggerCommon::BandFromFreq(focus->Frequency()) : 0;
            in.nonFocusBand = other ? TovoLoggerCommon::BandFromFreq(other->Frequency()) : 0;
            in.so1v = gSO1V;
            in.vhf = contest && contest->IsVhfUhf();
            in.insideNA = m_kind == BandRowKind::VhfInsideNA;
            in.warcFiltered = m_warcFiltered;
            if (!PassesBandOption(in)) return;
        }
        // This uses the spot's cached mode and, under option 6, wants exactly the active radio's
        // mode: an LSB spot gets no row while the radio is on USB.
        if (!PassesModeOption(*spot, SpotListModeCategory())) return;
        if (!spot->IsWorkable()) return;
        AddToList(spot);
    });
}

void AvailableMultsAndQs::AddToList(const std::shared_ptr<PacketSpot>& spot) {
    TovoLoggerCommon::TraceLine(QStringLiteral("AddToList"), TovoLoggerCommon::kTraceAvailable);
    const QString myCall = stn ? stn->MyCall() : QString();
    auto* row = new QTreeWidgetItem(ListRowTexts(*spot, TovoLoggerCommon::UtcHours(), myCall));
    // The row keeps its call and frequency, so that finding its spot again never depends on
    // how the frequency was written for the eye.
    row->setData(kColCall, kCallRole, spot->CallSign());
    row->setData(kColCall, kFreqRole, spot->Freq());
    const QColor colour = ListRowColour(spot->CachedMultCount());
    // The multiplier and spotter columns are left out and keep the default colour, and the hidden
    // key column needs none.
    for (int c : {kColCall, kColFreq, kColDir, kColMode, kColTS, kColSN}) row->setForeground(c, colour);
    // The tree owns the row from here on, and RemoveRow is the way to get rid of it.
    MultList->addTopLevelItem(row);
    // While m_sorted is false the new row stays last until the caller sorts.
    if (m_sorted) MultList->sortItems(m_sortColumn, m_sortOrder);
}

void AvailableMultsAndQs::RemoveRow(QTreeWidgetItem* row) {
    TovoLoggerCommon::CheckEscapeWhileSending();
    // Deleting the item also takes it out of the tree, and the rows behind it move up by one. A
    // loop that goes on afterwards must therefore run from the last row to the first, and the
    // pointer must not be used again.
    delete row;
}

// Removes the first match and stops, so the forward loop is not upset by the shifted rows.
// DeleteMult goes through the whole list and removes every match.
void AvailableMultsAndQs::RemoveRowForSpot(const PacketSpot& spot) {
    const double band = TovoLoggerCommon::BandFromFreq(spot.Freq());
    for (int i = 0; i < MultList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = MultList->topLevelItem(i);
        if (RowIs(row, spot.CallSign(), band)) {
            RemoveRow(row);
            return;
        }
    }
}

void AvailableMultsAndQs::DeleteMult(const QString& call, double kHz) {
    CommonWithVemb::Guard(this, "DeleteMult", [&] {
        TovoLoggerCommon::CheckEscapeWhileSending();
        TovoLoggerCommon::TraceLine(QStringLiteral("Begin DeleteMult"), TovoLoggerCommon::kTraceAvailable);
        const double band = TovoLoggerCommon::BandFromFreq(kHz);
        for (int i = MultList->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = MultList->topLevelItem(i);
            if (row && RowIs(row, call, band)) RemoveRow(row);
        }
    });
}

void AvailableMultsAndQs::RemoveNonMults() {
    CommonWithVemb::Guard(this, "RemoveNonMults", [&] {
        for (int i = MultList->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = MultList->topLevelItem(i);
            if (!row) continue;
            const auto spot = SpotForRow(row);
            // A row whose spot is no longer in the store goes as well, even when ordinary contacts
            // are shown.
            if (!spot || (!spot->IsMult() && !m_showQsAndMults)) RemoveRow(row);
        }
    });
}

std::shared_ptr<PacketSpot> AvailableMultsAndQs::SpotForRow(const QTreeWidgetItem* row) const {
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!row || !store) return nullptr;
    // The key is built from the exact frequency kept on the row and not from the displayed text,
    // which is rounded to one decimal. Callers must be ready for null.
    return store->item(PacketSpotManager::KeyFor(RowCall(row), RowKHz(row)));
}

QTreeWidgetItem* AvailableMultsAndQs::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = MultList->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

std::shared_ptr<PacketSpot> AvailableMultsAndQs::FirstVisibleSpot() const {
    QTreeWidgetItem* top = MultList->itemAt(QPoint(1, 1));
    if (!top) return nullptr;
    // Begins at the row in the top left corner and goes down past rows without a stored spot, so
    // the result can lie somewhat below the top edge.
    for (int i = MultList->indexOfTopLevelItem(top); i >= 0 && i < MultList->topLevelItemCount(); ++i)
        if (auto spot = SpotForRow(MultList->topLevelItem(i))) return spot;
    return nullptr;
}

void AvailableMultsAndQs::ScrollToSpot(const PacketSpot& spot) {
    const int n = MultList->topLevelItemCount();
    if (n == 0) return;
    // If no row matches below, the list stays scrolled to its end.
    MultList->scrollToItem(MultList->topLevelItem(n - 1));
    const double band = TovoLoggerCommon::BandFromFreq(spot.Freq());
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* row = MultList->topLevelItem(i);
        if (RowIs(row, spot.CallSign(), band)) {
            MultList->scrollToItem(row, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void AvailableMultsAndQs::SelectRowAt(const QPoint& pos) {
    // Looks from the bottom for the first row that starts at or above the pointer. With row tops
    // at 0, 20 and 40, a y of 25 selects the second row, and a y of 300, in the empty space below,
    // selects the last.
    for (int i = MultList->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = MultList->topLevelItem(i);
        if (MultList->visualItemRect(row).top() <= pos.y()) {
            MultList->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

void AvailableMultsAndQs::stn_StationSpotted(const std::shared_ptr<PacketSpot>& spot) {
    if (!spot) return;
    CommonWithVemb::Guard(this, "stn_StationSpotted", [&] {
        // The place is stored counting from 1, with 0 for no selection, and is taken only while no
        // sort is waiting. DeleteMult may remove the selected row, and a later spot of the same
        // burst would then record the wrong place.
        if (!m_sortPending) {
            QTreeWidgetItem* selected = SelectedRow();
            m_selectedIndex = selected ? MultList->indexOfTopLevelItem(selected) + 1 : 0;
        }
        if (spot->IsDupe()) {
            DeleteMult(spot->CallSign(), spot->Freq());
            return;
        }
        SetSorted(false);
        // The old row goes first, so that a station spotted again does not appear twice. If
        // AddToMultList then turns the new spot down, the station is left without a row, which is
        // right for one that no longer passes the filters.
        DeleteMult(spot->CallSign(), spot->Freq());
        UpdateWarcFilter();
        AddToMultList(spot);
        // A burst of spots is sorted once, when the burst's turn is done.
        m_sorted = true;
        // One waiting sort serves all spots that arrive before it runs.
        if (m_sortPending) return;
        m_sortPending = true;
        // A zero delay means the sort runs when control is back in the event loop. Passing this as
        // context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { SortSpottedRows(); });
    });
}

void AvailableMultsAndQs::SortSpottedRows() {
    if (!m_sortPending) return;
    m_sortPending = false;
    MultList->sortItems(m_sortColumn, m_sortOrder);
    // What comes back is the place and not the station: with m_selectedIndex at 3, whatever now
    // stands at index 2 is selected. If the list has become shorter than that, no row is selected
    // here.
    if (m_selectedIndex >= 1 && m_selectedIndex <= MultList->topLevelItemCount()) {
        QTreeWidgetItem* row = MultList->topLevelItem(m_selectedIndex - 1);
        MultList->setCurrentItem(row);
        row->setSelected(true);
    }
}

// Handles news from the focus radio (true) or the other one (false). It can rebuild the list for
// two reasons: a new mode under mode option 6, and a new band when that radio's band bit is set.
void AvailableMultsAndQs::RadioInterrupt(bool focus) {
    if (!focus && gSO1V) return;
    MarkCurrentBand();
    if (focus && gShowModeOption == 6) {
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        const QString mode = active ? active->Mode() : QString();
        // Without this comparison every call would clear and refill the list. Entry 5 is the place
        // of Radio Mode in the menu, and ModeEntry_Click turns it into option 6 again, so the
        // choice itself does not change.
        if (mode != m_lastRadioMode) {
            m_lastRadioMode = mode;
            ModeEntry_Click(5);
        }
    }
    // Bit 1 stands for the focus radio and bit 2 for the other, as in PassesBandOption. With the
    // bit off, this radio's band has no effect on the list.
    if (!(gShowBandsOption & (focus ? 1 : 2))) return;
    const auto radio = stn ? (focus ? stn->FocusRadio() : stn->NonFocusRadio()) : nullptr;
    const double band = radio ? TovoLoggerCommon::BandFromFreq(radio->Frequency()) : 0;
    // A reference, so that the assignment at the end updates the member belonging to this radio.
    double& last = focus ? m_lastFocusBand : m_lastNonFocusBand;
    if (band == 0 || band == last) return;
    Contest* contest = SpotListContest();
    // Leaves the last band as it was, so a band change skipped while CW is being sent is still
    // seen as a change by the next call.
    if (contest && contest->ContactMode() == QLatin1String("CW") && CW::IsSending()) return;
    ReShowAll();
    last = band;
}

void AvailableMultsAndQs::MultList_ColumnClick(int column) {
    for (int c = 0; c < kListColumns; ++c)
        if (c != kColFreqKey) MultList->headerItem()->setText(c, ListHeader(c));
    // The shown frequencies would sort as text, so a click on that column sorts by the hidden key
    // with its leading zeros instead.
    const int sortColumn = column == kColFreq ? kColFreqKey : column;
    // A second click on the same column turns the order round, while a new column keeps the
    // present direction. For Freq both sides are the key column, so it toggles like the others.
    if (sortColumn == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortColumn = sortColumn;
    MultList->headerItem()->setText(
        column, ListHeader(column) + (m_sortOrder == Qt::DescendingOrder ? QStringLiteral(" v") : QStringLiteral(" ^")));
    SetSorted(true);
}

void AvailableMultsAndQs::MultList_MouseMove(const QPoint& pos) {
    // Cleared first, so that the early returns below do not leave the tip of a row the pointer has
    // already left.
    MultList->setToolTip(QString());
    MultList->viewport()->setToolTip(QString());
    // The selection follows the pointer, and the menu entries later act on whatever row is
    // selected.
    SelectRowAt(pos);
    QTreeWidgetItem* row = SelectedRow();
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!row || !store) return;
    // This looks the spot up by the displayed texts, so FrequencyFromText has to understand the
    // system's decimal sign and the mark for a listening frequency.
    const auto spot = store->FindspotOnThisBand(row->text(kColCall), FrequencyFromText(row->text(kColFreq)));
    if (!spot || !m_showToolTips) return;
    const QString tip = spot->CallSign() + QLatin1Char(' ') + spot->SpotDescription(QDateTime::currentDateTimeUtc());
    MultList->setToolTip(tip);
    MultList->viewport()->setToolTip(tip);
}

// ---- clicks ----

bool AvailableMultsAndQs::eventFilter(QObject* watched, QEvent* event) {
    // Presses, releases and double clicks are consumed here, so the tree does not do its own click
    // selection and MultList_MouseDown has to select the row itself. Moves are passed on after the
    // tip has been set.
    if (watched == MultList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            MultList_MouseDown(e->button(), e->modifiers(), e->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
            return true;
        case QEvent::MouseButtonDblClick:
            MultList_DblClick();
            return true;
        case QEvent::MouseMove:
            CommonWithVemb::Guard(this, "MultList_MouseMove",
                                  [&] { MultList_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); });
            return false;
        default: return false;
        }
    }
    for (int i = 0; i < kButtons; ++i) {
        if (watched != BandBtn[size_t(i)]) continue;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            // Qt reports the second press of a quick pair as a double click. It is consumed
            // without tuning, so a double click on a band button changes the band once.
            if (event->type() == QEvent::MouseButtonPress) BandBtn_MouseDown(i, button);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void AvailableMultsAndQs::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        CommonWithVemb::Guard(this, "Form_MouseDown", [&] {
            PrepareOptionsMenu();
            // A click beside the list points at no row. MultList_MouseDown enables the entry again
            // for clicks inside the list.
            mnu_DeleteSpot->setEnabled(false);
            PopupOptionsMenu();
        });
        return;
    }
    QWidget::mousePressEvent(event);
}

void AvailableMultsAndQs::mouseReleaseEvent(QMouseEvent* event) {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    QWidget::mouseReleaseEvent(event);
}

void AvailableMultsAndQs::mouseDoubleClickEvent(QMouseEvent* event) {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    QWidget::mouseDoubleClickEvent(event);
}

// Has to run before each opening of the menu, because the station mode, the WARC filter and the
// contest may differ from the last time.
void AvailableMultsAndQs::PrepareOptionsMenu() {
    mnu_AdvSO2V->setEnabled(gSO2V);
    mnu_SO2RFollowSpot->setEnabled(gSO2R);
    mnu_RightClickQSY->setEnabled(!gSO1V);
    // Only the tick is taken away; the bit in gShowBandsOption stays, and PassesBandOption ignores
    // it in SO1V.
    if (gSO1V) {
        mnu_ShowNonFocus->setEnabled(false);
        mnu_ShowNonFocus->setChecked(false);
    } else {
        mnu_ShowNonFocus->setEnabled(true);
    }
    UpdateWarcFilter();
    Contest* contest = SpotListContest();
    const bool greyWarc = m_warcFiltered && !(contest && contest->IsVhfUhf());
    // Rows 3, 5 and 7 are 30M, 17M and 12M in the HF table. In a VHF contest the same rows stand
    // for other bands, which is why greyWarc is false there.
    for (int r : {3, 5, 7}) {
        mnu_Band[size_t(r)]->setEnabled(!greyWarc);
        if (greyWarc) mnu_Band[size_t(r)]->setChecked(false);
    }
}

void AvailableMultsAndQs::PopupOptionsMenu() { mnu_Options->popup(QCursor::pos()); }

void AvailableMultsAndQs::RestoreBlacklistCaptions() {
    mnu_BlacklistSpot->setText(QStringLiteral("Blacklist callsign"));
    mnu_BlacklistSpotter->setText(QStringLiteral("Blacklist spotter"));
    mnu_BlacklistSpot->setEnabled(false);
    mnu_BlacklistSpotter->setEnabled(false);
}

void AvailableMultsAndQs::MultList_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                             const QPoint& pos) {
    // Carries the outcome from the first guarded block to the second: 1 or 2 is the radio chosen,
    // -1 means the click is dealt with, and 0 means it failed before a radio was chosen.
    int t = 0;
    bool targetChosen = false;
    CommonWithVemb::Guard(this, "Multlist_Click", [&] {
        try {
            // Comes first, since everything below works on the selected row.
            SelectRowAt(pos);
            mnu_AdvSO2V->setEnabled(gSO2V);
            mnu_SO2RFollowSpot->setEnabled(gSO2R);
            mnu_RightClickQSY->setEnabled(!gSO1V);
            mnu_DeleteSpot->setEnabled(true);
            if (MultList->topLevelItemCount() == 0) {
                if (button == Qt::RightButton) {
                    PrepareOptionsMenu();
                    PopupOptionsMenu();
                }
                t = -1;
                return;
            }
            FollowRadios();
            QTreeWidgetItem* row = SelectedRow();
            const double kHz = row ? FrequencyFromText(row->text(kColFreq)) : 0;
            const QString call = row ? row->text(kColCall).trimmed().section(QLatin1Char(' '), -1) : QString();
            PacketSpotManager* store = PacketSpotManager::Current();
            const auto active = stn ? stn->ActiveRadio() : nullptr;
            // Radio 1 also stands in when no radio is active.
            const int activeNr = active && stn && active == stn->rightradio() ? 2 : 1;
            if (button == Qt::RightButton) {
                // Set before anything in this branch can throw, so from here on a right click does
                // not reach the focus step, not even after an error.
                t = -1;
                const auto spot = store ? store->CheckForSpotAtFrequency(kHz, call, false, QString()) : nullptr;
                const auto other = stn ? stn->NonFocusRadio() : nullptr;
                // With this option on, a right click tunes the non-focus radio in place of opening
                // the menu. A spot on the active radio's band is left alone in SO2R, so the click
                // does not bring both radios onto one band.
                if (gSO2R && m_rightClickQSY) {
                    if (active && TovoLoggerCommon::BandFromFreq(kHz) == active->Band()) return;
                    if (spot && other) CurrentServices().QsyMainReceiver(*other, spot, false);
                    return;
                }
                if (gSO2V && m_rightClickQSY) {
                    if (spot && other) CurrentServices().QsyMainReceiver(*other, spot, false);
                    return;
                }
                mnu_BlacklistSpot->setText(QStringLiteral("Blacklist callsign ") + call);
                mnu_BlacklistSpot->setEnabled(gSpotFilter && gSpotFilter->IsBlacklistSpots());
                // The next caption needs the spot's spotter, so without a spot the error ends the
                // click before the menu opens.
                if (!spot) throw TovoError(91, QStringLiteral("No spot near the row's frequency"));
                mnu_BlacklistSpotter->setText(QStringLiteral("Blacklist all spots from ") +
                                              SpotFilter::SpotterBaseCall(spot->spotter()));
                mnu_BlacklistSpotter->setEnabled(gSpotFilter && gSpotFilter->IsBlacklistSpotters());
                PrepareOptionsMenu();
                PopupOptionsMenu();
                return;
            }
            ClickTargetInput in;
            in.mode = gSO2R ? StationMode::SO2R : gSO2V ? StationMode::SO2V : StationMode::SO1V;
            in.advancedSO2V = m_advancedSO2V;
            in.shift = modifiers & Qt::ShiftModifier;
            in.spotBand = TovoLoggerCommon::BandFromFreq(kHz);
            in.leftBand = stn && stn->leftradio() ? stn->leftradio()->Band() : 0;
            in.rightBand = stn && stn->rightradio() ? stn->rightradio()->Band() : 0;
            in.activeRadioNr = activeNr;
            t = ClickTargetRadio(in);
            // Kept for MultList_DblClick: Qt delivers the first press of a double click before the
            // double click itself, so the radio has been chosen by then.
            m_targetRadioNr = t;
            // From here on an error is passed on to Guard and no longer turned into t = 0, so the
            // radio already chosen stays in t.
            targetChosen = true;
            if (row && stn) {
                const auto spot = store ? store->CheckForSpotAtFrequency(kHz, QString(), false, RowCall(row)) : nullptr;
                // Handed on even when the lookup gave null, while tuning and raising the spot
                // below both need a real one.
                stn->SetSelectedSpot(spot);
                const auto radio = t == 1 ? stn->leftradio() : stn->rightradio();
                if (radio && spot) CurrentServices().QsyMainReceiver(*radio, spot, true);
                if (spot) stn->RaiseSpotAtFrequency(spot, t);
                TovoLoggerCommon::KillTime(100);
            }
        } catch (...) {
            // Before the target radio is known, the focus step still runs.
            if (targetChosen || t == -1) throw;
            t = 0;
        }
    });
    if (t < 0 || !stn) return;
    CommonWithVemb::Guard(this, "Multlist_Click", [&] {
        // Zero is left only by the catch block above, and the focus then goes to radio 1.
        if (t == 0) t = 1;
        // In SO2R without the follow option the spot's radio has been tuned, but the focus stays
        // where it was.
        if (gSO1V || gSO2V || (gSO2R && m_so2rFollowSpot)) stn->SetFocusWindowNr(t);
        if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
        // Read only now, because the tuning above was asked to make the target radio active. A
        // swap is needed only if the two still differ.
        const auto active = stn->ActiveRadio();
        const auto target = t == 1 ? stn->leftradio() : stn->rightradio();
        if (target != active) {
            if (gSO2R && m_so2rFollowSpot) stn->SwapRadios();
            else if (gSO2V) stn->SwapRadiosWithoutSettingFrequency();
        }
        MultList->unsetCursor();
    });
}

void AvailableMultsAndQs::MultList_DblClick() {
    // The radio is the one chosen by the press that came before; without such a choice nothing
    // happens.
    if (m_targetRadioNr > 0 && stn) stn->SelectSpotAndPreload(m_targetRadioNr);
}

// ---- band buttons ----

void AvailableMultsAndQs::BandBtn_MouseDown(int index, Qt::MouseButton button) {
    CommonWithVemb::Guard(this, "BandBtn_MouseDown", [&] {
        if (!stn) return;
        FollowRadios();
        const bool primary = button == Qt::LeftButton;
        // The radio is right when exactly one of the two conditions fails to hold as usual: a left
        // click with normal buttons compares true with false and gives left, any other button
        // compares false with false and gives right. Swapped buttons reverse both.
        const bool right = primary == CurrentServices().AreMouseButtonsSwapped();
        const auto tuned = right ? stn->rightradio() : stn->leftradio();
        const auto other = right ? stn->leftradio() : stn->rightradio();
        if (right && gSO1V) return;
        if (gSO2V && stn->ActiveRadio() != tuned) stn->SwapRadiosWithoutSettingFrequency();
        if (!tuned) return;
        // Buttons are numbered down the columns, so index % kRows is the row and index / kRows the
        // column: button 20 is row 2 of column 2. In SO2R the click is refused if the other radio
        // is already on that row's band.
        if (gSO2R && other && other->Band() == RowBand(index % kRows)) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Can not set both radios to the same band!"));
            return;
        }
        TuneRadioToBand(index, *tuned);
    });
}

// Works in three steps whose order matters: find the mode and prepare the digital window, set the
// frequency, then set the mode. The mode comes last because the frequency lookup depends on the
// column, and the radio is told its mode on the new band.
void AvailableMultsAndQs::TuneRadioToBand(int index, RadioInterface& r) {
    using TovoLoggerCommon::SubBandTable;
    const int k = index / kRows;
    const double kHz = m_tags[size_t(index)];
    const int w = FocusRadioNr();
    Services& services = CurrentServices();
    const auto focus = stn ? stn->FocusRadio() : nullptr;
    const int type = focus ? focus->RadioType() : 0;
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    if (focus && focus->IsSplit()) focus->SetSplit(false);
    const auto windowRadio = stn ? stn->RadioFor(w) : nullptr;
    const double tx = windowRadio ? windowRadio->TXFreq() : 0;
    const QString contactMode = gMode ? gMode->ContactMode(w, tx) : QString();
    // Kept as a lambda so that the radio's mode is asked for only when it is about to be set, in
    // digital() after the digital window has been told its engine. contactMode above is fixed at
    // the start.
    const auto radioMode = [&] { return gMode ? gMode->RadioMode(w, tx) : QString(); };
    const bool one = m_columns.shape == ColumnShape::One;
    const bool pair = m_columns.shape == ColumnShape::DigitalPair;

    QString mode;
    if (one) {
        mode = contactMode;
    } else if (pair) {
        mode = k == 0 ? QStringLiteral("RTTY") : QStringLiteral("PSK31");
        services.ReInitializeDigitalPortorLoad(w, k == 0 ? QStringLiteral("RTTY") : QStringLiteral("PSK"));
    } else {
        static const char* const kColumnModes[kColumns] = {"CW", "SSB", "RTTY", "PSK31"};
        // Column k picks the mode directly. With three columns k ends at 2, so the single digital
        // column tunes for RTTY; PSK31 needs the fourth column, as with button 29, where k is 3.
        mode = QString::fromLatin1(kColumnModes[k]);
        if (k >= 2) services.ReInitializeDigitalPortorLoad(w, k == 2 ? QStringLiteral("RTTY") : QStringLiteral("PSK"));
    }
    // The default service remembers nothing, so the first branch below is taken only with another
    // service installed.
    const std::optional<BandModeFrequency> e = services.BandModeFrequencyFor(r, kHz, mode);
    if (e) {
        // A remembered frequency is kept inside the band: with edges of 14000 and 14350, a
        // remembered 14400 becomes 14350.
        const double f = BandButtonFrequency(e->kHz, TovoLoggerCommon::SubBandLowEdge(kHz, QString()),
                                             TovoLoggerCommon::SubBandHighEdge(kHz, QString()));
        r.SetFrequency(f, true, false, true, true);
    } else {
        const int bandIndex = TovoLoggerCommon::BandIndexFromFreq(kHz);
        // CW is the fallback table. The digital table is used only if it has a low edge for this
        // band, because an edge of 0 would otherwise be sent to the radio as its frequency.
        SubBandTable table = SubBandTable::CW;
        if (contactMode == QLatin1String("LSB") || contactMode == QLatin1String("USB"))
            table = SubBandTable::SSB;
        else if (contactMode != QLatin1String("CW") && contactMode != QLatin1String("CW-R") &&
                 TovoLoggerCommon::SubBandEdge(SubBandTable::Digital, bandIndex, false) != 0)
            table = SubBandTable::Digital;
        r.SetFrequency(TovoLoggerCommon::SubBandEdge(table, bandIndex, false), true, false, false, true);
    }
    // The K3 family takes no mode command right after a frequency change.
    if (type == 181 || type == 182) CW::Wait(500);

    // For digital modes the engine is switched first and the mode then comes from radioMode().
    const auto digital = [&](const QString& engine) {
        services.ReInitializeDigitalPortorLoad(w, engine);
        r.SetMode(radioMode(), true, true);
    };
    // For other modes the digital port is closed first and the radio gets the mode passed in.
    const auto plain = [&](const QString& m) {
        services.CloseDigitalPortforModeChange(w);
        r.SetMode(m, true, true);
    };
    // With a single column the button says nothing about the mode. A remembered entry decides it,
    // and without one the radio gets the answer of radioMode().
    if (one) {
        if (!e) r.SetMode(radioMode(), true, true);
        else if (e->mode == QLatin1String("RTTY")) digital(QStringLiteral("RTTY"));
        else if (e->mode == QLatin1String("PSK31")) digital(QStringLiteral("PSK"));
        else plain(e->mode);
    } else if (pair) {
        digital(k == 0 ? QStringLiteral("RTTY") : QStringLiteral("PSK"));
    } else if (k == 0) {
        plain(QStringLiteral("CW"));
    } else if (k == 1) {
        plain(QStringLiteral("SSB"));
    } else {
        digital(k == 2 ? QStringLiteral("RTTY") : QStringLiteral("PSK"));
    }
}

// ---- options menu ----

void AvailableMultsAndQs::BuildOptionsMenu() {
    mnu_Options = new QMenu(QStringLiteral("Options"), this);
    mnu_Options->setObjectName(QStringLiteral("mnu_Options"));
    // Creates one menu entry and runs its handler inside Guard. The connection keeps name as a
    // bare pointer, so pass a string literal. Qt does not emit triggered when setChecked is called
    // from code, which lets LoadOptions set ticks without saving settings or rebuilding the list.
    const auto entry = [this](const QString& text, const char* name, bool checkable, auto handler) {
        QAction* a = mnu_Options->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, name, handler] {
            CommonWithVemb::Guard(this, name, [&] { handler(); });
        });
        return a;
    };
    mnu_DeleteSpot = entry(QStringLiteral("Delete Spot"), "mnu_DeleteSpot_Click", false, [this] { mnu_DeleteSpot_Click(); });
    mnu_Options->addSeparator();
    mnu_BlacklistSpot = entry(QStringLiteral("Blacklist Callsign"), "mnu_BlacklistSpot_Click", false,
                              [this] { mnu_BlacklistSpot_Click(); });
    mnu_Options->addSeparator();
    mnu_BlacklistSpotter = entry(QStringLiteral("Blacklist spotter"), "mnu_BlacklistSpotter_Click", false,
                                 [this] { mnu_BlacklistSpotter_Click(); });
    mnu_BlacklistSpot->setEnabled(false);
    mnu_BlacklistSpotter->setEnabled(false);
    mnu_Options->addSeparator();
    mnu_AdvSO2V = entry(QStringLiteral("Advanced SO2V VFO Selection (radio dependent)"), "mnu_AdvSO2V_Click", true, [this] {
        // Qt has already flipped the tick when the handler runs, so isChecked() gives the new
        // state. The other on/off entries rely on this too.
        m_advancedSO2V = mnu_AdvSO2V->isChecked();
        SetStationModeCaption();
        SaveOn("AdvSO2V Option", m_advancedSO2V);
    });
    mnu_RightClickQSY = entry(QStringLiteral("Enable right click QSY on spot"), "mnu_RightClickQSY_Click", true, [this] {
        m_rightClickQSY = mnu_RightClickQSY->isChecked();
        SaveOn("EnableRightClickOnSpot Option", m_rightClickQSY);
    });
    mnu_SO2RFollowSpot = entry(QStringLiteral("SO2R Focus Follows Spot"), "mnu_SO2RFollowSpot_Click", true, [this] {
        m_so2rFollowSpot = mnu_SO2RFollowSpot->isChecked();
        SetStationModeCaption();
        SaveOn("IsSO2RFollowSpot Option", m_so2rFollowSpot);
    });
    mnu_TurnRotor = entry(QStringLiteral("Turn Rotor"), "mnu_TurnRotor_Click", false, [this] { mnu_TurnRotor_Click(); });
    mnu_ShowToolTips = entry(QStringLiteral("Show Tool Tips"), "mnu_ShowToolTips_Click", true,
                             [this] { m_showToolTips = mnu_ShowToolTips->isChecked(); });
    mnu_ShowToolTips->setChecked(true);
    mnu_Options->addSeparator();
    mnu_ShowQsAndMults = entry(QStringLiteral("Show Qs & Mults"), "mnu_ShowQsAndMults_Click", true, [this] {
        m_showQsAndMults = mnu_ShowQsAndMults->isChecked();
        SaveOn("Show Qs And Mults", m_showQsAndMults);
        ReShowAll();
    });
    mnu_ShowQsAndMults->setChecked(true);
    mnu_Options->addSeparator();
    mnu_ShowFocus = entry(QStringLiteral("Show Focus Radio/VFO"), "mnu_ShowFocus_Click", true,
                          [this] { BandEntry_Click(1, mnu_ShowFocus); });
    mnu_ShowNonFocus = entry(QStringLiteral("Show Non-Focus Radio/VFO"), "mnu_ShowNonFocus_Click", true,
                             [this] { BandEntry_Click(2, mnu_ShowNonFocus); });
    mnu_ShowAllBands = entry(QStringLiteral("Show All Bands"), "mnu_ShowAllBands_Click", true, [this] {
        for (QAction* a : mnu_Band) a->setChecked(false);
        mnu_ShowFocus->setChecked(false);
        mnu_ShowNonFocus->setChecked(false);
        gShowBandsOption = 0;
        // Ticked again by hand, because a click on the entry while it is already ticked has just
        // unticked it.
        mnu_ShowAllBands->setChecked(true);
        CommonWithVemb::SaveSetting(QStringLiteral("Show Bands Option"), gShowBandsOption);
        ReShowAll();
    });
    for (int r = 0; r < kRows; ++r) {
        // The handler looks its action up in mnu_Band when it is clicked, by which time the array
        // has been filled below. Row r toggles bit 4 << r, so 20M, r = 4, toggles 64.
        QAction* a = entry(QString::fromLatin1(BandRows(BandRowKind::HF)[size_t(r)].menuCaption), "mnu_Band_Click", true,
                           [this, r] { BandEntry_Click(4 << r, mnu_Band[size_t(r)]); });
        a->setObjectName(QStringLiteral("mnu_Band%1").arg(r));
        mnu_Band[size_t(r)] = a;
    }
    mnu_Options->addSeparator();
    // The number passed on is the place in the menu and not the mode option; ModeEntry_Click
    // translates it.
    for (int m = 0; m < 7; ++m)
        mnu_Mode[size_t(m)] = entry(QString::fromLatin1(kModeEntries[m]), "mnu_Mode_Click", true, [this, m] { ModeEntry_Click(m); });
    mnu_Mode[0]->setChecked(true);
    mnu_Options->addSeparator();
    mnu_PacketTools = entry(QStringLiteral("Packet Window Tools"), "mnu_PacketTools_Click", false, [this] { PopupTimer->start(); });
    mnu_Help = entry(QStringLiteral("Help"), "mnu_Help_Click", false, [] {
        TovoLoggerCommon::ShowHelpPage(AvailableMultsAndQs::kHelpContext);
    });
    // Waiting one turn of the event loop matters, because the reset disables both blacklist
    // entries: done at once, it could come before the chosen entry's own handler has run.
    connect(mnu_Options, &QMenu::aboutToHide, this, [this] {
        // The entries' row-specific captions last only while the menu is open.
        QTimer::singleShot(0, this, [this] { RestoreBlacklistCaptions(); });
    });
}

// Needs the actions made by BuildOptionsMenu, so it must run after it. Tool tips have no saved
// setting and are switched on at each load.
void AvailableMultsAndQs::LoadOptions() {
    m_showQsAndMults = SettingOn("Show Qs And Mults");
    m_advancedSO2V = SettingOn("AdvSO2V Option");
    m_so2rFollowSpot = SettingOn("IsSO2RFollowSpot Option");
    m_rightClickQSY = SettingOn("EnableRightClickOnSpot Option");
    m_showToolTips = true;
    mnu_ShowQsAndMults->setChecked(m_showQsAndMults);
    mnu_AdvSO2V->setChecked(m_advancedSO2V);
    mnu_SO2RFollowSpot->setChecked(m_so2rFollowSpot);
    mnu_RightClickQSY->setChecked(m_rightClickQSY);
    mnu_ShowToolTips->setChecked(true);
    mnu_ShowFocus->setChecked(gShowBandsOption & 1);
    mnu_ShowNonFocus->setChecked(gShowBandsOption & 2);
    // Reads the same bits that BandEntry_Click toggles: an option of 65 ticks the focus entry (1)
    // and 20M (64).
    for (int r = 0; r < kRows; ++r) mnu_Band[size_t(r)]->setChecked(gShowBandsOption & (4 << r));
    mnu_ShowAllBands->setChecked(gShowBandsOption == 0);
    // An option value that is not in the table leaves all seven entries unticked.
    for (int m = 0; m < 7; ++m) mnu_Mode[size_t(m)]->setChecked(kModeOptionOfEntry[m] == gShowModeOption);
}

void AvailableMultsAndQs::BandEntry_Click(int bit, QAction* entry) {
    // Flips one bit and leaves the others: 1 with bit 64 becomes 65, and the same click again
    // gives 1. The tick is then set from the mask and not from Qt's own toggling, so the two agree
    // after the click.
    gShowBandsOption ^= bit;
    entry->setChecked(gShowBandsOption & bit);
    mnu_ShowAllBands->setChecked(false);
    CommonWithVemb::SaveSetting(QStringLiteral("Show Bands Option"), gShowBandsOption);
    ReShowAll();
}

void AvailableMultsAndQs::ModeEntry_Click(int entry) {
    // The entries are not tied together by Qt, so the others are unticked by hand. Ticking the
    // chosen one afterwards also restores it when it was clicked while already ticked.
    for (QAction* a : mnu_Mode) a->setChecked(false);
    mnu_Mode[size_t(entry)]->setChecked(true);
    gShowModeOption = kModeOptionOfEntry[entry];
    CommonWithVemb::SaveSetting(QStringLiteral("Show Mode Option"), gShowModeOption);
    ReShowAll();
}

void AvailableMultsAndQs::mnu_DeleteSpot_Click() {
    // The selected row was set by the right click that opened the menu. Without one the error goes
    // to the Guard around the entry's handler.
    QTreeWidgetItem* row = SelectedRow();
    if (!row) throw TovoError(91, QStringLiteral("No spot selected"));
    // Only the store is told; this handler does not touch the row itself.
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteSpot(RowCall(row), RowKHz(row));
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

void AvailableMultsAndQs::mnu_BlacklistSpot_Click() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) throw TovoError(91, QStringLiteral("No spot selected"));
    // Call and frequency are copied out before the steps below, which then do not depend on the
    // row still being there.
    const QString call = RowCall(row);
    const double kHz = RowKHz(row);
    TovoLoggerCommon::AddBlacklistRow(call);
    if (gMultiOpManager) gMultiOpManager->SendBlacklist(call);
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteSpot(call, kHz);
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

void AvailableMultsAndQs::mnu_BlacklistSpotter_Click() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) throw TovoError(91, QStringLiteral("No spot selected"));
    // Cuts a suffix from the spotter's call, so "N0CALL-2" is stored as "N0CALL".
    const QString spotter = row->text(kColSpotter).section(QLatin1Char('-'), 0, 0);
    TovoLoggerCommon::AddBlacklistRow(spotter, QStringLiteral("BADSPOTTR"));
    // The blacklist entry may concern many spots, so the store is refreshed as a whole and no
    // single spot is deleted.
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->Refresh(true);
}

void AvailableMultsAndQs::mnu_TurnRotor_Click() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) throw TovoError(91, QStringLiteral("No spot selected"));
    Country country;
    country.FindCountry(row->text(kColCall).trimmed().section(QLatin1Char(' '), 0, 0));
    // Reads the bearing back from the shown text, so it depends on the format written by
    // ListRowTexts: "045° #" is cut at the degree sign, becomes 45 and is sent as "GA:045".
    const int bearing = row->text(kColDir).section(QStringLiteral("°"), 0, 0).toInt();
    CurrentServices().RotorCommand(country.CountryPrefix(),
                                   QStringLiteral("GA:") + QStringLiteral("%1").arg(bearing, 3, 10, QLatin1Char('0')), 28);
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}
