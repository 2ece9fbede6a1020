#pragma once
// The station: own-station data, the contest and log in use, the two radios and which of
// them transmits, the focus entry window, the contact being entered per window, the spot
// picked for tuning and the call stack. It is also the program's event hub: its signals are
// delivered synchronously, listener after listener in the order they connected, before the
// raising member returns (connect with Qt::DirectConnection, the default on one thread).

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "core/station_services.h"

class Contact;
class Contest;
class ContestInstance;
class Country;
class PacketSpot;
class StackManager;
class MultiStation;
class RadioInterface;
class ContactFields;
namespace DBInterface {
class Recordset;
}

class Station : public QObject {
    Q_OBJECT
public:
    using ContactPtr = std::shared_ptr<Contact>;
    using RadioPtr = std::shared_ptr<RadioInterface>;
    using SpotPtr = std::shared_ptr<PacketSpot>;

    explicit Station(QObject* parent = nullptr);
    ~Station() override;

    // ---- plain properties ----
    const QString& STXEq() const { return m_STXEq; }
    void SetSTXEq(const QString& v) { m_STXEq = v; }
    const QString& SPowe() const { return m_SPowe; }
    void SetSPowe(const QString& v) { m_SPowe = v; }
    const QString& SAnte() const { return m_SAnte; }
    void SetSAnte(const QString& v) { m_SAnte = v; }
    const QString& SAntH1() const { return m_SAntH1; }
    void SetSAntH1(const QString& v) { m_SAntH1 = v; }
    const QString& SAntH2() const { return m_SAntH2; }
    void SetSAntH2(const QString& v) { m_SAntH2 = v; }

    std::shared_ptr<StackManager> Stack() const { return m_stack; }
    void SetStack(std::shared_ptr<StackManager> s) { m_stack = std::move(s); }
    int IARUZone() const { return m_IARUZone; }
    void SetIARUZone(int z) { m_IARUZone = z; }
    int CQZone() const { return m_CQZone; }
    void SetCQZone(int z) { m_CQZone = z; }
    std::shared_ptr<ContestInstance> CurrentContestInstance() const { return m_contestInstance; }
    void SetCurrentContestInstance(std::shared_ptr<ContestInstance> ci) { m_contestInstance = std::move(ci); }
    std::shared_ptr<Contest> CurrentContest() const { return m_contest; }
    // The same without taking a share: for the rules' questions, asked many times a contact.
    Contest* CurrentContestObject() const { return m_contest.get(); }
    ContestInstance* CurrentContestInstanceObject() const { return m_contestInstance.get(); }
    void SetCurrentContest(std::shared_ptr<Contest> c) { m_contest = std::move(c); }
    const QString& Club() const { return m_Club; }
    void SetClub(const QString& v) { m_Club = v; }
    const QString& ARRLSection() const { return m_ARRLSection; }
    void SetARRLSection(const QString& v) { m_ARRLSection = v; }

    RadioPtr rightradio() const { return m_rightradio; }
    void Setrightradio(RadioPtr r) { m_rightradio = std::move(r); }
    RadioPtr leftradio() const { return m_leftradio; }
    void Setleftradio(RadioPtr r) { m_leftradio = std::move(r); }
    RadioPtr SecondRadio() const { return m_secondRadio; }
    void SetSecondRadio(RadioPtr r) { m_secondRadio = std::move(r); }
    RadioPtr ActiveRadio() const { return m_activeRadio; }
    // Makes the radio the transmitting one and drives the station hardware.
    void SetActiveRadio(const RadioPtr& radio);

    std::shared_ptr<::Country> MyCountry() const { return m_myCountry; }
    void SetMyCountry(std::shared_ptr<::Country> c) { m_myCountry = std::move(c); }
    SpotPtr SelectedSpot() const { return m_selectedSpot; }
    void SetSelectedSpot(SpotPtr s) { m_selectedSpot = std::move(s); }

    // Reading may make the focus radio broadcast its state (once per change).
    int FocusWindowNr();
    void SetFocusWindowNr(int nr);
    int LastFocusWindowNr() const { return m_lastFocusWindowNr; }

    ContactPtr LeftContact() const { return m_leftContact; }
    void SetLeftContact(ContactPtr c);
    ContactPtr RightContact() const { return m_rightContact; }
    void SetRightContact(ContactPtr c);

    const QString& name() const { return m_name; }
    void Setname(const QString& v) { m_name = v; }
    const QString& MyCall() const { return m_MyCall; }
    void SetMyCall(const QString& v) { m_MyCall = v; }
    const QString& PacketNode() const { return m_PacketNode; }
    void SetPacketNode(const QString& v) { m_PacketNode = v; }
    const QString& LicenseClass() const { return m_LicenseClass; }
    void SetLicenseClass(const QString& v) { m_LicenseClass = v; }
    double Longitude() const { return m_Longitude; }
    void SetLongitude(double v) { m_Longitude = v; }
    double Latitude() const { return m_Latitude; }
    void SetLatitude(double v) { m_Latitude = v; }
    // Reads back upper-cased; stored as given.
    QString GridSquare() const { return m_GridSquare.toUpper(); }
    void SetGridSquare(const QString& v) { m_GridSquare = v; }
    const QString& RoverQTH() const { return m_RoverQTH; }
    void SetRoverQTH(const QString& v) { m_RoverQTH = v; }
    const QString& Zip() const { return m_Zip; }
    void SetZip(const QString& v) { m_Zip = v; }
    const QString& Country() const { return m_Country; }
    void SetCountry(const QString& v) { m_Country = v; }
    const QString& State() const { return m_State; }
    void SetState(const QString& v) { m_State = v; }
    const QString& City() const { return m_City; }
    void SetCity(const QString& v) { m_City = v; }
    const QString& Street2() const { return m_Street2; }
    void SetStreet2(const QString& v) { m_Street2 = v; }
    const QString& Street1() const { return m_Street1; }
    void SetStreet1(const QString& v) { m_Street1 = v; }

    // ---- own-station data (the single row of table Station) ----
    void LoadStationInfo();
    void FromRow(const DBInterface::Recordset& rs);
    void ToRow();
    // Brings the station up at start: contacts, own data, radios, stack, contest and log.
    void Initialize();
    // Loads that contest and log and tells everyone. Shares its name with the event it
    // raises; connect to the event with qOverload<const std::shared_ptr<Contest>&, bool>.
    void ContestChanged(const QString& contestName, int contestNr);
    void InitCountry();
    bool IsUS() const;
    bool IsVE() const;
    bool IsPA() const;
    bool IsUSVE() const { return IsUS() || IsVE(); }
    bool IsCommonwealth() const;
    QString MyCallArea() const;
    QString MyState() const;
    bool MyStateContest() const;
    bool IsSameCountry(const ContactFields& contact) const;
    bool IsSameContinent(const ContactFields& contact) const;
    QString NameAndAddress() const;
    QString StationDescription() const;
    QString MyCallAsFileName() const;

    // ---- look-ups (no side effects) ----
    ContactPtr CurrentContact(int radioNr) const;
    ContactPtr ContactFor(int radioNr) const { return CurrentContact(radioNr); }
    ContactPtr ActiveContact() const;
    ContactPtr FocusContact() const;
    bool AreBothCallsBlank() const;
    EntryWindowServices* EntryWindowFor(int radioNr) const;
    EntryWindowServices* OtherEntryWindow(int radioNr) const;
    EntryWindowServices* FocusWindow() const;
    EntryWindowServices* ActiveWindow() const;
    RadioPtr RadioFor(int radioNr) const;
    RadioPtr FocusRadio() const;
    RadioPtr FocusWindowRadio() const;
    RadioPtr NonFocusRadio() const;
    RadioPtr InActiveRadio() const;
    void SetCurrentContact(int radioNr, ContactPtr contact);

    // ---- radios, focus and swapping ----
    void SwapRadios();
    void SwapRadiosWithoutSettingFrequency();
    void MakeRadioActive(int radioNr);
    void SwapVFOFreqs(bool raiseEvent);
    void SetXmit(bool transmitting, const QString& caption);
    void ClearPTT();
    void CheckForSpotAtFrequency(double kHz, int radioNr);
    void CheckForCallStackedAtFrequency(double kHz, int radioNr);
    void RadioChanged();
    void VFOsChanged();

    // ---- raising members whose names differ from their events ----
    void SelectCallAndPreload(const QString& call);
    void SelectCheckCallAndPreload(const QString& call);
    void RaiseContactLogged(const ContactPtr& contact);
    void RaiseGMTTimer();
    void RaiseIsTx(int stationNr, bool transmitting, const QString& caption);
    // What the last IsTx event said of a networked station: whether it transmits, and the
    // caption of the message it sends. Windows that show or wait on a peer's transmission
    // read this, never the colour of a cell that shows it.
    struct TransmitState {
        bool transmitting = false;
        QString caption;
    };
    TransmitState TransmitStateOf(int stationNr) const;
    bool IsStationTransmitting(int stationNr) const { return TransmitStateOf(stationNr).transmitting; }
    void RaiseLookupChanged();
    void RaiseMultClicked(const QString& text);
    void RaiseDigitalEvent(const QString& text);
    void RaiseNetworkStationsChanged();
    void RaiseNetworkStatus();
    void RaisePTTEvent();
    void RaiseRecordLevel(int level);
    void RaiseRejectedQSONr(int radioNr);
    void RaiseResyncCompleted();
    void RaiseRun1Run2Changed();
    void SelectedContestNr(int contestNr);
    void RaiseSpotAtFrequency(const SpotPtr& spot, int radioNr);
    void RaiseSpotsCleared();
    void SelectSpot(int radioNr, bool makeActive);
    void SelectSpotAndPreload(int radioNr);
    void RaiseStationStatusUpdate(const std::shared_ptr<MultiStation>& station);

    // The millisecond clock of the swap guard; tests replace it.
    void SetMillisecondClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 Milliseconds() const { return m_clock(); }

signals:
    // The 39 events, in their declared order. Where an event and its raising member share a
    // name and arguments, emitting the signal is the raising member.
    void ActiveRadioChanged(const std::shared_ptr<RadioInterface>& radio);
    void CallStacked(const std::shared_ptr<Contact>& contact);
    void CallSelectedForPreload(const QString& call);
    void CheckCallSelectedForPreload(const QString& call);
    void LeftContactChanged(const std::shared_ptr<Contact>& contact);
    void RightContactChanged(const std::shared_ptr<Contact>& contact);
    void ContestChanged(const std::shared_ptr<Contest>& contest, bool flag);
    void ContactChanged(const std::shared_ptr<Contact>& contact);
    void ContactLogged(const std::shared_ptr<Contact>& contact);
    void ContactDeleted(const QString& call, double frequency);
    void GMTTimer();
    void IsTx(int stationNr, bool transmitting, const QString& caption);
    void LogTableRefreshed();
    void LookupChanged();
    void LoadNextCheckCall(const QString& call, bool reverse);
    void MessageArrived(const QString& text, quint32 colour);
    void MultWorked(const std::shared_ptr<Contact>& contact);
    void MultClicked(const QString& text);
    void NeededMults(const QString& text);
    void NextDigitalElementReceived(const QString& text);
    void NetworkStationsChanged();
    void NetworkStatus();
    void PTTEvent();
    void RecordLevel(int level);
    void RejectedQSONr(int radioNr);
    void ResyncCompleted();
    void Run1Run2Changed();
    void SelectedContestNR(int contestNr);
    void SpotAtFrequency(const std::shared_ptr<PacketSpot>& spot, int radioNr);
    void SpotDeleted(const std::shared_ptr<PacketSpot>& spot);
    void SpotsCleared();
    void SpotSelected(const std::shared_ptr<PacketSpot>& spot, int radioNr, bool makeActive);
    void SpotSelectedForPreload(const std::shared_ptr<PacketSpot>& spot, int radioNr);
    void SpotsRefreshed();
    void StationSpotted(const std::shared_ptr<PacketSpot>& spot);
    void StationStatusUpdate(const std::shared_ptr<MultiStation>& station);
    void VFOFreqsSwapped();
    void WindowFocusSwapped(int radioNr);
    void WWVArrived(const QString& text);

private:
    QString m_STXEq, m_SPowe, m_SAnte, m_SAntH1, m_SAntH2;
    std::shared_ptr<StackManager> m_stack;
    int m_IARUZone = 0;
    int m_CQZone = 0;
    std::shared_ptr<ContestInstance> m_contestInstance;
    // The log the spots' exchanges were taken for (-1 before the first log).
    int m_spotsLogNr = -1;
    std::shared_ptr<Contest> m_contest;
    QString m_Club, m_ARRLSection;
    RadioPtr m_rightradio, m_leftradio, m_secondRadio, m_activeRadio;
    std::shared_ptr<::Country> m_myCountry;
    SpotPtr m_selectedSpot;
    int m_focusWindowNr = 1;
    int m_lastFocusWindowNr = 0;
    std::map<int, TransmitState> m_transmitStates;
    ContactPtr m_leftContact, m_rightContact;
    QString m_name, m_MyCall, m_PacketNode, m_LicenseClass;
    double m_Longitude = 0;
    double m_Latitude = 0;
    std::function<qint64()> m_clock;
    QString m_GridSquare, m_RoverQTH, m_Zip, m_Country, m_State, m_City, m_Street2, m_Street1;
};
