#include "contest/contest.h"

#include "contest/list_hint.h"
#include "contest/contest_digital_modes.h"

#include "contest/contest_bands_modes.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/contest_rules_base.h"
#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/number_utils.h"
#include "core/radio_services.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/contest_table.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/off_land_rows.h"
#include "logdb/shared_routines.h"
#include "platform/data_folder.h"

namespace {

Contest::Factory& FactoryRef() {
    static Contest::Factory f;
    return f;
}

QString TextOrEmpty(const DBInterface::Recordset& rs, const char* column) {
    const QVariant v = rs.Field(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

std::shared_ptr<ContestInstance> CurrentLog() {
    return gStation ? gStation->CurrentContestInstance() : nullptr;
}

const ContestInstance& RequireCurrentLog() {
    const auto log = CurrentLog();
    if (!log) throw ObjectNotSetError();
    return *log;
}

// Mode categories whose logs hold contacts of several modes.
bool IsMultiModeCategory(const QString& category) {
    const QString c = category.toUpper();
    return c == QLatin1String("MIXED") || c == QLatin1String("MIXED+DIG") || c == QLatin1String("DIGITAL");
}

// A station at sea or in the air (/MM, /AM) is in no country, region or district, whatever its
// call's prefix says, in every contest: while the rules look at it, its country prefix is
// empty. So no contest counts it in a list of countries, asks it for a region it cannot
// have or counts a country or regional multiplier for it; its continent, zone and prefix
// stay, for the rules that score points by them (of its multipliers only a zone counts, as in
// CQ WW: see MultiplierCondition).
class OffLandView {
public:
    explicit OffLandView(ContactFields& c) : m_contact(c) {
        ::Country* country = c.CountryObject();
        if (!country || !TovoLoggerCommon::IsMobileOffLand(c.CallSign())) return;
        m_country = country;
        m_call = c.CallSign();
        m_prefix = country->CountryPrefix();
        country->SetCountryPrefix(QString());
    }
    // A call the rules changed meanwhile (from the exchange) has looked up its own country.
    ~OffLandView() {
        if (m_country && m_contact.CallSign() == m_call) m_country->SetCountryPrefix(m_prefix);
    }
    OffLandView(const OffLandView&) = delete;
    OffLandView& operator=(const OffLandView&) = delete;

private:
    // The rules handle a contact: the own position is there for them (see MyGridSquare).
    ContestPlugInAPI::HandlingContact m_handling;
    ContactFields& m_contact;
    ::Country* m_country = nullptr;
    QString m_call;
    QString m_prefix;
};

// A multiplier condition of kind 1, 2 or 3 as every contest asks it. A station at sea or in
// the air counts no multiplier but its zone, where the contest counts zones, and a value of
// its own where the contest's rules give it one (the bands and modes table says which): any
// other condition (its country, a region it was never asked for, the prefix or area of its
// home call) stands for nothing, as its stored row stands for nothing in the database's
// multiplier questions of a station on land.
QString MultiplierCondition(const QString& contest, int kind, ContactFields& c, const std::function<QString()>& rules) {
    OffLandView view(c);
    const QString condition = rules();
    if (DBInterface::OffLandCounts(c.CallSign(), condition)) return condition;
    // Where the contest gives it a value of its own, still none it does not have (its
    // country, a region it was never asked for: an empty value).
    const ContestBandsModes::Row* row = ContestBandsModes::Find(contest);
    const bool own = row && (row->offLandKinds & (1u << (kind - 1))) != 0;
    return own && !condition.contains(QLatin1String("''")) ? condition : QStringLiteral("EXIT");
}

}  // namespace

Contest::~Contest() {
    if (TovoLoggerCommon::CurrentContestModeSettings() == this) TovoLoggerCommon::SetContestModeSettings(nullptr);
}

void Contest::SetFactory(Factory factory) { FactoryRef() = std::move(factory); }

std::shared_ptr<IContest> Contest::CreateContestObject(const QString& name) {
    std::shared_ptr<IContest> obj;
    if (FactoryRef()) obj = FactoryRef()(name);
    if (!obj) obj = std::make_shared<ContestRulesBase>();
    return obj;
}

void Contest::FromRow(DBInterface::Recordset& rs) {
    m_name = TextOrEmpty(rs, "Name");
    m_nameHas.clear();
    m_contestobj.reset();
    if (!m_api) m_api = std::make_shared<::ContestPlugInAPI>();
    m_contestobj = CreateContestObject(m_name);
    if (m_contestobj) m_contestobj->Initialize(m_api);

    m_Mode = TextOrEmpty(rs, "Mode");
    m_DupeType = rs.Field(QStringLiteral("DupeType")).toInt();
    m_Multiplier1Name = TextOrEmpty(rs, "Multiplier1Name");
    m_Multiplier2Name = TextOrEmpty(rs, "Multiplier2Name");
    m_Period = rs.Field(QStringLiteral("Period")).toInt();
    m_PointsPerContact = rs.Field(QStringLiteral("PointsPerContact")).toInt();
    m_DisplayName = TextOrEmpty(rs, "DisplayName");
    m_CabrilloName = TextOrEmpty(rs, "CabrilloName");
    m_Multiplier3Name = TextOrEmpty(rs, "Multiplier3Name");
    m_MasterDTA = TextOrEmpty(rs, "MasterDTA");
    m_SSBMessages = TextOrEmpty(rs, "SSBMessages");
    m_CWMessages = TextOrEmpty(rs, "CWMessages");
    m_DigiMessages = TextOrEmpty(rs, "DigiMessages");
    m_CabrilloVersion = TextOrEmpty(rs, "CabrilloVersion");

    m_IsShowMyCountryStations = m_contestobj->IsShowMyCountryStations();
}

const std::shared_ptr<IContest>& Contest::LoadedRules() const {
    if (!m_contestobj) m_contestobj = CreateContestObject(m_name);
    return m_contestobj;
}

std::shared_ptr<IContest> Contest::contestobj() const { return LoadedRules(); }

// Asked for every rule of every contact: no share of the object is taken.
IContest& Contest::Rules() const { return *LoadedRules(); }

QString Contest::MasterDTA() const {
    return m_MasterDTA.isEmpty() ? QStringLiteral("Master.DTA") : m_MasterDTA;
}

QString Contest::CabrilloVersion() const {
    if (m_name == QLatin1String("QSOPARTY")) {
        const auto log = CurrentLog();
        return DBInterface::GetCabrilloVersion(m_name, log ? log->SubType() : QString());
    }
    return m_CabrilloVersion;
}

QString Contest::CWMessagesOrDefault() const {
    return m_CWMessages.isEmpty() ? Platform::DataPath(QStringLiteral("CW Default Messages.mc")) : m_CWMessages;
}
QString Contest::SSBMessagesOrDefault() const {
    return m_SSBMessages.isEmpty() ? Platform::DataPath(QStringLiteral("SSB Default Messages.mc")) : m_SSBMessages;
}
QString Contest::DigiMessagesOrDefault() const {
    return m_DigiMessages.isEmpty() ? Platform::DataPath(QStringLiteral("Digi Default Messages.mc"))
                                    : m_DigiMessages;
}

// ---------------------------------------------------------------- name tests

bool Contest::IsDX() const { return m_name == QLatin1String("DX"); }
bool Contest::NameHas(const QString& part) const {
    for (const auto& [asked, has] : m_nameHas)
        if (asked == part) return has;
    const bool has = m_name.contains(part);
    m_nameHas.append({part, has});
    return has;
}

bool Contest::IsCQWWRTTY() const { return m_name == QLatin1String("CQWWRTTY"); }
bool Contest::IsWAE() const { return m_name.startsWith(QLatin1String("WAE")); }
bool Contest::IsARRLSS() const { return m_name.startsWith(QLatin1String("SS")); }
bool Contest::IsARRLRR() const { return m_name.startsWith(QLatin1String("RR")); }
bool Contest::IsVhfUhf() const {
    return (m_name.contains(QLatin1String("VHF")) || m_name.contains(QLatin1String("UHF"))) &&
           m_name != QLatin1String("EUHFC");
}
bool Contest::IsCheckAllowed() const {
    return m_name != QLatin1String("WRTC") && m_name != QLatin1String("RRTCT");
}

// ---------------------------------------------------------------- forwarders

QString Contest::MultWindowType() const { return Rules().MultWindowType(); }
bool Contest::IsShowWARCBands() const { return Rules().IsShowWARCBands(); }
QString Contest::ZoneType() const { return Rules().ZoneType(); }
int Contest::Nummults() const { return Rules().Nummults(); }
bool Contest::IsCQZoneMultContest() const { return Rules().IsCQZoneMultContest(); }
int Contest::IsMultPer(int multNr) const { return Rules().IsMultPer(multNr); }
int Contest::MultiplierBands() const { return Rules().MultiplierBands(); }
bool Contest::IsQsoNumbersByBand() const { return Rules().IsQsoNumbersByBand(); }
int Contest::MinimumOffTime() const { return Rules().MinimumOffTime(); }
bool Contest::UsesWAECountries() const { return Rules().UsesWAECountries(); }
QDateTime Contest::StartOfContest(const QDateTime& date) const { return Rules().StartOfContest(date); }
QDateTime Contest::EndOfContest(const QDateTime& date) const { return Rules().EndOfContest(date); }
QString Contest::ScoreSqlString() const { return Rules().ScoreSqlString(); }
QString Contest::ScoreSummaryMultNames() const { return Rules().ScoreSummaryMultNames(); }
QString Contest::Version() const { return Rules().Version(); }
ScoreValue Contest::ComputeScore(int points, int m1, int m2, int m3) const {
    return Rules().ComputeScore(points, m1, m2, m3);
}
QString Contest::MultSqlString(ContactFields& c) const {
    return MultiplierCondition(m_name, 1, c, [&] { return Rules().MultSqlString(c); });
}
QString Contest::MultSqlString2(ContactFields& c) const {
    return MultiplierCondition(m_name, 2, c, [&] { return Rules().MultSqlString2(c); });
}
QString Contest::MultSqlString3(ContactFields& c) const {
    return MultiplierCondition(m_name, 3, c, [&] { return Rules().MultSqlString3(c); });
}
QString Contest::DupeSqlString(ContactFields& c) const { return Rules().DupeSqlString(c); }
QString Contest::DigitalModeSqlString(ContactFields& c) const { return Rules().DigitalModeSqlString(c); }
QString Contest::SentExch(Contact& c) const { return Rules().SentExch(c); }
// A station at sea is seen the same way wherever its exchange is read, so what it sent goes out.
QString Contest::RcvdExch(Contact& c) const {
    OffLandView view(c);
    return Rules().RcvdExch(c);
}
QString Contest::ContactCabrilloString(Contact& c) const {
    OffLandView view(c);
    return Rules().CabrilloString(c);
}
QString Contest::SetSentExch(const QString& text) const { return Rules().SetSentExch(text); }
void Contest::SetRcvdExch(const QString& text, Contact& c) const {
    OffLandView view(c);
    Rules().SetRcvdExch(text, c);
}
QString Contest::SetSentTimeForContact(Contact& c) const { return Rules().SetSentTimeForContact(c); }
void Contest::CallsignChanged(Contact& c) const { Rules().CallsignChanged(c); }
void Contest::Exchange1Changed(Contact& c, QLineEdit* field) const {
    OffLandView view(c);
    Rules().Exchange1Changed(c, field);
}
void Contest::NameChanged(Contact& c, QLineEdit* field) const { Rules().NameChanged(c, field); }
void Contest::SpacePressed(Contact& c, bool isDupe, QLineEdit* exchange, QLineEdit* section, QLineEdit* zone,
                           QLineEdit* grid) const {
    OffLandView view(c);
    Rules().SpacePressed(c, isDupe, exchange, section, zone, grid);
}
void Contest::UpdateContactInfoFromContact(Contact& c, QLineEdit* field) const {
    OffLandView view(c);
    Rules().UpdateContactInfoFromContact(c, field);
}

// ---------------------------------------------------------------- forwarders with additions

int Contest::ComputePoints(Contact& c) const {
    int points = 0;
    // A rules failure must not stop the logging of the contact: it scores 0 and is logged,
    // in a development run too.
    CommonWithVemb::GuardAlways(QStringLiteral("EntryWindow"), "ComputePoints", [&] {
        OffLandView view(c);
        points = Rules().ComputePoints(c);
    });
    // The rules still see the contact (they set fields it stores); its band and mode decide first.
    if (!NotCounted(c.Freq(), c.Mode()).isEmpty()) return 0;
    // A station the contest does not allow is logged for the record and counts for nothing.
    if (!c.CallSign().isEmpty() && !IsWorkable(c)) return 0;
    return points;
}

QString Contest::QsoErrorString(int radioNr, bool zoneBoxShown) const {
    if (!gStation) throw ObjectNotSetError();
    const auto contact = gStation->CurrentContact(radioNr);
    if (!contact) throw ObjectNotSetError();
    return ExchangeError(*contact, zoneBoxShown);
}

QString Contest::ExchangeError(Contact& c, bool zoneBoxShown) const {
    if (c.CallSign().contains(QLatin1Char('?'))) return QStringLiteral("Call has a '?' in it");
    QString error;
    {
        OffLandView view(c);
        ListHint::Watch watch;
        error = watch.WithHint(Rules().QsoErrorString(c));
    }
    // A contest of one digital mode refuses any other in its own words; the operator also reads
    // how to set the mode it takes.
    const QString only = ContestDigitalModes::OnlyMode(m_name);
    if (!error.isEmpty() && !only.isEmpty() && c.Mode() != only &&
        error.contains(QLatin1String("mode"), Qt::CaseInsensitive))
        error += ContestDigitalModes::HowToSet(only);
    if (!error.isEmpty() || !zoneBoxShown || c.ZN() != 0) return error;
    return QStringLiteral("Missing/Invalid Zone");
}

bool Contest::IsWorkable(ContactFields& c) const {
    bool allowed = false;
    {
        OffLandView view(c);
        allowed = Rules().IsWorkable(c);
    }
    const QString myCall = gStation ? gStation->MyCall() : QString();
    return allowed && c.CallSign() != myCall;
}

QString Contest::FrameText() const {
    const auto contact = gStation ? gStation->FocusContact() : nullptr;
    if (!contact) throw ObjectNotSetError();
    return Rules().FrameText(*contact);
}

QString Contest::CreateKeysSQLString() const {
    const auto contact = gStation ? gStation->RightContact() : nullptr;
    if (!contact) throw ObjectNotSetError();
    // Rules that answer a lone blank mean no extra condition.
    const QString keys = Rules().CreateKeysSQLString(*contact);
    return keys.trimmed().isEmpty() ? QString() : keys;
}

QString Contest::SectionADIFName() const {
    const QString n = Rules().SectionADIFName().toUpper();
    return n.isEmpty() ? QStringLiteral("ARRL_SECT") : n;
}

LogItems Contest::LogInfo() const {
    LogItems items;
    Rules().LogInfo(items);
    return items;
}

LogItems Contest::EntryWindowInfo() const {
    LogItems items;
    Rules().EntryWindowInfo(items);
    return items;
}

QString Contest::CabrilloString() const {
    return QStringLiteral("CONTEST: ") + m_CabrilloName + QStringLiteral("\r\n");
}

QString Contest::SQLWhereString() const { return RequireCurrentLog().SQLWhereString(); }

// ---------------------------------------------------------------- other

bool Contest::IsRSTContest() const { return EntryWindowInfo().Contains(LogItemCode::SNTText); }

QString Contest::ModeCategory() const {
    const auto log = CurrentLog();
    return log ? log->ModeCategory() : QString();
}

QString Contest::ContactMode() const {
    const QString category = ModeCategory();
    if (IsDX() || IsMultiModeCategory(category)) return QString();
    // A digital contest of one mode is worked in that mode, not in its category's ("PSK").
    const QString upper = category.toUpper();
    if (const QString only = ContestDigitalModes::OnlyMode(m_name);
        !only.isEmpty() && (upper == QLatin1String("PSK") || upper == QLatin1String("RTTY")))
        return only;
    if (category.toUpper() == QLatin1String("SSB")) {
        const auto radio = gStation ? Installed(gRadioServices).Reading(0) : std::nullopt;
        return TovoLoggerCommon::SidebandFromFreq(radio ? radio->frequency : 0.0);
    }
    return category;
}

void Contest::SetMode(double freq, int radioNr) const {
    if (!gMode || !gStation) throw ObjectNotSetError();
    const QString mode = gMode->RadioMode(radioNr, freq);
    Installed(gRadioServices).SetMode(radioNr, mode);
}

QString Contest::Description(const QDateTime& date, int qsoCount) const {
    const QString format = QStringLiteral("yyyy-MM-dd HHmm'Z'");
    return m_DisplayName + QStringLiteral(" - ") + StartOfContest(date).toUTC().toString(format) +
           QStringLiteral(" to ") + EndOfContest(date).toUTC().toString(format) + QStringLiteral(" - ") +
           QString::number(qsoCount) + QStringLiteral(" QSOs");
}

QStringList Contest::MultNames() const {
    QStringList names;
    for (const QString* n : {&m_Multiplier1Name, &m_Multiplier2Name, &m_Multiplier3Name})
        // A kind without a name (a Null column) is no multiplier either.
        if (!n->trimmed().isEmpty() && n->compare(QLatin1String("N/A"), Qt::CaseInsensitive) != 0)
            names << n->toUpper();
    return names;
}

// ---------------------------------------------------------------- multiplier bands

bool Contest::IsOnMultiplierBand(int bandIndex, int multiplierBands) {
    const bool sixBands = bandIndex == 1 || (bandIndex <= 10 && bandIndex > 0 && bandIndex % 2 == 0);
    switch (multiplierBands) {
    case 1000:
        return sixBands;
    case 1001:
        return bandIndex >= 1 && bandIndex <= 10;
    case 1002:
        return sixBands || bandIndex == 11 || bandIndex == 13;
    case 1003:
        return bandIndex > 10;
    default:
        return bandIndex == multiplierBands;
    }
}

bool Contest::IsMultiplierBand(double kHz) const {
    return IsOnMultiplierBand(TovoLoggerCommon::BandIndexFromFreq(kHz), MultiplierBands());
}

namespace {

bool IsWarcBandIndex(int bandIndex) { return bandIndex == 5 || bandIndex == 7 || bandIndex == 9; }

// The multiplier bands code names bands (one of the four sets or one band); the regional
// contests' 0 names none.
bool NamesMultiplierBands(int multiplierBands) {
    return (multiplierBands >= 1000 && multiplierBands <= 1003) ||
           (multiplierBands >= 1 && multiplierBands <= TovoLoggerCommon::kBandCount);
}

// A contact on that band counts nothing. Only the HF bands are judged by the multiplier
// bands: contests coded for the six HF bands (Field Day, QSO parties) also take 6 m and up.
bool IsBandNotCounted(int bandIndex, bool showsWarc, int multiplierBands) {
    if (showsWarc || bandIndex <= 0) return false;
    if (IsWarcBandIndex(bandIndex)) return true;
    return bandIndex <= 10 && NamesMultiplierBands(multiplierBands) &&
           !Contest::IsOnMultiplierBand(bandIndex, multiplierBands);
}

}  // namespace

quint32 Contest::CountedBands() const {
    if (const ContestBandsModes::Row* row = ContestBandsModes::Find(m_name)) {
        // Asked several times for every contact of a rescore: a row's fixed set is read once.
        thread_local const ContestBandsModes::Row* readFor = nullptr;
        thread_local ContestBandsModes::Bands read;
        if (readFor != row) {
            read = ContestBandsModes::BandsOf(*row);
            readFor = row;
        }
        if (!read.ownSet) return read.mask;
    }
    const bool showsWarc = IsShowWARCBands();
    const int code = showsWarc ? 0 : MultiplierBands();
    quint32 mask = 0;
    for (int i = 1; i <= TovoLoggerCommon::kBandCount; ++i)
        if (!IsBandNotCounted(i, showsWarc, code)) mask |= quint32(1) << i;
    return mask;
}

QString Contest::BandNotCounted(double kHz) const {
    const int index = TovoLoggerCommon::BandIndexFromFreq(kHz);
    if (index <= 0 || (CountedBands() & (quint32(1) << index))) return QString();
    QString band = TovoLoggerCommon::BandNameFromFreq(kHz).toLower();
    if (band.isEmpty()) band = QStringLiteral("60m");
    return band + (IsWarcBandIndex(index) ? QStringLiteral(" WARC band") : QStringLiteral(" band")) +
           QStringLiteral(" not in this contest: 0 points");
}

QString Contest::ModeNotCounted(const QString& mode) const {
    const unsigned kind = ContestBandsModes::KindOfMode(mode);
    if (kind == 0) return QString();
    const ContestBandsModes::Row* row = ContestBandsModes::Find(m_name);
    if (!row || (ContestBandsModes::ModesOf(*row) & kind)) return QString();
    return mode.trimmed().toUpper() + QStringLiteral(" not in this contest: 0 points");
}

QString Contest::NotCounted(double kHz, const QString& mode) const {
    const QString band = BandNotCounted(kHz);
    return band.isEmpty() ? ModeNotCounted(mode) : band;
}

QString Contest::CountedBandsClause() const {
    const quint32 bands = CountedBands();
    const quint32 every = ((quint32(1) << TovoLoggerCommon::kBandCount) - 1) << 1;
    if ((bands & every) == every) return QString();
    // Asked for each multiplier question of a rescore: the text is made once for a set.
    thread_local quint32 madeFor = 0;
    thread_local QString made;
    if (madeFor == bands && !made.isEmpty()) return made;
    made = QStringLiteral(" and (band = 0");
    for (int i = 1; i <= TovoLoggerCommon::kBandCount; ++i) {
        if (!(bands & (quint32(1) << i))) continue;
        made += QStringLiteral(" or band = ");
        made += TovoLoggerCommon::DotDecimal(TovoLoggerCommon::BandValueOfIndex(i));
    }
    made += QLatin1Char(')');
    madeFor = bands;
    return made;
}

QString Contest::CountedModesClause() const {
    const ContestBandsModes::Row* row = ContestBandsModes::Find(m_name);
    if (!row) return QString();
    // Asked for each multiplier question of a rescore: the text is made once for a row.
    thread_local const ContestBandsModes::Row* madeFor = nullptr;
    thread_local QString made;
    if (madeFor == row) return made;
    const QString condition = ContestBandsModes::ModeCondition(ContestBandsModes::ModesOf(*row));
    made = condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition;
    madeFor = row;
    return made;
}

// ---------------------------------------------------------------- loading the current contest

namespace ContestFramework {

void LoadCurrentContest(const QString& name, int contestNr) {
    if (!gStation || !DBInterface::gLogDatabase) throw ObjectNotSetError();
    auto contest = gStation->CurrentContest();
    if (!contest) {
        contest = std::make_shared<Contest>();
        gStation->SetCurrentContest(contest);
    }
    auto log = gStation->CurrentContestInstance();
    if (!log) {
        log = std::make_shared<ContestInstance>();
        gStation->SetCurrentContestInstance(log);
    }

    // The name and number arrive from settings and dialogs: bound, never spliced into SQL.
    DBInterface::Recordset rs = DBInterface::OpenContestRow(name);
    contest->Setrs(rs);
    contest->FromRow(rs);
    log->SetContestNR(contestNr);
    rs.Close();
    contest->Setrs(DBInterface::Recordset());

    DBInterface::Recordset logRow = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("Select * from ContestInstance where ContestNR = ?"), DBInterface::RecordsetKind::Snapshot,
        {contestNr});
    log->FromRow(logRow);
    logRow.Close();

    TovoLoggerCommon::SetContestModeSettings(contest.get());
    DBInterface::gCurrentContestStartHook = [] {
        const auto c = gStation ? gStation->CurrentContest() : nullptr;
        const auto l = gStation ? gStation->CurrentContestInstance() : nullptr;
        if (!c || !l) throw ObjectNotSetError();
        return c->StartOfContest(l->StartDate());
    };
}

}  // namespace ContestFramework
