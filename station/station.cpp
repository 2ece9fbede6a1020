#include "station/station.h"

#include <QElapsedTimer>

#include "core/globals.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "radio/radio_interface.h"

namespace {
qint64 MonotonicMs() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

// Radio model codes whose two VFOs are worked as two radios.
constexpr int kFT857 = 225;
constexpr int kFT897 = 233;
constexpr int kFT920 = 240;
constexpr int kFT990 = 250;
constexpr qint64 kSwapGuardMs = 900;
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
    return radioNr == 1 ? m_leftContact : m_rightContact;
}

Station::ContactPtr Station::ActiveContact() const {
    return (m_activeRadio && m_activeRadio->RadioNr() == 1) ? m_leftContact : m_rightContact;
}

Station::ContactPtr Station::FocusContact() const {
    return (m_focusWindowNr == 2 && gTwoWindow) ? m_rightContact : m_leftContact;
}

bool Station::AreBothCallsBlank() const {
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
    return (radioNr == 2 && gTwoWindow) ? gEntryWindow2 : gEntryWindow1;
}

EntryWindowServices* Station::OtherEntryWindow(int radioNr) const {
    return (radioNr == 1 && gTwoWindow) ? gEntryWindow2 : gEntryWindow1;
}

EntryWindowServices* Station::FocusWindow() const { return EntryWindowFor(m_focusWindowNr); }

EntryWindowServices* Station::ActiveWindow() const {
    return EntryWindowFor(m_activeRadio ? m_activeRadio->RadioNr() : 1);
}

Station::RadioPtr Station::RadioFor(int radioNr) const {
    return (radioNr == 0 || radioNr == 1) ? m_leftradio : m_rightradio;
}

Station::RadioPtr Station::FocusRadio() const { return RadioFor(m_focusWindowNr > 0 ? m_focusWindowNr : 1); }
Station::RadioPtr Station::FocusWindowRadio() const { return RadioFor(m_focusWindowNr); }
Station::RadioPtr Station::NonFocusRadio() const { return m_focusWindowNr == 1 ? m_rightradio : m_leftradio; }

Station::RadioPtr Station::InActiveRadio() const {
    return (m_activeRadio && m_activeRadio->RadioNr() == 1) ? RadioFor(2) : RadioFor(1);
}

// ---------------------------------------------------------------- active radio and hardware

void Station::SetActiveRadio(const RadioPtr& radio) {
    if (!radio) return;
    const bool changed = !m_activeRadio || m_activeRadio->RadioNr() != radio->RadioNr();
    m_activeRadio = radio;
    const int nr = radio->RadioNr();
    if (!gPortManager) return;
    gPortManager->SetActiveRadio(nr);

    StationPort* lpt = gPortManager->LPTPortFor(nr);
    if (!lpt || !m_leftradio || !m_leftradio->RadioControlPort()) return;

    const bool radio1Transmits = m_activeRadio->RadioNr() == 1;
    auto leftPins = m_leftradio->RadioControlPort();
    leftPins->PinSet(14, radio1Transmits);
    if (!gPortManager->IsDVKFor(1)) leftPins->PinSet(3, !radio1Transmits);

    if (m_rightradio && !m_rightradio->RadioControlPort()) {
        // An unused parallel-port object: writes to it go nowhere.
        struct NoPins : ControlPinPort {
            void PinSet(int, bool) override {}
        };
        m_rightradio->SetRadioControlPort(std::make_shared<NoPins>());
    }
    if (!gSO1V && m_rightradio && gPortManager->LPTPortFor(2)) {
        auto rightPins = m_rightradio->RadioControlPort();
        rightPins->PinSet(14, radio1Transmits);
        if (!gPortManager->IsDVKFor(2)) rightPins->PinSet(3, !radio1Transmits);
    }
    if (changed && lpt->AssociatedRadioNr() == 0) {
        radio->setLPTPort(true);
        radio->setRotorForms();
    }
}

void Station::SwapRadios() {
    if (!m_activeRadio || !m_secondRadio) return;
    if (!m_activeRadio->IsNoRadio() && m_activeRadio->RadioInterfaceType() != 1) {
        const int model = m_activeRadio->CommPort() ? m_activeRadio->CommPort()->RadioType() : 0;
        if (model == kFT920) {
            SwapVFOFreqs(true);
            return;
        }
        if (model == kFT857 || model == kFT897) {
            const int nr = m_activeRadio->RadioNr();
            m_activeRadio->Output(RadioCodes::Codes(nr == 1 ? 1 : 2).SwapVFOsCode);
        }
    }
    const qint64 until = m_clock() + kSwapGuardMs;
    m_activeRadio->SetIgnoreSwapsUntil(until);
    m_secondRadio->SetIgnoreSwapsUntil(until);

    RadioPtr oldActive = m_activeRadio;
    SetActiveRadio(m_secondRadio);
    m_secondRadio = oldActive;

    if (!gSO2R) m_activeRadio->SetFrequency(m_activeRadio->Frequency(), true, false, false, true);
    if (gSoundModule) gSoundModule->SelectPlayDevice(m_activeRadio->RadioNr());
    RadioChanged();
}

void Station::SwapRadiosWithoutSettingFrequency() {
    if (!m_activeRadio || !m_secondRadio || !m_activeRadio->CommPort()) return;
    if (m_activeRadio->CommPort()->RadioType() == kFT990 && m_activeRadio->RadioInterfaceType() == 3) {
        SwapVFOFreqs(true);
        return;
    }
    RadioPtr oldActive = m_activeRadio;
    SetActiveRadio(m_secondRadio);
    m_secondRadio = oldActive;
    if (gSO2V) SetFocusWindowNr(m_activeRadio->RadioNr());
    RadioChanged();
    if (gSoundModule) gSoundModule->SelectPlayDevice(m_activeRadio->RadioNr());
}

void Station::MakeRadioActive(int radioNr) {
    if (m_activeRadio && m_activeRadio->RadioNr() != radioNr) SwapRadiosWithoutSettingFrequency();
}

void Station::SwapVFOFreqs(bool raiseEvent) {
    if (!m_activeRadio) return;
    if (gSO2R) {
        const double a = m_activeRadio->VFOAFrequency();
        const double b = m_activeRadio->VFOBFrequency();
        m_activeRadio->SwapVFOFreqs();
        m_activeRadio->SetVFOAFrequency(b);
        m_activeRadio->SetVFOBFrequency(a);
    } else if (m_leftradio && m_rightradio) {
        const double a = m_leftradio->VFOAFrequency();
        const double b = m_rightradio->VFOBFrequency();
        m_activeRadio->SwapVFOFreqs();
        for (const RadioPtr& r : {m_leftradio, m_rightradio}) {
            r->SetVFOAFrequency(b);
            r->SetVFOBFrequency(a);
        }
    }
    if (raiseEvent) VFOsChanged();
}

void Station::SetXmit(bool transmitting, const QString& caption) {
    if (gMultiOpMode && gMultiOpManager) gMultiOpManager->SetXmit(transmitting, caption);
    if (m_activeRadio) m_activeRadio->SetXmit(transmitting);
    if (!gSO2R && m_secondRadio) m_secondRadio->SetisRX(!transmitting);
}

void Station::ClearPTT() {
    const RadioPtr order[] = {m_leftradio, m_rightradio, m_activeRadio};
    for (int i = 0; i < 3; ++i) {
        const RadioPtr& r = order[i];
        if (!r) continue;
        if (gCWInt) {
            gCWInt->SetCWPort(r->CWPortSelection());
            gCWInt->SetCWPortAddress(gPortManager ? gPortManager->CWAdjPortAddress(r->RadioNr()) : 0);
        }
        if (i < 2) r->SetXmit(false);
    }
}

int Station::FocusWindowNr() {
    if (m_focusWindowNr != m_lastFocusWindowNr) {
        // Recorded before the broadcast: the broadcast reads the focus window again.
        m_lastFocusWindowNr = m_focusWindowNr;
        if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) {
            if (RadioPtr r = FocusRadio()) r->BroadcastInfo(false);
        }
    }
    return m_focusWindowNr;
}

void Station::SetFocusWindowNr(int nr) {
    if (nr == m_focusWindowNr) return;
    m_focusWindowNr = nr;
    emit WindowFocusSwapped(nr);
}

void Station::CheckForSpotAtFrequency(double kHz, int radioNr) {
    EntryWindowServices* w = EntryWindowFor(radioNr);
    const QString call = w ? w->CallOrSpot() : QString();
    SpotPtr spot = gSpotManager ? gSpotManager->CheckForSpotAtFrequency(kHz, call, false, QString()) : nullptr;
    emit SpotAtFrequency(spot, radioNr);
}

void Station::CheckForCallStackedAtFrequency(double kHz, int radioNr) {
    EntryWindowServices* w = EntryWindowFor(radioNr);
    const QString call = w ? w->CallOrSpot() : QString();
    SpotPtr spot =
        gSpotManager ? gSpotManager->CheckForCallStackedAtFrequency(kHz, call, false, QString()) : nullptr;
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
    m_transmitStates[stationNr] = TransmitState{transmitting, caption};
    emit IsTx(stationNr, transmitting, caption);
}

Station::TransmitState Station::TransmitStateOf(int stationNr) const {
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
void Station::SelectedContestNr(int contestNr) { emit SelectedContestNR(contestNr); }
void Station::RaiseSpotAtFrequency(const SpotPtr& spot, int radioNr) { emit SpotAtFrequency(spot, radioNr); }
void Station::RaiseSpotsCleared() { emit SpotsCleared(); }
void Station::SelectSpot(int radioNr, bool makeActive) { emit SpotSelected(m_selectedSpot, radioNr, makeActive); }
void Station::SelectSpotAndPreload(int radioNr) { emit SpotSelectedForPreload(m_selectedSpot, radioNr); }
void Station::RaiseStationStatusUpdate(const std::shared_ptr<MultiStation>& station) {
    emit StationStatusUpdate(station);
}
