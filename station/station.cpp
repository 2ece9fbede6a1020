/*
 * Holds the station's two sides, left for number 1 and right for number 2, and answers which
 * contact, window and radio is focused or active. The look-ups read the members directly, and
 * radio numbers come from the radio services, to which hardware work such as swapping and
 * transmitting is passed on. Setters store the new value before they emit, because listeners run
 * before the emit returns and may read the station back. Most look-ups have a fallback side, so
 * callers must know which one they get.
 */
#include "station/station.h"

#include <QElapsedTimer>

#include "core/globals.h"
#include "core/radio_services.h"
#include "core/station_services.h"
#include "logdb/contact.h"

namespace {
qint64 MonotonicMs() {
    // Started once, on the first call, and shared by every station; the values count from that
    // moment and serve only for differences, not as time of day.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}
}  // namespace

Station::Station(QObject* parent) : QObject(parent), m_clock(MonotonicMs) {}
Station::~Station() = default;

// ---------------------------------------------------------------- contacts

void Station::SetLeftContact(ContactPtr c) {
    m_leftContact = std::move(c);
    emit LeftContactChanged(m_leftContact);
}

void Station::SetRightContact(ContactPtr c) {
    m_rightContact = std::move(c);
    emit RightContactChanged(m_rightContact);
}

Station::ContactPtr Station::CurrentContact(int radioNr) const {
    // Any number other than 1 gives the right contact.
    return radioNr == 1 ? m_leftContact : m_rightContact;
}

Station::ContactPtr Station::ActiveContact() const {
    // Without an active radio this gives the right contact, whereas ActiveWindow then falls back
    // to window 1.
    return (m_activeRadio && Installed(gRadioServices).RadioNr(*m_activeRadio) == 1) ? m_leftContact : m_rightContact;
}

Station::ContactPtr Station::FocusContact() const {
    // Window 2 counts only in two-window operation; otherwise the left contact is used even when
    // the focus number is 2.
    return (m_focusWindowNr == 2 && gTwoWindow) ? m_rightContact : m_leftContact;
}

bool Station::AreBothCallsBlank() const {
    // A contact that does not exist counts as blank.
    const bool leftBlank = !m_leftContact || m_leftContact->CallSign().isEmpty();
    const bool rightBlank = !m_rightContact || m_rightContact->CallSign().isEmpty();
    return leftBlank && rightBlank;
}

void Station::SetCurrentContact(int radioNr, ContactPtr contact) {
    if (radioNr == 1)
        SetLeftContact(std::move(contact));
    else
        SetRightContact(std::move(contact));
}

// ---------------------------------------------------------------- windows and radios

EntryWindowServices* Station::EntryWindowFor(int radioNr) const {
    // With one window, both radio numbers lead to window 1.
    return (radioNr == 2 && gTwoWindow) ? gEntryWindow2 : gEntryWindow1;
}

EntryWindowServices* Station::OtherEntryWindow(int radioNr) const {
    // With one window, the "other" window is the same window 1.
    return (radioNr == 1 && gTwoWindow) ? gEntryWindow2 : gEntryWindow1;
}

EntryWindowServices* Station::FocusWindow() const { return EntryWindowFor(m_focusWindowNr); }

EntryWindowServices* Station::ActiveWindow() const {
    return EntryWindowFor(m_activeRadio ? Installed(gRadioServices).RadioNr(*m_activeRadio) : 1);
}

Station::RadioPtr Station::RadioFor(int radioNr) const {
    // 0 means the left radio as well, so a focus number of 0 still finds one.
    return (radioNr == 0 || radioNr == 1) ? m_leftradio : m_rightradio;
}

Station::RadioPtr Station::FocusRadio() const { return RadioFor(m_focusWindowNr > 0 ? m_focusWindowNr : 1); }
Station::RadioPtr Station::FocusWindowRadio() const { return RadioFor(m_focusWindowNr); }
Station::RadioPtr Station::NonFocusRadio() const { return m_focusWindowNr == 1 ? m_rightradio : m_leftradio; }

Station::RadioPtr Station::InActiveRadio() const {
    return (m_activeRadio && Installed(gRadioServices).RadioNr(*m_activeRadio) == 1) ? RadioFor(2) : RadioFor(1);
}

// ---------------------------------------------------------------- active radio and hardware

void Station::SetActiveRadio(const RadioPtr& radio) {
    if (!radio) return;
    RadioServices& radios = Installed(gRadioServices);
    // Worked out before the member is replaced, or old and new would compare equal. Numbers are
    // compared, not pointers, so a new object for the same radio is no change; the services are
    // called either way.
    const bool changed = !m_activeRadio || radios.RadioNr(*m_activeRadio) != radios.RadioNr(*radio);
    m_activeRadio = radio;
    radios.SetActiveRadio(*this, changed);
}

void Station::SwapRadios() { Installed(gRadioServices).SwapRadios(*this); }

void Station::SwapRadiosWithoutSettingFrequency() { Installed(gRadioServices).SwapRadiosWithoutSettingFrequency(*this); }

void Station::MakeRadioActive(int radioNr) {
    // There are only two sides, so one swap reaches the other radio. Nothing happens when it is
    // already active or none is.
    if (m_activeRadio && Installed(gRadioServices).RadioNr(*m_activeRadio) != radioNr)
        SwapRadiosWithoutSettingFrequency();
}

void Station::SwapVFOFreqs(bool raiseEvent) { Installed(gRadioServices).SwapVFOFreqs(*this, raiseEvent); }

void Station::SetXmit(bool transmitting, const QString& caption) {
    Installed(gRadioServices).SetXmit(*this, transmitting, caption);
}

void Station::ClearPTT() { Installed(gRadioServices).ClearPTT(*this); }

int Station::FocusWindowNr() {
    // The last number starts at 0 and the focus at 1, so the first read already counts as a
    // change.
    if (m_focusWindowNr != m_lastFocusWindowNr) {
        // Recorded before the broadcast: the broadcast reads the focus window again.
        m_lastFocusWindowNr = m_focusWindowNr;
        // A change read while broadcasting is off is still recorded as seen; turning it on later
        // does not send it afterwards.
        if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) {
            if (RadioPtr r = FocusRadio()) Installed(gRadioServices).BroadcastInfo(*r, false);
        }
    }
    return m_focusWindowNr;
}

void Station::SetFocusWindowNr(int nr) {
    // Setting the same window again raises no event, so a listener that sets the focus back to the
    // number it was given does not loop.
    if (nr == m_focusWindowNr) return;
    m_focusWindowNr = nr;
    emit WindowFocusSwapped(nr);
}

void Station::CheckForSpotAtFrequency(double kHz, int radioNr) {
    EntryWindowServices* w = EntryWindowFor(radioNr);
    const QString call = w ? w->CallOrSpot() : QString();
    SpotPtr spot = gSpotManager ? gSpotManager->CheckForSpotAtFrequency(kHz, call, false, QString()) : nullptr;
    // The event goes out even without a match or a spot manager; listeners must expect a null
    // spot.
    emit SpotAtFrequency(spot, radioNr);
}

void Station::CheckForCallStackedAtFrequency(double kHz, int radioNr) {
    EntryWindowServices* w = EntryWindowFor(radioNr);
    const QString call = w ? w->CallOrSpot() : QString();
    SpotPtr spot =
        gSpotManager ? gSpotManager->CheckForCallStackedAtFrequency(kHz, call, false, QString()) : nullptr;
    // Stacked calls arrive through the same signal as spots, so a listener cannot tell the two
    // checks apart by the event.
    emit SpotAtFrequency(spot, radioNr);
}

void Station::RadioChanged() { emit ActiveRadioChanged(m_activeRadio); }
void Station::VFOsChanged() { emit VFOFreqsSwapped(); }

// ---------------------------------------------------------------- raising members

void Station::SelectCallAndPreload(const QString& call) { emit CallSelectedForPreload(call); }
void Station::SelectCheckCallAndPreload(const QString& call) { emit CheckCallSelectedForPreload(call); }
void Station::RaiseContactLogged(const ContactPtr& contact) { emit ContactLogged(contact); }
void Station::RaiseGMTTimer() { emit GMTTimer(); }
void Station::RaiseIsTx(int stationNr, bool transmitting, const QString& caption) {
    // Stored before the event, so a listener asking TransmitStateOf already gets the new state.
    m_transmitStates[stationNr] = TransmitState{transmitting, caption};
    emit IsTx(stationNr, transmitting, caption);
}

Station::TransmitState Station::TransmitStateOf(int stationNr) const {
    // A station not heard of yet reads as not transmitting with an empty caption, and asking adds
    // no entry for it.
    const auto it = m_transmitStates.find(stationNr);
    return it == m_transmitStates.end() ? TransmitState{} : it->second;
}
void Station::RaiseLookupChanged() { emit LookupChanged(); }
void Station::RaiseMultClicked(const QString& text) { emit MultClicked(text); }
void Station::RaiseDigitalEvent(const QString& text) { emit NextDigitalElementReceived(text); }
void Station::RaiseNetworkStationsChanged() { emit NetworkStationsChanged(); }
void Station::RaiseNetworkStatus() { emit NetworkStatus(); }
void Station::RaisePTTEvent() { emit PTTEvent(); }
void Station::RaiseRecordLevel(int level) { emit RecordLevel(level); }
void Station::RaiseRejectedQSONr(int radioNr) { emit RejectedQSONr(radioNr); }
void Station::RaiseResyncCompleted() { emit ResyncCompleted(); }
void Station::RaiseRun1Run2Changed() { emit Run1Run2Changed(); }
// The method and its signal differ only in the case of the last letter.
void Station::SelectedContestNr(int contestNr) { emit SelectedContestNR(contestNr); }
void Station::RaiseSpotAtFrequency(const SpotPtr& spot, int radioNr) { emit SpotAtFrequency(spot, radioNr); }
void Station::RaiseSpotsCleared() { emit SpotsCleared(); }
// The event carries the spot kept in the station, so SetSelectedSpot must come first.
void Station::SelectSpot(int radioNr, bool makeActive) { emit SpotSelected(m_selectedSpot, radioNr, makeActive); }
void Station::SelectSpotAndPreload(int radioNr) { emit SpotSelectedForPreload(m_selectedSpot, radioNr); }
void Station::RaiseStationStatusUpdate(const std::shared_ptr<MultiStation>& station) {
    emit StationStatusUpdate(station);
}
