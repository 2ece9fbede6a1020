// Own-station data: the one row of table Station, the facts derived from it, and bringing
// the station up at start.

#include <QVariant>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/radio_services.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/database_init.h"
#include "logdb/lookup_table.h"
#include "platform/msg_box.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "station/opened_logs.h"
#include "core/vb_compat.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "logdb/template_database.h"

namespace {

// Columns whose empty value is stored (and then held) as one blank: the database's older
// forms refused empty texts there.
QString BlankWhenEmpty(QString& value) {
    if (value.isEmpty()) value = QStringLiteral(" ");
    return value;
}

// Gives a column as text, or the fallback when it is null. FromRow passes the member it has just
// cleared, so a null column ends up as an empty text.
QString Text(const DBInterface::Recordset& rs, const char* column, const QString& fallback) {
    const QVariant v = rs.Field(QString::fromLatin1(column));
    return v.isNull() ? fallback : v.toString();
}

double Number(const DBInterface::Recordset& rs, const char* column, double fallback) {
    const QVariant v = rs.Field(QString::fromLatin1(column));
    return v.isNull() ? fallback : VB::CDbl(v);
}

}  // namespace

void Station::LoadStationInfo() {
    auto rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("select * from Station"),
                                                       DBInterface::RecordsetKind::Snapshot);
    FromRow(rs);
    rs.Close();
}

// Clears every field before it looks at the row, so a table without one leaves an empty station
// and nothing of the data held before. The country object is not touched here: InitCountry has to
// follow when the call or position may have changed.
void Station::FromRow(const DBInterface::Recordset& rs) {
    m_MyCall.clear();
    m_name.clear();
    m_Street1.clear();
    m_Street2.clear();
    m_City.clear();
    m_State.clear();
    m_Zip.clear();
    m_Country.clear();
    m_PacketNode.clear();
    m_GridSquare.clear();
    m_Latitude = 0;
    m_Longitude = 0;
    m_LicenseClass.clear();
    m_ARRLSection.clear();
    m_Club.clear();
    m_IARUZone = 0;
    m_CQZone = 0;
    m_RoverQTH.clear();
    m_STXEq.clear();
    m_SPowe.clear();
    m_SAnte.clear();
    m_SAntH1.clear();
    m_SAntH2.clear();
    if (rs.Bof() || rs.Eof()) return;

    m_MyCall = Text(rs, "Call", m_MyCall);
    m_name = Text(rs, "name", m_name);
    m_Street1 = Text(rs, "Street1", m_Street1);
    m_Street2 = Text(rs, "Street2", m_Street2);
    m_City = Text(rs, "City", m_City);
    m_State = Text(rs, "State", m_State);
    m_Zip = Text(rs, "Zip", m_Zip);
    m_Country = Text(rs, "Country", m_Country);
    m_PacketNode = Text(rs, "PacketNode", m_PacketNode);
    m_GridSquare = Text(rs, "GridSquare", m_GridSquare);
    m_Latitude = Number(rs, "Latitude", m_Latitude);
    m_Longitude = Number(rs, "Longitude", m_Longitude);
    m_LicenseClass = Text(rs, "LicenseClass", m_LicenseClass);
    m_ARRLSection = Text(rs, "ARRLSection", m_ARRLSection);
    m_Club = Text(rs, "Club", m_Club);
    m_IARUZone = static_cast<int>(Number(rs, "IARUZone", m_IARUZone));
    m_CQZone = static_cast<int>(Number(rs, "CQZone", m_CQZone));
    m_RoverQTH = Text(rs, "RoverQTH", m_RoverQTH);
    m_STXEq = Text(rs, "STXEq", m_STXEq);
    m_SPowe = Text(rs, "SPowe", m_SPowe);
    m_SAnte = Text(rs, "SAnte", m_SAnte);
    m_SAntH1 = Text(rs, "SAntH1", m_SAntH1);
    m_SAntH2 = Text(rs, "SAntH2", m_SAntH2);
}

// Writes the held data into the first row. It edits and does not insert, so the row must already
// exist.
void Station::ToRow() {
    auto rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("select * from Station"),
                                                       DBInterface::RecordsetKind::Dynaset);
    rs.MoveFirst();
    rs.Edit();
    rs.SetField(QStringLiteral("Call"), m_MyCall);
    rs.SetField(QStringLiteral("name"), m_name);
    rs.SetField(QStringLiteral("Street1"), m_Street1);
    rs.SetField(QStringLiteral("Street2"), m_Street2);
    // The member itself turns into the blank too, so after a save the city, section and club are
    // no longer empty; code that tests them has to trim.
    rs.SetField(QStringLiteral("City"), BlankWhenEmpty(m_City));
    rs.SetField(QStringLiteral("State"), m_State);
    rs.SetField(QStringLiteral("Zip"), m_Zip);
    rs.SetField(QStringLiteral("Country"), m_Country);
    rs.SetField(QStringLiteral("PacketNode"), m_PacketNode);
    // Stored through the getter and thus upper-cased, while the member keeps the spelling it was
    // given until the next load.
    rs.SetField(QStringLiteral("GridSquare"), GridSquare());
    rs.SetField(QStringLiteral("Latitude"), m_Latitude);
    rs.SetField(QStringLiteral("Longitude"), m_Longitude);
    rs.SetField(QStringLiteral("LicenseClass"), m_LicenseClass);
    rs.SetField(QStringLiteral("ARRLSection"), BlankWhenEmpty(m_ARRLSection));
    rs.SetField(QStringLiteral("Club"), BlankWhenEmpty(m_Club));
    rs.SetField(QStringLiteral("IARUZone"), m_IARUZone);
    rs.SetField(QStringLiteral("CQZone"), m_CQZone);
    rs.SetField(QStringLiteral("RoverQTH"), m_RoverQTH);
    // Only the stored text is cut: with 60 characters the row gets the first 50, and the member
    // holds all 60 until the row is loaded again. The four fields below work alike.
    rs.SetField(QStringLiteral("STXEq"), m_STXEq.left(50));
    rs.SetField(QStringLiteral("SPowe"), m_SPowe.left(20));
    rs.SetField(QStringLiteral("SAnte"), m_SAnte.left(30));
    rs.SetField(QStringLiteral("SAntH1"), m_SAntH1.left(15));
    rs.SetField(QStringLiteral("SAntH2"), m_SAntH2.left(15));
    rs.Update();
    rs.Close();
}

// Finds the own country from the call, then puts the station's own position in place of the
// country's. The new object is complete before it replaces the old one, and whoever still shares
// the old one keeps it unchanged. Needs the call and position loaded first.
void Station::InitCountry() {
    auto country = std::make_shared<::Country>();
    country->FindCountry(m_MyCall);
    country->SetLatitude(m_Latitude);
    country->SetLongitude(m_Longitude);
    m_myCountry = std::move(country);
}

namespace {
// Without a country the prefix is empty, so the tests below answer false instead of failing.
QString OwnCountryPrefix(const std::shared_ptr<::Country>& c) { return c ? c->CountryPrefix() : QString(); }
}  // namespace

// The whole prefix must match, so a station whose country prefix is KH6 is not US here.
bool Station::IsUS() const { return OwnCountryPrefix(m_myCountry) == QLatin1String("K"); }
bool Station::IsVE() const { return OwnCountryPrefix(m_myCountry) == QLatin1String("VE"); }
bool Station::IsPA() const { return OwnCountryPrefix(m_myCountry) == QLatin1String("PA"); }

bool Station::IsCommonwealth() const {
    return TovoLoggerCommon::IsCommonwealthCountry(OwnCountryPrefix(m_myCountry));
}

QString Station::MyCallArea() const { return TovoLoggerCommon::WPXPrefix(m_MyCall); }

// Derived from the section and the country, not from the address field that State() returns. For a
// VE station with section ONS the result is ON; sections outside the list go through the common
// table.
QString Station::MyState() const {
    // Trimmed because ToRow leaves a single blank in an empty section.
    const QString section = m_ARRLSection.trimmed();
    if (IsVE()) {
        static const QStringList ontario{QStringLiteral("GTA"), QStringLiteral("ONE"), QStringLiteral("ONN"),
                                         QStringLiteral("ONS")};
        if (ontario.contains(section)) return QStringLiteral("ON");
    }
    return TovoLoggerCommon::StateFromSection(section, OwnCountryPrefix(m_myCountry));
}

bool Station::IsSameCountry(const ContactFields& contact) const {
    // Two empty prefixes compare equal, so a contact without a country matches a station without
    // one.
    return contact.CountryPrefix() == OwnCountryPrefix(m_myCountry);
}

bool Station::IsSameContinent(const ContactFields& contact) const {
    // A missing country counts as an empty continent on either side.
    const ::Country* theirs = contact.CountryObject();
    const QString theirContinent = theirs ? theirs->Continent() : QString();
    return theirContinent == (m_myCountry ? m_myCountry->Continent() : QString());
}

QString Station::NameAndAddress() const {
    static const QString crlf = QStringLiteral("\r\n");
    QString text = m_MyCall + crlf + m_name + crlf + m_Street1 + crlf;
    if (!m_Street2.isEmpty()) text += m_Street2 + crlf;
    text += m_City + QStringLiteral(", ");
    // The zip appears only together with a state; without one the country takes their place.
    if (!m_State.isEmpty())
        text += QStringLiteral(" ") + m_State + QStringLiteral(" ") + m_Zip;
    else
        text += QStringLiteral(" ") + m_Country;
    return text;
}

QString Station::StationDescription() const {
    static const QString crlf = QStringLiteral("\r\n");
    QString text = NameAndAddress() + crlf;
    text += QStringLiteral("License Class: ") + m_LicenseClass + crlf;
    text += QStringLiteral("Grid Square: ") + GridSquare() + crlf;
    text += QStringLiteral("Latitude: ") + VB::CStr(m_Latitude) + QStringLiteral("   Longitude: ") +
            VB::CStr(m_Longitude) + crlf;
    text += QStringLiteral("Packet Node: ") + m_PacketNode + crlf;
    if (m_myCountry) text += m_myCountry->SunDescription();
    return text;
}

// Removes each listed character wherever it occurs, so K1ABC/4 becomes K1ABC4. Different calls can
// therefore give the same name.
QString Station::MyCallAsFileName() const {
    static const QString unfit = QStringLiteral("/\\\"'!@#$%^&*()-_+=;:{[}]|,.?><");
    QString name = m_MyCall;
    for (const QChar c : unfit) name.remove(c);
    return name;
}
bool Station::MyStateContest() const {
    // False as long as no contest instance is set.
    return m_contestInstance && MyState() == m_contestInstance->SubType();
}

// The order matters: the contacts exist before anything asks for them, the own data is loaded
// before the country is derived from it, and radios, focus and placeholder contest are in place
// before ContestChanged tells the windows.
void Station::Initialize() {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("Station.Initialize"), TovoLoggerCommon::kTraceGeneral);
    CommonWithVemb::Guard(gEntryWindow1 ? CommonWithVemb::ErrorSource("EntryWindow") : CommonWithVemb::ErrorSource(this),
                          "Station.Initialize", [&] {
        // Set through the setters, so listeners already connected hear of the new contacts.
        SetLeftContact(std::make_shared<Contact>());
        SetRightContact(std::make_shared<Contact>());
        LoadStationInfo();

        RadioServices& radios = Installed(gRadioServices);
        auto left = radios.NewRadio(1);
        m_leftradio = left;
        // Made active before the right radio is created, so during this call RadioFor(2) does not
        // yet give the new right radio.
        SetActiveRadio(left);
        auto right = radios.NewRadio(2);
        m_rightradio = right;
        // The second radio is the same object as the right one, not a third radio.
        m_secondRadio = right;

        if (gNewStackManager) m_stack = gNewStackManager();
        SetFocusWindowNr(1);

        // Placeholders, made only where nothing is set yet, so that listeners and radio calls
        // reached before the real contest is loaded find an object.
        if (!m_contest) m_contest = std::make_shared<Contest>();
        if (!m_contestInstance) m_contestInstance = std::make_shared<ContestInstance>();

        RadioChanged();
        if (m_activeRadio) radios.GetFreqWithToggleCmd(*m_activeRadio);

        if (gNewPacketSpot) m_selectedSpot = gNewPacketSpot();

        gContestType = CommonWithVemb::GetSetting(QStringLiteral("Contest Type"), QStringLiteral("DX"));
        // The saved number is narrowed to 16 bits, so contest numbers must stay at or below 32767;
        // a missing setting gives 0.
        const int contestNr = static_cast<qint16>(
            VB::ValInt(CommonWithVemb::GetSetting(QStringLiteral("Contest NR"), QStringLiteral("0"))));

        // Has to come after LoadStationInfo, whose call it looks up, and before ContestChanged, so
        // that contest code can already ask IsUS and the like.
        InitCountry();
        ContestChanged(gContestType, contestNr);

        // The template's placeholder call has no zone to guess: the station dialog, which a
        // new database opens at start, asks for it.
        if (m_CQZone == 0 && m_MyCall != DBInterface::kTemplateCall) {
            // The default zone of a contact without a call: only the (empty) call is read.
            ::Country empty;
            const int zone = m_myCountry ? m_myCountry->DefaultCQZone(empty) : 0;
            // FromRow reads a null zone as 0, so the statement has to match both. Row and member
            // are set together here, which saves a full ToRow.
            DBInterface::gLogDatabase->Execute(
                QStringLiteral("Update Station set CQZone = ? where (CQZone = 0) or (CQZone is null)"), {zone});
            m_CQZone = zone;
            MsgBox(QStringLiteral("Adding your CQ Zone as ") + QString::number(zone) +
                       QStringLiteral(". If this is incorrect, go to 'Config/Change Your Station Data' and correct it."),
                   vbInformation, QStringLiteral("CQ Zone Set"));
        }
    });
}

namespace {

// The station's property naming the log its radios' contacts were last started for (its
// database, number and contest); none before its first log.
const char* const kContactsLogKey = "tovoContactsLogKey";
// Shared by the whole program and only ever counted up; what matters is whether it differs from
// the value a window saw last, not its size.
int gOpenedLogCount = 0;

// A radio's contact as a fresh program has it in the log now open: nothing of the contact
// worked or typed in the log before (a WAE "no number", a check of the one-line exchange, a
// row kind), the log's own defaults instead.
void StartContactAfresh(Contact& c) {
    const Contact fresh;
    c.CopyFrom(fresh);
    c.SetOperator(QString());
    c.ClearFields();
    // Last, so that the resetting above does not leave the contact marked as changed.
    c.SetIsChanged(false);
}

}  // namespace

namespace StationLogs {

int OpenedLogCount() { return gOpenedLogCount; }

}  // namespace StationLogs

void Station::ContestChanged(const QString& contestName, int contestNr) {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("Station.ContestChanged"), TovoLoggerCommon::kTraceGeneral);
    DBInterface::Database_Initialize();
    // Comes before the rest because everything below reads m_contest and m_contestInstance as the
    // newly loaded ones.
    ContestFramework::LoadCurrentContest(contestName, contestNr);
    // The contest's rules hear of the log before any window does.
    if (m_contest && m_contestInstance) m_contest->contestobj()->LogOpened(*m_contestInstance);

    // The exchange a spot carries was taken for the log it was made in (a contact logged there
    // spots itself with its exchange): another log keeps the spots but not that exchange, so a
    // pre-fill never brings another contest's exchange.
    const int logNr = m_contestInstance ? m_contestInstance->ContestNR() : -1;
    // The first log after start (-1 before it) and a reload of the same number leave the exchanges
    // alone: going from 3 to 3 keeps them, from 3 to 5 empties them.
    if (m_spotsLogNr != -1 && logNr != m_spotsLogNr && DBInterface::gLogDatabase) {
        try {
            DBInterface::gLogDatabase->Execute(QStringLiteral(
                "update PacketSpots set Sect = '', Exchange1 = '', GridSquare = '', MiscText = '', Name = '', NR = 0"));
        } catch (...) {
            // A spot table that cannot be written keeps its spots as they are.
        }
    }
    // Recorded even when the update failed, so it is not tried again for this log.
    m_spotsLogNr = logNr;

    // Another log than the one before starts the radios' contacts afresh, before the windows
    // lay out the new contest's boxes (their pre-fill then fills the fresh contact).
    const QString logKey = DBInterface::gDatabaseName + QLatin1Char('|') + QString::number(logNr) + QLatin1Char('|') +
                           (m_contest ? m_contest->name() : contestName);
    // Read before the new key is written. Qt returns an invalid value for a property never set,
    // and that is how the first log is told from a change. For database name A, number 5 and
    // contest DX the key is A|5|DX.
    const QVariant logBefore = property(kContactsLogKey);
    setProperty(kContactsLogKey, logKey);
    // The first log does not count as another one; the contacts made at start are fresh already.
    if (logBefore.isValid() && logBefore.toString() != logKey) {
        // Counted before the ContestChanged event below, so a window comparing the count in its
        // handler already sees the new value.
        ++gOpenedLogCount;
        for (const ContactPtr& c : {m_leftContact, m_rightContact})
            if (c && !c->rs()) StartContactAfresh(*c);  // a quick-edited row is left to its window
    }

    // Listeners are told before the manager is reset, and both happen before the windows hear of
    // the new contest.
    emit SpotsCleared();
    if (gResetSpotManager) gResetSpotManager();
    // These calls belong to the log before; they go before the event so that a summary redrawn by
    // it does not count them.
    gScoreSummaryBonusCalls.clear();

    // The argument types pick the signal and not this method, so this does not call itself.
    emit ContestChanged(m_contest, true);

    // The call is the same before and after, but it was entered under the contest before; passing
    // it as both makes the contact handle it again under the new one. The braced list holds its
    // own shares, so the contacts stay alive even if a listener replaces them. Unlike the loop
    // above, quick-edited rows are included.
    for (const ContactPtr& c : {m_leftContact, m_rightContact})
        if (c) c->CallChanged(c->CallSign(), c->CallSign());

    // Taken from the contest loaded above, so it cannot move ahead of LoadCurrentContest.
    DBInterface::SetUpMultWindowSubtypes(m_contest->MultWindowType());
}
