// The band map towards the operator: clicks on the scale, the frequency labels and the spot
// labels tune the map's radio; the panel's labels switch split, RIT, XIT, filter and mode;
// the pop-up menu; zoom from the menu, the numeric pad and the mouse wheel over an entry
// window; the programmable buttons; and the two maps' place in the program.

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "messages/macro_expander.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/rotor_commands.h"
#include "network/spot_filter.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "windows/available_services.h"
#include "windows/band_map.h"
#include "windows/call_lookups.h"
#include "windows/hidden_main_window.h"

using namespace BandMapLayout;

namespace {

// Mouse positions arrive in pixels while the picture's rectangles and the line are kept in twips,
// so the mouse handlers convert here before they hit-test anything.
int BandMapActionsTw(int pixels) { return pixels * SharedCode::kTwipsPerPixel; }
QPoint Twips(const QPoint& p) { return QPoint(BandMapActionsTw(p.x()), BandMapActionsTw(p.y())); }

// The section name is the key under which a map's open flag is saved and looked up, and the name
// it has in the window registry. Both uses go through here, so that the two spellings cannot drift
// apart.
QString SectionOf(int n) { return QStringLiteral("GraphicalBandMap ") + QString::number(n); }

}  // namespace

// ---------------------------------------------------------------- clicks

int GraphicalBandMap::LabelAt(const QPoint& t) const {
    // Runs from the end of the list, so where two labels overlap the later one takes the click.
    // The result is an index into the current picture and means nothing once a paint has replaced
    // that picture; -1 stands for no label.
    for (int i = m_picture.labels.size() - 1; i >= 0; --i)
        if (m_picture.labels[i].rect.contains(t)) return i;
    return -1;
}

// Only ticks that carry a frequency text can be hit. The rectangle is worked out from the tick and
// the line's position instead of being stored, and the result indexes ticks, not labels.
int GraphicalBandMap::FrequencyLabelAt(const QPoint& t) const {
    for (int i = 0; i < m_picture.ticks.size(); ++i)
        if (m_picture.ticks[i].labelled && FrequencyLabelRect(m_picture.ticks[i], m_picture.lineX).contains(t)) return i;
    return -1;
}

// CW::IsSending() does not say which radio is sending, so a second test ties it to this map: its
// radio must be the station's active one, or have interface type 3, which counts as busy whether
// active or not.
bool GraphicalBandMap::IsBusySending() const {
    const auto radio = BandmapRadio();
    if (!radio || !CW::IsSending()) return false;
    return (stn && stn->ActiveRadio() == radio) || radio->RadioInterfaceType() == 3;
}

// True means that the click must be dropped, and the operator has then been told. m_shift lets a
// click through during sending, so mousePressEvent has to set it before any click handler asks.
bool GraphicalBandMap::RefuseWhileSending() {
    if (!IsBusySending() || m_shift) return false;
    TovoLoggerCommon::RefusalMessage(QStringLiteral("Can't QSY while sending"), true, RadioNr());
    return true;
}

void GraphicalBandMap::TuneTo(double kHz) {
    if (const auto radio = BandmapRadio()) radio->SetFrequency(kHz, !gSO2R, false, false, true);
}

// The second half of a tuning click, run after TuneTo: it ends split and lets the contest choose
// the mode for the new frequency. With m_shift set it stops there, so the map's radio is tuned
// without becoming active and the operator's focus stays where it was.
void GraphicalBandMap::FinishTuningClick(double kHz) {
    const auto radio = BandmapRadio();
    if (!radio) return;
    if (radio->IsSplit()) radio->SetSplit(false);
    if (const auto contest = stn ? stn->CurrentContest() : nullptr; contest && gMode) contest->SetMode(kHz, radio->RadioNr());
    if (m_shift) return;
    radio->MakeActiveRadio();
    if (stn) stn->SetFocusWindowNr(radio->RadioNr());
    Refocus();
}

// Only a click near the scale line tunes. The height of the click is turned into a frequency from
// the low edge, the top of the line and the scale, so these three must belong to the picture on
// screen. Other clicks just hand the focus back.
void GraphicalBandMap::Background_Click(const QPoint& t) {
    if (RefuseWhileSending() || !IsNearLine(t.x(), m_picture.lineX)) {
        Refocus();
        return;
    }
    const double f = FrequencyAt(m_low, m_picture.lineTop, m_scale, t.y());
    TuneTo(f);
    FinishTuningClick(f);
}

void GraphicalBandMap::FreqLbl_Click(int tick) {
    CommonWithVemb::Guard(this, "FreqLbl_Click", [&] {
        if (RefuseWhileSending()) return;
        const double f = m_picture.ticks[tick].kHz;
        TuneTo(f);
        FinishTuningClick(f);
    });
}

// Tunes through the spot itself rather than through TuneTo, so FinishTuningClick is not used here
// and its steps for split and mode do not run. The end is the same: with m_shift set, neither the
// active radio nor the focus changes.
void GraphicalBandMap::Callsign_Click(int label) {
    CommonWithVemb::Guard(this, "Callsign_Click", [&] {
        if (RefuseWhileSending()) return;
        const auto radio = BandmapRadio();
        PacketSpotManager* store = PacketSpotManager::Current();
        if (!radio || !store) return;
        // The caption begins with the call and a space ends it: a text of "K1ABC 045" gives
        // "K1ABC". SelectedCall cuts the caption the same way, so a change to the start of the
        // caption has to be followed in both places.
        const QString call = m_picture.labels[label].text.section(QLatin1Char(' '), 0, 0);
        // The label is only a drawn copy, so the spot is fetched again from the store. The key is
        // made from the call and the radio's present frequency, not from the frequency of the
        // label.
        const auto spot = store->item(PacketSpotManager::KeyFor(call, radio->Frequency()));
        if (!spot) return;  // gone from the store since the paint: nothing to tune to
        AvailableWindow::CurrentServices().QsyMainReceiver(*radio, spot, true);
        if (m_shift) return;
        radio->MakeActiveRadio();
        if (stn) stn->SetFocusWindowNr(radio->RadioNr());
        Refocus();
    });
}

void GraphicalBandMap::mousePressEvent(QMouseEvent* event) {
    const QPoint t = Twips(event->position().toPoint());
    // Kept in a member because the click handlers and RefuseWhileSending read it later. Shift
    // counts only in SO2R operation; otherwise it is an ordinary click.
    m_shift = gSO2R && (event->modifiers() & Qt::ShiftModifier);
    const int label = LabelAt(t);
    // A spot label wins over a frequency label lying under it: the ticks are searched only when no
    // spot label was hit.
    const int tick = label < 0 ? FrequencyLabelAt(t) : -1;
    if (event->button() == Qt::LeftButton) {
        if (label >= 0) Callsign_Click(label);
        else if (tick >= 0) FreqLbl_Click(tick);
        else Background_Click(t);
    } else if (event->button() == Qt::RightButton) {
        OpenMenu(label);
    }
    event->accept();
}

// Qt delivers an ordinary press before the double click, so mousePressEvent has already tuned to
// the spot. What is left is to load it into the entry window, and for radio 2 that window is made
// to exist first.
void GraphicalBandMap::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint t = Twips(event->position().toPoint());
    if (event->button() != Qt::LeftButton || LabelAt(t) < 0) return;
    const int nr = RadioNr();
    if (nr == 2 && gToolWindowServices) gToolWindowServices->EnsureEntryWindow(2);
    if (stn) stn->SelectSpotAndPreload(nr);
    Refocus();
}

void GraphicalBandMap::mouseMoveEvent(QMouseEvent* event) {
    unsetCursor();
    QWidget::mouseMoveEvent(event);
}

// The map acts on no key itself. Keys go to the program's common key handling and the focus
// returns to the entry window, so typing carries on there even when the map was the window last
// clicked.
void GraphicalBandMap::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    if (gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        gToolWindowServices->RefocusEntryWindow();
    }
    event->accept();
}

// Handles the clicks on the panel's child widgets: releasing the right button on a programmable
// button edits the button list, and a left press on the frame or a label goes to PanelLabel_Click.
// Returning true consumes the event, so the child does not see it.
bool GraphicalBandMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < kButtons; ++i)
            if (watched == RadioButton[size_t(i)] && mouse->button() == Qt::RightButton) {
                EditButtons();
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == FrameRadio1 || qobject_cast<QLabel*>(watched))) {
        PanelLabel_Click(watched);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The map holds its radio weakly. The local shared pointer keeps the radio alive for the whole
// handler, which is what makes the plain reference r usable below.
void GraphicalBandMap::PanelLabel_Click(QObject* label) {
    const auto radio = BandmapRadio();
    if (!radio) return;
    RadioInterface& r = *radio;
    if (label == FrameRadio1) {
        r.MakeActiveRadio();
    } else if (label == lbl_Frequency) {
        // A click on the main frequency switches split on or off, whereas a click on the split
        // frequency can only switch it off.
        r.SetSplit(!r.IsSplit());
        r.MakeActiveRadio();
    } else if (label == lbl_SplitFrequency) {
        r.SetSplit(false);
    } else if (label == lbl_RIT) {
        r.ToggleRIT();
        Refocus();
    } else if (label == lbl_RITFrequency) {
        r.ClearRIT();
        Refocus();
    } else if (label == lbl_XIT) {
        r.ToggleXIT();
        Refocus();
    } else if (label == lbl_Mode) {
        lbl_Mode_Click();
    }
}

// ---------------------------------------------------------------- the panel's commands

void GraphicalBandMap::GetSpots_Click() {
    CommonWithVemb::Guard(this, "GetSpots_Click", [&] {
        const auto radio = BandmapRadio();
        if (!radio) return;
        // The second part of the command is either the radio's own DXSpider range text or the
        // wavelength of its frequency. With gDefaultNRSpots at "30" and a wavelength of 20 the
        // command reads "sh/dx/30 20".
        const QString range = gDXSpider ? radio->DXSpiderString()
                                        : QString::number(TovoLoggerCommon::WavelengthFromFreq(radio->Frequency()));
        ClusterCommand(QStringLiteral("sh/dx/") + gDefaultNRSpots + QStringLiteral(" ") + range);
        Refocus();
    });
}

// The way to the cluster for the panel button and the menu items. Without a packet window the
// command is dropped silently.
void GraphicalBandMap::ClusterCommand(const QString& text) {
    if (PacketWindow* packet = PacketWindow::Instance()) packet->Output(text, true, -1);
}

void GraphicalBandMap::lbl_Mode_Click() {
    const auto radio = BandmapRadio();
    if (!radio) return;
    const double f = radio->Frequency();
    // A map without a real radio has no mode codes to consult, so the next mode follows from the
    // text the label shows now.
    if (radio->IsNoRadio()) {
        radio->SetMode(NextManualMode(lbl_Mode->text(), f), false, true);
        return;
    }
    const RadioCodes::RadioCodeSet& c = RadioCodes::Codes(radio->RadioNr());
    // These flags tell NextCatMode which digital modes have a code that IsRadioCode accepts for
    // this radio. The two radio modes are filled in only when gMode exists and otherwise keep
    // their defaults.
    ModeCycleRadio r;
    r.rtty = radio->IsRadioCode(c.RTTYModeCode);
    r.rttyR = radio->IsRadioCode(c.RTTYRModeCode);
    r.psk = radio->IsRadioCode(c.PSKModeCode);
    r.pskR = radio->IsRadioCode(c.PSKRModeCode);
    r.afsk = radio->IsRadioCode(c.AFSKModeCode);
    r.afskR = radio->IsRadioCode(c.AFSKRModeCode);
    if (gMode) {
        r.rttyRadioMode = gMode->RTTYRadioMode(radio->RadioNr());
        r.pskRadioMode = gMode->PSKRadioMode(radio->RadioNr());
    }
    radio->SetMode(NextCatMode(m_modeStep, f, r), false, true);
    Refocus();
}

// ---------------------------------------------------------------- zoom

void GraphicalBandMap::mnu_ZoomIn_Click() {
    SetScale(ZoomedIn(m_scale));
    // Zooming leaves the radio's frequency as it was. Shifting the remembered frequency by 0.0001
    // kHz, a tenth of a hertz, makes it differ from the radio's, so the paint that follows does
    // not look like a repeat of the last one.
    m_lastPaintedFreq += 0.0001;
    PaintBandMap();
    Refocus();
}

void GraphicalBandMap::mnu_ZoomOut_Click() {
    SetScale(ZoomedOut(m_scale));
    m_lastPaintedFreq += 0.0001;
    PaintBandMap();
    Refocus();
}

// ---------------------------------------------------------------- the pop-up menu

void GraphicalBandMap::BuildMenu() {
    mnu_Popup = new QMenu(this);
    mnu_Popup->setObjectName(QStringLiteral("mnu_Popup"));
    // Makes one menu item and runs its handler inside Guard, which gets the item's name. The name
    // is captured as a bare pointer and read again when the item is chosen, so it must be a string
    // literal. Two items may share a name, as the pairs with and without self spots do.
    const auto item = [this](QMenu* menu, const QString& text, const char* name, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, name, handler] {
            CommonWithVemb::Guard(this, name, [&] { handler(); });
        });
        return a;
    };
    QMenu* m = mnu_Popup;
    mnu_RemoveSpot = item(m, QStringLiteral("Remove Selected Spot"), "mnu_RemoveSpot_Click", [this] { mnu_RemoveSpot_Click(); });
    mnu_BlacklistSpot = item(m, QStringLiteral("Blacklist Callsign"), "mnu_BlacklistSpot_Click", [this] { mnu_BlacklistSpot_Click(); });
    mnu_BlacklistSpotter = item(m, QStringLiteral("Blacklist Spotter"), "mnu_BlacklistSpotter_Click",
                                [this] { mnu_BlacklistSpotter_Click(); });
    m->addSeparator();
    mnu_ZoomIn = item(m, QStringLiteral("Zoom &In (Numeric Pad +)"), "mnu_ZoomIn_Click", [this] { mnu_ZoomIn_Click(); });
    mnu_ZoomOut = item(m, QStringLiteral("Zoom &Out (Numeric Pad -)"), "mnu_ZoomOut_Click", [this] { mnu_ZoomOut_Click(); });
    m->addSeparator();
    mnu_BottomOfBand = item(m, QStringLiteral("Go to Bottom of Band"), "mnu_BottomOfBand_Click", [this] { GoToBandEdge(false); });
    mnu_TopOfBand = item(m, QStringLiteral("Go to Top of Band"), "mnu_TopOfBand_Click", [this] { GoToBandEdge(true); });
    m->addSeparator();
    mnu_RemoveBandSpotsKeepOwn = item(m, QStringLiteral("Remove Spots, This Band Only, Leave Self Spots"),
                                      "mnu_RemoveBandSpots_Click", [this] { RemoveSpots(false, true); });
    mnu_RemoveBandSpots = item(m, QStringLiteral("Remove Spots, This Band Only"), "mnu_RemoveBandSpots_Click",
                               [this] { RemoveSpots(false, false); });
    mnu_RemoveAllSpotsKeepOwn = item(m, QStringLiteral("Remove Spots, ALL BANDS, Leave Self Spots"),
                                     "mnu_RemoveAllSpots_Click", [this] { RemoveSpots(true, true); });
    mnu_RemoveAllSpots = item(m, QStringLiteral("Remove Spots, ALL BANDS"), "mnu_RemoveAllSpots_Click",
                              [this] { RemoveSpots(true, false); });
    m->addSeparator();
    mnu_TurnRotor = item(m, QStringLiteral("Turn Rotor"), "mnu_TurnRotor", [this] { mnu_TurnRotor_Click(); });
    m->addSeparator();
    // Appends the selected call when the item is chosen, not when the menu is built. The command
    // texts therefore end in a space: "sh/dx/10 " and K1ABC give "sh/dx/10 K1ABC".
    const auto cluster = [this](const QString& command) {
        ClusterCommand(command + SelectedCall());
        Refocus();
    };
    mnu_ShowLast10 = item(m, QStringLiteral("Show Last 10 Spots"), "mnu_ShowLast10_Click",
                          [cluster] { cluster(QStringLiteral("sh/dx/10 ")); });
    mnu_ShowBuckPacket = item(m, QStringLiteral("Show Buck/Packet"), "mnu_ShowBuckPacket_Click",
                              [cluster] { cluster(TovoLoggerCommon::ClusterLookupCommand()); });
    mnu_ShowStation = item(m, QStringLiteral("Show Station"), "mnu_ShowStation_Click",
                           [cluster] { cluster(QStringLiteral("sh/sta ")); });
    mnu_ShowQSL = item(m, QStringLiteral("Show QSL/Packet"), "mnu_ShowQSL_Click", [cluster] { cluster(QStringLiteral("sh/qsl ")); });
    mnu_ShowSun = item(m, QStringLiteral("Show Sunrise/Sunset"), "mnu_ShowSun_Click", [this] {
        Refocus();
        Country country;
        // The sunrise command is sent with the prefix of the call's country instead of the call
        // itself, so the call is looked up in the country data first.
        country.FindCountry(SelectedCall());
        ClusterCommand(QStringLiteral("sh/sun ") + country.CountryPrefix());
    });
    mnu_ShowBuckInternet = item(m, QStringLiteral("Show Buck/Internet"), "mnu_ShowBuckInternet_Click", [this] {
        TovoLoggerCommon::ShowCallLookupPage(SelectedCall());
        Refocus();
    });
    mnu_ShowBuckLocal = item(m, QStringLiteral("Show Buck Local"), "mnu_ShowBuckLocal_Click", [this] {
        TovoLoggerCommon::ShowCallBookInfo(SelectedCall());
        Refocus();
    });
    m->addSeparator();
    mnu_TransceiverOffset = item(m, QStringLiteral("Set transceiver offset frequency"), "mnu_TransceiverOffset_Click",
                                 [this] { SetTransceiverOffsets(); });
    mnu_TransceiverTimeout = item(m, QStringLiteral("Set transceiver timeout time "), "mnu_TransceiverTimeout_Click",
                                  [this] { SetTransceiverTimeout(); });
    mnu_FilterCodes = m->addMenu(QStringLiteral("Set transceiver filter codes"));
    mnu_FilterCodes->setObjectName(QStringLiteral("mnu_FilterCodes"));
    struct FilterItem {
        const char* text;
        void (*edit)(int);
    };
    for (const FilterItem& f : {FilterItem{"CW Wide", RadioCodes::SetCWWideCode}, FilterItem{"CW Narrow", RadioCodes::SetCWNarrowCode},
                                FilterItem{"SSB Wide", RadioCodes::SetSSBWideCode},
                                FilterItem{"SSB Narrow", RadioCodes::SetSSBNarrowCode},
                                FilterItem{"Digi Wide", RadioCodes::SetDigiWideCode},
                                FilterItem{"Digi Narrow", RadioCodes::SetDigiNarrowCode}}) {
        // f refers to an element of a temporary list that is gone after the loop. The function
        // pointer is copied out and captured by value, so that the handler still has it when the
        // item is chosen later.
        const auto edit = f.edit;
        item(mnu_FilterCodes, QString::fromLatin1(f.text), "mnu_FilterCode_Click", [this, edit] { edit(RadioNr()); });
    }
    // Decided each time the submenu opens, because the map can be bound to another radio after the
    // menu was built.
    connect(mnu_FilterCodes, &QMenu::aboutToShow, this, [this] {
        const auto radio = BandmapRadio();
        for (QAction* a : mnu_FilterCodes->actions()) a->setEnabled(radio && !radio->IsNoRadio());
    });
    mnu_FindCallsign = item(m, QStringLiteral("Find a Callsign (use Alt-F8 to return)"), "mnu_FindCallsign_Click",
                            [this] { FindCallsign(); });
    // Qt flips the check mark before it emits triggered, so isChecked() is already the new state
    // here. Setting the mark from code does not emit triggered, so InitWindow can restore it
    // without writing the setting back.
    mnu_BringToForeground = item(m, QStringLiteral("Bring to foreground when made active"), "mnu_BringToForeground_Click", [this] {
        CommonWithVemb::SaveSetting(QStringLiteral("BringToForeground ") + QString::number(RadioNr()),
                                    mnu_BringToForeground->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    mnu_BringToForeground->setCheckable(true);
    mnu_BringToForeground->setChecked(true);
    mnu_ResetRadios = item(m, QStringLiteral("Reset Radios"), "mnu_ResetRadios_Click", [] {
        ConfigurationTargets& targets = Installed(gConfigurationTargets);
        targets.SetRTSDTR();
        targets.SetUpRadiosAndBandmaps();
    });
    mnu_PacketTimeout = item(m, QStringLiteral("Packet Spot Timeout"), "mnu_PacketTimeout_Click", [this] { SetPacketSpotTimeout(); });
    // The item only starts the timer. The packet tools menu opens from the timer's timeout, once
    // this handler has returned to the event loop. Popuptimer has to exist before BuildMenu runs,
    // since its signal is connected just below.
    mnu_PacketTools = item(m, QStringLiteral("Packet Window Tools"), "mnu_PacketTools_Click", [this] { Popuptimer->start(); });
    connect(Popuptimer, &QTimer::timeout, this, [this] {
        CommonWithVemb::Guard(this, "Popuptimer_Timer", [&] { AvailableWindow::CurrentServices().ShowPacketToolsMenu(); });
    });
    mnu_ShowFilters = item(m, QStringLiteral("Why don't I see spots? (Show packet filters)"), "mnu_ShowFilters_Click", [] {
        gSuspendRadioTimeout = true;
        TovoLoggerCommon::ShowSpotFilterDescription();
    });
    mnu_Help = item(m, QStringLiteral("Help"), "mnu_Help_Click", [] { TovoLoggerCommon::ShowHelpPage(kHelpContext); });
    // Items that need a spot start disabled, and OpenMenu enables them for a click on a label.
    // Turn Rotor is not among them, which is why its handler checks the selection itself.
    for (QAction* a : {mnu_RemoveSpot, mnu_BlacklistSpot, mnu_BlacklistSpotter, mnu_ShowLast10, mnu_ShowBuckPacket,
                       mnu_ShowStation, mnu_ShowQSL, mnu_ShowSun, mnu_ShowBuckInternet, mnu_ShowBuckLocal})
        a->setEnabled(false);
    // The label's own captions and its selection last only while the menu is open; the
    // chosen item runs first.
    connect(mnu_Popup, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { MenuClosed(); }); });
}

// A label of -1 means that the click hit no spot; the menu then opens with the spot items
// disabled.
void GraphicalBandMap::OpenMenu(int label) {
    const bool spot = label >= 0;
    for (QAction* a : {mnu_RemoveSpot, mnu_ShowLast10, mnu_ShowBuckPacket, mnu_ShowStation, mnu_ShowQSL, mnu_ShowSun,
                       mnu_ShowBuckInternet, mnu_ShowBuckLocal})
        a->setEnabled(spot);
    mnu_BlacklistSpot->setEnabled(false);
    mnu_BlacklistSpotter->setEnabled(false);
    if (spot) {
        // Has to be set before the captions are made, because SelectedCall and SelectedSpotter
        // read the selection from this member.
        m_selectedLabel = label;
        mnu_BlacklistSpot->setText(QStringLiteral("Blacklist callsign ") + SelectedCall());
        mnu_BlacklistSpotter->setText(QStringLiteral("Blacklist all spots from ") + SelectedSpotter());
        // Each blacklist item can be chosen only while the spot filter applies that kind of
        // blacklist. Without a spot filter both stay disabled.
        mnu_BlacklistSpot->setEnabled(gSpotFilter && gSpotFilter->IsBlacklistSpots());
        mnu_BlacklistSpotter->setEnabled(gSpotFilter && gSpotFilter->IsBlacklistSpotters());
        update();
    }
    // popup() returns at once instead of waiting for a choice, so the clean-up cannot follow here
    // and is done in MenuClosed.
    mnu_Popup->popup(QCursor::pos());
}

// Runs from a zero-length timer started as the menu hides. A chosen item that opens a dialog with
// its own event loop lets this timer fire while the dialog is open, so handlers must read the
// selected call or spotter before they open one, as FindCallsign does.
void GraphicalBandMap::MenuClosed() {
    for (QAction* a : {mnu_RemoveSpot, mnu_BlacklistSpot, mnu_BlacklistSpotter, mnu_ShowLast10, mnu_ShowBuckPacket,
                       mnu_ShowStation, mnu_ShowQSL, mnu_ShowSun, mnu_ShowBuckInternet, mnu_ShowBuckLocal})
        a->setEnabled(false);
    mnu_BlacklistSpot->setText(QStringLiteral("Blacklist callsign"));
    mnu_BlacklistSpotter->setText(QStringLiteral("Blacklist spotter"));
    const bool wasSelected = m_selectedLabel >= 0;
    m_selectedLabel = -1;
    update();
    // Paints asked for while the menu was open were held back.
    if (wasSelected) SchedulePaintBandMap();
}

// An empty string means that no label is selected. The upper bound is tested as well, since the
// index is only good for the picture it was taken from.
QString GraphicalBandMap::SelectedCall() const {
    if (m_selectedLabel < 0 || m_selectedLabel >= m_picture.labels.size()) return QString();
    return m_picture.labels[m_selectedLabel].text.section(QLatin1Char(' '), 0, 0);
}

// The spotter is not part of the caption; it is taken out of the label's tool tip, so the wording
// of that description matters here.
QString GraphicalBandMap::SelectedSpotter() const {
    if (m_selectedLabel < 0 || m_selectedLabel >= m_picture.labels.size()) return QString();
    return SpotterFromDescription(m_picture.labels[m_selectedLabel].toolTip);
}

// Null when there is no radio, no store or no selected label. The caller must also expect null
// when the spot has left the store since the label was drawn.
std::shared_ptr<PacketSpot> GraphicalBandMap::SelectedSpot() const {
    const auto radio = BandmapRadio();
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!radio || !store || SelectedCall().isEmpty()) return nullptr;
    return store->item(PacketSpotManager::KeyFor(SelectedCall(), radio->Frequency()));
}

void GraphicalBandMap::mnu_RemoveSpot_Click() {
    const auto radio = BandmapRadio();
    PacketSpotManager* store = PacketSpotManager::Current();
    if (!radio || !store) return;
    // The spot is named by its call and the band times 1000, so a Band() of 14 is passed as 14000.
    store->DeleteSpot(SelectedCall(), radio->Band() * 1000);
    if (stn) {
        // The removed spot may be the one the operator's radio is standing on, so the radio with
        // the focus, which need not be this map's, is checked again.
        if (const auto focus = stn->FocusRadio()) stn->CheckForSpotAtFrequency(focus->Frequency(), stn->FocusWindowNr());
    }
    Refocus();
}

void GraphicalBandMap::mnu_BlacklistSpot_Click() {
    const QString call = SelectedCall();
    if (call.isEmpty()) return;
    // The call goes to the database as a bound value, never as statement text.
    if (const auto spot = SelectedSpot()) {
        TovoLoggerCommon::BlacklistSpot(*spot);
    } else {
        // With the spot gone from the store only the call is left to go by: its row is written
        // and, in a multi-operator set-up, the call is passed on from here.
        TovoLoggerCommon::AddBlacklistRow(call);
        if (gMultiOpManager) gMultiOpManager->SendBlacklist(call);
    }
}

void GraphicalBandMap::mnu_BlacklistSpotter_Click() {
    const QString spotter = SelectedSpotter();
    // The second argument marks the row as a spotter instead of a spotted call. Its spelling is
    // part of the stored data and has to stay as it is.
    if (!spotter.isEmpty()) TovoLoggerCommon::AddBlacklistRow(spotter, QStringLiteral("BADSPOTTR"));
}

void GraphicalBandMap::mnu_TurnRotor_Click() {
    if (m_selectedLabel < 0 || m_selectedLabel >= m_picture.labels.size()) return;
    // The bearing is read back from the label's caption. It is padded to three digits, so 45 is
    // sent as "GA:045".
    const int bearing = BearingFromCaption(m_picture.labels[m_selectedLabel].text);
    Country country;
    country.FindCountry(SelectedCall());
    AvailableWindow::CurrentServices().RotorCommand(country.CountryPrefix(),
                                                    QStringLiteral("GA:") + VB::FormatZeros(bearing, 3), RadioNr());
    Refocus();
}

void GraphicalBandMap::RemoveSpots(bool allBands, bool keepOwn) {
    PacketSpotManager* store = PacketSpotManager::Current();
    const auto radio = BandmapRadio();
    if (!store) return;
    // The first argument is an age in minutes, as SetPacketSpotTimeout uses it. Zero leaves no age
    // to spare, so it empties all bands, except for the operator's own spots when keepOwn is set.
    if (allBands) store->DeleteOldSpots(0, keepOwn);
    else if (radio) store->DeleteBandSpots(radio->Frequency(), keepOwn);
    if (stn) stn->RaiseSpotsCleared();
}

void GraphicalBandMap::GoToBandEdge(bool top) {
    using TovoLoggerCommon::SubBandEdge;
    using TovoLoggerCommon::SubBandTable;
    const auto radio = BandmapRadio();
    if (!radio) return;
    // Built once and compared exactly, capitals included. A mode that is missing here falls to the
    // last branch below and is sent to the edges of the whole band.
    static const QStringList digital = {"PSK31", "PSK63",  "PSK125", "PSK250", "QPSK31", "QPSK63", "QPSK125", "QPSK250",
                                        "FSK",   "GMSK",   "DOMINO", "HELL",   "FMHELL", "HELL80", "MT63",    "THOR",
                                        "THRB",  "THRBX",  "OLIVIA", "MFSK8",  "MFSK16", "CW-D",   "RTTY"};
    // The contact mode is preferred to the mode the radio reports; the radio's own mode serves
    // only when gMode does not exist.
    const QString mode = gMode ? gMode->ContactMode(radio->RadioNr(), -1) : radio->Mode();
    const int band = TovoLoggerCommon::BandIndexFromFreq(radio->Frequency());
    double f = 0;
    if (mode == QLatin1String("LSB") || mode == QLatin1String("USB")) {
        f = SubBandEdge(SubBandTable::SSB, band, top);
    } else if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R")) {
        f = SubBandEdge(SubBandTable::CW, band, top);
    } else if (digital.contains(mode)) {
        f = SubBandEdge(SubBandTable::Digital, band, top);
        // Zero means that the table has no digital segment for this band. The edges of the band
        // are then put together from two tables: the bottom comes from the CW table and the top
        // from the SSB table.
        if (f == 0) f = SubBandEdge(top ? SubBandTable::SSB : SubBandTable::CW, band, top);
    } else {
        f = SubBandEdge(top ? SubBandTable::SSB : SubBandTable::CW, band, top);
    }
    const bool notActive = !stn || stn->ActiveRadio() != radio;
    radio->SetFrequency(f, notActive, false, false, true);
    Refocus();
}

void GraphicalBandMap::SetTransceiverOffsets() {
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change Transceiver Offset Frequencies"), QStringLiteral("OFFSETS"),
                                          QStringLiteral("Band (KHz) (Transverter RF Frequency, example: 1296000)"),
                                          QStringLiteral("IF Freq (KHz) (Radio Frequency, example: 28000)"), QString(),
                                          false, this);
    if (!stn) return;
    // The offsets table is not kept per radio, so after an edit both radios take their offset
    // again, not just the one of this map. Either of them may be null.
    for (const auto& radio : {stn->leftradio(), stn->rightradio()})
        if (radio) radio->SetTransceiverOffset(radio->Frequency());
}

void GraphicalBandMap::SetTransceiverTimeout() {
    try {
        gSuspendRadioTimeout = true;
        // The index of the timeout and the number in the setting's key. Any radio number other
        // than 1 counts as 2, which keeps both within the two radios.
        const int n = RadioNr() == 1 ? 1 : 2;
        const QString key = QStringLiteral("Transceiver %1 Timeout").arg(n);
        const QString answer =
            InputBox(QStringLiteral("Enter transceiver communication timeout time in seconds.\n\n"
                                    "(5 to 200,000 maximum,  0 disables timeout)"),
                     key, QString::number(gTransceiverTimeout[n]), this);
        // An empty answer, which is also what a cancelled box gives, leaves the timeout alone.
        // Zero has to be typed to switch it off.
        if (answer.isEmpty()) return;
        const double value = VB::Val(answer);
        // The message only warns. The value 0 still goes on to be stored and saved.
        if (value == 0)
            MsgBox(QStringLiteral("Disabling the radio communication timeout is not recommended for normal use!"),
                   vbExclamation, QStringLiteral("Configuration Warning"), this);
        gTransceiverTimeout[n] = TransceiverTimeoutFrom(value);
        CommonWithVemb::SaveSetting(key, gTransceiverTimeout[n]);
        Refocus();
    } catch (...) {
        // A failed edit leaves the time-out as it was; nothing to tell.
    }
}

void GraphicalBandMap::SetPacketSpotTimeout() {
    const QString answer = InputBox(QStringLiteral("Enter packet spot timeout in minutes"), QStringLiteral("Packet Spot Timeout"),
                                    QString::number(gPacketTimeout), this);
    const int minutes = PacketTimeoutFrom(VB::Val(answer));
    // A negative result marks an answer that cannot be used; the old timeout and the saved setting
    // stay.
    if (minutes < 0) return;
    gPacketTimeout = minutes;
    CommonWithVemb::SaveSetting(QStringLiteral("Packet Timeout"), gPacketTimeout);
    // The new time is applied at once to the spots already in the store, and the operator's own
    // spots are not spared.
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteOldSpots(gPacketTimeout, false);
    if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->PacketTab_Click(0);
}

void GraphicalBandMap::FindCallsign() {
    const auto radio = BandmapRadio();
    if (!radio) return;
    // When a label is selected, its call is searched for without asking. Otherwise the operator
    // types one, with the last search offered as the default.
    QString call = SelectedCall();
    if (call.isEmpty()) {
        // Raised to capitals because FindSpotByCall compares calls exactly.
        call = InputBox(QStringLiteral("Enter call to search for"), QStringLiteral("Search for spot"), m_lastSearch, this).toUpper();
        m_lastSearch = call;
        if (call.isEmpty()) return;
    }
    // Notes where the radio stands before the jump, which is what Alt-F8 returns to. After the
    // search the old frequency would be lost.
    if (gToolWindowServices) gToolWindowServices->SetLastChangedRadioFreq(radio->RadioNr(), radio->Frequency());
    TovoLoggerCommon::FindSpotByCall(call, *radio);
    Refocus();
}

// ---------------------------------------------------------------- programmable buttons

void GraphicalBandMap::LoadButtons() {
    try {
        // All buttons are emptied first, so a list that has become shorter, or buttons that are
        // switched off, leave no old text or command behind.
        for (int i = 0; i < kButtons; ++i) {
            RadioButton[size_t(i)]->setText(QString());
            RadioButton[size_t(i)]->setProperty("Tag", QString());
            RadioButton[size_t(i)]->setToolTip(QString());
            m_buttonLabels[size_t(i)].clear();
        }
        if (!m_showButtons || !DBInterface::gLogDatabase) return;
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("SELECT * FROM Lookup where type = ? order by autonr"),
            QVariantList{QStringLiteral("Rad%1Btn").arg(RadioNr())});
        // The rows come in autonr order, which fixes each row's button. Rows beyond the twelfth
        // are ignored and buttons without a row stay blank.
        for (int i = 0; i < kButtons && !rs.Eof(); ++i, rs.MoveNext()) {
            QPushButton* b = RadioButton[size_t(i)];
            const QString tag = rs.Field(QStringLiteral("key")).toString();
            // The label and the string to send are two lists divided by "|" that run in step:
            // label 0 belongs to string 0. The strings stay undivided in the button's Tag until
            // Btn_Click splits them.
            m_buttonLabels[size_t(i)] = rs.Field(QStringLiteral("abbreviation")).toString().split(QLatin1Char('|'));
            b->setProperty("Tag", tag);
            b->setToolTip(tag);
            b->setText(m_buttonLabels[size_t(i)].value(0));
        }
    } catch (...) {
        // A list that cannot be read leaves the buttons empty.
    }
}

// The list name built here must match the type that LoadButtons selects, "Rad1Btn" for radio 1.
// The buttons are read again after the edit, so that they show the changed list.
void GraphicalBandMap::EditButtons() {
    const QString nr = QString::number(RadioNr());
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change Radio ") + nr + QStringLiteral(" Buttons"),
                                          QStringLiteral("Rad") + nr + QStringLiteral("Btn"), QStringLiteral("Button Label"),
                                          QStringLiteral("String to send"), QString(), false, this);
    LoadButtons();
}

// Each click sends the next string of the button's list and wraps round at the end. With the Tag
// "A|B|C" the first click finds nothing sent before and sends A; later clicks send B, then C, then
// A again.
void GraphicalBandMap::Btn_Click(int index) {
    CommonWithVemb::Guard(this, "Btn_Click", [&] {
        QPushButton* b = RadioButton[size_t(index)];
        const QString tag = b->property("Tag").toString();
        if (tag.isEmpty()) return;
        const QStringList states = tag.split(QLatin1Char('|'));
        const QStringList& labels = m_buttonLabels[size_t(index)];
        // The place in the list is found again from the text last sent, so the strings of one
        // button should differ. After an edit that removed that text the search gives -1 and the
        // button starts again at its first string.
        const int last = states.indexOf(m_buttonLastSent[size_t(index)]);
        const int next = last < 0 || last + 1 >= states.size() ? 0 : last + 1;
        m_buttonLastSent[size_t(index)] = states[next];
        // A button may have fewer labels than strings; it then keeps the caption it has.
        if (next < labels.size()) b->setText(labels[next]);
        TovoLoggerCommon::StringSubstitutions(states[next]);
    });
}

// ---------------------------------------------------------------- the two maps

namespace BandMaps {

namespace {

// Returns a reference, so that a caller can store a newly made map in the global pointer. Any
// number but 1 gives map 2, so callers make sure of the range beforehand.
GraphicalBandMap*& Slot(int n) { return n == 1 ? gBandMap1 : gBandMap2; }

}  // namespace

GraphicalBandMap* Of(int n) { return n == 1 || n == 2 ? Slot(n) : nullptr; }

GraphicalBandMap* Open(int n) {
    if (!gStation || (n != 1 && n != 2)) return nullptr;
    GraphicalBandMap*& map = Slot(n);
    if (!map) map = new GraphicalBandMap(gMainWindow);
    // The radio is bound first because InitWindow builds the names of its section and settings
    // from the radio number. The radio event comes last and fills the panel from the bound radio.
    // For a map that already exists these steps simply run again.
    map->InitRadio(n == 1 ? gStation->leftradio() : gStation->rightradio());
    map->InitWindow();
    map->BandMapRadio_RadioInterrupt();
    return map;
}

GraphicalBandMap* Show(int n) {
    GraphicalBandMap* map = Open(n);
    if (!map) return nullptr;
    // Clears only the minimised and maximised flags and keeps the others, so that show() brings
    // the map up in its normal size.
    map->setWindowState(map->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    map->show();
    return map;
}

void ShowFromMenu() {
    Show(1);
    if (!gIsNeverShow2ndWindow) {
        Show(2);
        if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    }
}

void BindToRadios() {
    if (!gStation) return;
    for (int n : {1, 2}) {
        if (!SharedCode::WasWindowOpen(SectionOf(n))) continue;
        GraphicalBandMap*& map = Slot(n);
        if (!map) map = new GraphicalBandMap(gMainWindow);
        // An existing map is bound again too. It holds its radio weakly, so when the station gets
        // new radio objects the map would be left without one until this runs.
        map->InitRadio(n == 1 ? gStation->leftradio() : gStation->rightradio());
    }
}

void Zoom(int entryRadioNr, bool other, bool in) {
    int n = entryRadioNr == 2 ? 2 : 1;
    // Swaps the two numbers: 3 - 1 is 2 and 3 - 2 is 1.
    if (other) n = 3 - n;
    GraphicalBandMap* map = Of(n);
    if (!map) return;
    in ? map->mnu_ZoomIn_Click() : map->mnu_ZoomOut_Click();
}

void WheelZoom(int mapNr, int n) {
    if (n == 0 || !SharedCode::WasWindowOpen(SectionOf(mapNr))) return;
    GraphicalBandMap* map = Of(mapNr);
    if (!map) return;
    // Only the sign of n counts, so a fast turn with n = 3 zooms one step, just like n = 1.
    n > 0 ? map->mnu_ZoomIn_Click() : map->mnu_ZoomOut_Click();
}

void ScheduleAll() {
    for (GraphicalBandMap* map : {gBandMap1, gBandMap2})
        if (map) map->SchedulePaintBandMap();
}

void Register() {
    for (int n : {1, 2})
        WindowRegistry::Register(SectionOf(n), [n]() -> QWidget* { return Open(n); });
}

// Small deltas, as from a touchpad, add up until a whole notch is reached. A sum of 100 and a
// delta of 50 give 150: one notch, with 30 kept. A sum of -50 and a delta of -100 give -150: n is
// -1 and -30 is kept.
int WheelNotches(int& sum, int delta) {
    sum += delta;
    const int n = sum / 120;  // toward zero
    sum %= 120;               // keeps the sign of the sum
    return n;
}

namespace {

// The wheel path of one entry window: each wheel event that reaches the window (its text
// boxes pass the wheel on to it) adds to the window's sum.
class WheelFilter : public QObject {
public:
    // The window is also the filter's parent, so the filter is deleted together with it and the
    // plain pointer does not outlive the window.
    explicit WheelFilter(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Wheel) {
            // Caught here because an exception must not escape from an event handler into Qt's
            // event loop.
            try {
                const int n = WheelNotches(m_sum, static_cast<QWheelEvent*>(event)->angleDelta().y());
                // Read at each event instead of once at installation, so the filter follows a
                // later change of the property. A missing or different value means map 1.
                const int mapNr = m_window->property("RadioNr").toString() == QLatin1String("2") ? 2 : 1;
                WheelZoom(mapNr, n);
            } catch (...) {
                // A zoom that fails leaves the map as it is; the wheel goes on.
            }
        }
        // False for every event, so the filter only watches and the entry window still handles its
        // wheel events itself.
        return false;
    }

private:
    QWidget* m_window;
    int m_sum = 0;
};

}  // namespace

// To be called once for each window. A second call would add another filter with its own sum, and
// every notch would then zoom twice.
void InstallWheelZoom(QWidget* entryWindow) { entryWindow->installEventFilter(new WheelFilter(entryWindow)); }

}  // namespace BandMaps

// ---------------------------------------------------------------- finding a call

namespace TovoLoggerCommon {

void FindSpotByCall(const QString& call, RadioInterface& radio) {
    const double f = radio.Frequency();
    PacketSpotManager* store = PacketSpotManager::Current();
    if (store && store->count() > 0) {
        const int count = store->count();
        // Starts at the first spot that is not below the present frequency. The store counts from
        // 1, so with 5 spots, all of them below, the start is 6 and wraps to 1.
        int j = store->FindSpotBelow(f) + 1;
        if (j > count) j = 1;
        // Goes upwards, wraps round and takes at most count steps, so it ends even when the call
        // is not there. With 3 spots, a start at 3 and the call at 2, it visits 3, 1 and 2. The
        // loop may also end without a match, hence the test of the call afterwards.
        for (int steps = 0; steps < count && store->item(j)->CallSign() != call; ++steps) j = j >= count ? 1 : j + 1;
        const auto spot = store->item(j);
        if (spot && spot->CallSign() == call) {
            AvailableWindow::CurrentServices().QsyMainReceiver(radio, spot, true);
            // f was read before the tuning. If the radio is still on it, the spot found is the one
            // the radio was already on, and the operator is told that there is no other.
            if (!IsOnFrequency(radio.Frequency(), f)) return;
            MsgBox(call + QStringLiteral(" no other spot found"), vbOKOnly, CommonWithVemb::kProgramTitle);
            return;
        }
    }
    MsgBox(call + QStringLiteral(" spot not found"), vbInformation, CommonWithVemb::kProgramTitle);
}

}  // namespace TovoLoggerCommon

// ---------------------------------------------------------------- restore

void GraphicalBandMap::InitWindow() {
    const auto radio = BandmapRadio();
    const QString suffix = QStringLiteral(" ") + QString::number(RadioNr());
    // A minimised or maximised map is left alone, because restoring a position and size would
    // disturb the state it is in.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        SharedCode::RestoreWindowPosition(this, suffix);
        SharedCode::RestoreWindowSize(this, suffix);
        SharedCode::RestoreWindowState(this, suffix);
        // This flag is what BindToRadios asks to decide whether to make the map at all, and what
        // WheelZoom asks before it zooms.
        SharedCode::SaveWindowIsOpen(true, SectionOf(RadioNr()));
        // Replaces the check mark set by BuildMenu with the saved one for this radio. Without a
        // saved value the item becomes unchecked, and capitals in the saved text do not matter.
        mnu_BringToForeground->setChecked(
            CommonWithVemb::GetSetting(QStringLiteral("BringToForeground ") + QString::number(RadioNr()), QStringLiteral("False"))
                .toUpper() == QLatin1String("TRUE"));
    }
    (void)radio;
}
