/*
 * Supplies the rules for the general logs, the club events and the mini-test: points, multipliers,
 * entry checks, and the layouts of the log, entry window, printout and Cabrillo line. Most answers
 * start from CurrentFamily(), which maps the logger's contest name to a Family; a switch or test
 * then picks the variant. Some queries also write to the contact: ComputePoints and MultSqlString
 * can change MiscText, which the columns and output lines read afterwards. The satellite name
 * entered last stays in the object and is shared by QsoErrorString and SpacePressed.
 */
#include "contests/dx/c_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/call_sign.h"
#include "core/grid_square.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/database.h"

namespace {

using Family = CDx::Family;
using DBInterface::SqlText;

using DxRules::kExit;
using DxRules::LeftIn;
using DxRules::RightIn;

// A serial number with at least three digits.
QString Number3(int value) { return VB::FormatZeros(value, 3); }

// The fields of a printed line.
QString PrintReport(const QString& report) { return RightIn(report.left(3), 4); }
// Two blanks and a 15-character call take 17 places, so the report that PrintReport adds next
// stands under the second RST heading.
QString PrintCall(const QString& call) { return QStringLiteral("  ") + LeftIn(call, 15); }
QString PrintNumber(int value) { return QStringLiteral("  ") + Number3(value); }
QString PrintGrid(const QString& grid) { return QStringLiteral(" ") + LeftIn(grid, 7); }
// A blank, then the value followed by blanks to n characters, at least one.
QString PrintText(const QString& value, int n) {
    // A value of n or more characters is kept whole with one blank behind it, so it moves the
    // fields to its right: with n = 7, "CHARLOTTE" takes 11 places where "ANNA" takes 8.
    return QStringLiteral(" ") + (value.size() >= n ? value + QLatin1Char(' ') : LeftIn(value, n));
}
// Right-aligned so that the units form one column: 85 becomes three blanks and "85", ending under
// the last letter of the Km heading.
QString PrintPoints(int points) { return RightIn(QString::number(points), 5); }

// The points and bearing rounding of VHF logging: d + 0.5, halves to the even neighbour.
int RoundUp(double value) { return int(VB::Round(value + 0.5)); }

// Calls Add in the order of the list, so the order of the pairs matters as much as their widths.
void AddColumns(LogItems& items, std::initializer_list<std::pair<LogItemCode, int>> columns) {
    for (const auto& [code, width] : columns) items.Add(code, width);
}

}  // namespace

// Matches the whole name exactly, case included: "DXSERIAL" is found, "DXSerial" is not, and the
// satellite log is known by the ten characters "DXSATELLIT". The name has to arrive in this form,
// or the answer is None. Both AFS names share one family, so a switch on the family cannot tell CW
// from SSB.
CDx::Family CDx::FamilyOf(const QString& contestName) {
    static const QHash<QString, Family> families = {
        {QStringLiteral("DX"), Family::DX},
        {QStringLiteral("DXSERIAL"), Family::DXSerial},
        {QStringLiteral("DXPEDITION"), Family::DXPedition},
        {QStringLiteral("DXSATELLIT"), Family::Satellite},
        {QStringLiteral("VHFDX"), Family::VHFDX},
        {QStringLiteral("VHFSERIAL"), Family::VHFSerial},
        {QStringLiteral("RSGBAFS-C"), Family::AFS},
        {QStringLiteral("RSGBAFS-S"), Family::AFS},
        {QStringLiteral("RSGBCLUB"), Family::Club},
        {QStringLiteral("MINITESTCW"), Family::MiniTest},
    };
    return families.value(contestName, Family::None);
}

// Looks the name up afresh on each call and keeps no copy, so one object follows a change of the
// current contest. LoggerAPI() must be available before a rule that depends on the family is
// asked.
CDx::Family CDx::CurrentFamily() const { return FamilyOf(LoggerAPI()->ContestName()); }

bool CDx::IsUKCountryPrefix(const QString& prefix) {
    return DxRules::UKCountries().contains(prefix);
}

bool CDx::IsOwnStationUK() const { return IsUKCountryPrefix(LoggerAPI()->MyCountryPrefix()); }

// Prefers the prefix of the country record and falls back to the one stored in the contact when
// there is no record, so a null country is a normal case here.
bool CDx::IsUKStation(ContactFields& station) {
    const Country* country = station.CountryObject();
    return IsUKCountryPrefix(country ? country->CountryPrefix() : station.CountryPrefix());
}

void CDx::RegisterContests(ContestPlugInAPI& api) {
    struct Row {
        const char* name;
        const char* displayName;
        const char* cabrilloName;
        const char* mode;
        const char* multiplier1Name;
    };
    // The rows hold what differs between the contests; the remaining arguments in the loop are the
    // same for each row. A contest added here also needs its key in FamilyOf, otherwise its log
    // gets the answers for None.
    static const Row rows[] = {
        {"DX", "General Logging", "DX", "Both", "CountryPrefix"},
        {"DXSerial", "General Serial", "DXSerial", "Both", "CountryPrefix"},
        {"DXPedition", "DXPedition", "DXPEDITION", "Both", "CountryPrefix"},
        {"DXSatellite", "DXSatellite", "DXSATELLITE", "Both", "CountryPrefix"},
        {"VHFDX", "General VHF logging", "VHFDX", "Both", "CountryPrefix"},
        {"VHFSerial", "VHF Serial logging", "VHFSerial", "Both", "CountryPrefix"},
        {"RSGBAFS-C", "RSGB AFS CW", "RSGB-AFS-CW", "CW", "N/A"},
        {"RSGBAFS-S", "RSGB AFS SSB", "RSGB-AFS-SSB", "SSB", "N/A"},
        {"RSGBCLUB", "RSGB CLUB CALLS", "RSGB-CLUB-CALLS", "SSB", "N/A"},
        {"MiniTestCW", "Mini Test CW", "Mini-Test-CW", "CW", "Sect"},
    };
    for (const Row& r : rows)
        api.AddChgContest(QString::fromLatin1(r.name), QString::fromLatin1(r.displayName),
                          QString::fromLatin1(r.cabrilloName), QString::fromLatin1(r.mode), 3,
                          QString::fromLatin1(r.multiplier1Name), QStringLiteral("N/A"), QStringLiteral("N/A"), 32000,
                          1, QStringLiteral("2.0"));
}

// Returns the points but may also rewrite MiscText, so asking for the points can change the
// contact. AFS is settled first, with a flat 10 that needs nothing from the contact.
int CDx::ComputePoints(Contact& contact) {
    const Family family = CurrentFamily();
    if (family == Family::AFS) return 10;
    if (family == Family::Club) {
        // An own station outside the UK scores nothing, and the contact is left as it was.
        if (!IsOwnStationUK()) return 0;
        // The kind decides the points: "C" gives 28, "M" gives 8, anything else, "N" included,
        // gives 3. Only C and M have MiscText put in upper case, because these are the kinds for
        // which QsoErrorString demands a club name.
        const QString kind = contact.Exchange1();
        if (kind == QLatin1String("C") || kind == QLatin1String("M")) {
            contact.SetMiscText(contact.MiscText().toUpper());
            return kind == QLatin1String("C") ? 28 : 8;
        }
        return 3;
    }
    // Both VHF families have names that start this way, so one test covers them. The points are
    // the distance in kilometres, which is why the printout shows Points under the Km heading.
    if (LoggerAPI()->ContestName().startsWith(QLatin1String("VHF"))) {
        const QString ownGrid = LoggerAPI()->MyGridSquare();
        const QString grid = contact.GridSquare();
        // Equal locators count as a distance of 1.0 and skip the calculation. The comparison is of
        // the text, so a four-character locator and a six-character one within it are not equal.
        const double d = grid == ownGrid ? 1.0 : contact.KMDistance(ownGrid);
        // Only a six-character locator gets a bearing; with a shorter one MiscText keeps what it
        // held. The bearing is stored as text of three digits: 7.2 becomes 7.7, rounds to 8 and is
        // written as "008".
        if (grid.size() == 6)
            contact.SetMiscText(VB::FormatZeros(RoundUp(TovoLoggerCommon::GridBearing(ownGrid, grid)), 3));
        // Fractions go up: 100.2 becomes 100.7 and gives 101. A whole distance lands on a half and
        // goes to the even neighbour, so 2.0 gives 2, while the 1.0 of equal locators becomes 1.5
        // and gives 2.
        return RoundUp(d);
    }
    // One point per contact makes the point total equal to the number of contacts, which
    // ComputeScore then multiplies.
    return 1;
}

// Builds the condition that finds earlier contacts with the same multiplier. AFS and Club have no
// multipliers, in step with the 0 from Nummults, and return kExit in place of a condition.
QString CDx::MultSqlString(ContactFields& contact) {
    switch (CurrentFamily()) {
        case Family::AFS:
        case Family::Club:
            return kExit;
        case Family::MiniTest:
            // A call for which CallSuffix finds something is its own multiplier: the whole call
            // replaces MiscText, and the condition below then compares with it. Otherwise the
            // MiscText already in the contact is used, so the assignment has to come before the
            // condition is built.
            if (!TovoLoggerCommon::CallSuffix(contact.CallSign()).isEmpty()) contact.SetMiscText(contact.CallSign());
            return QStringLiteral("MiscText = ") + SqlText(contact.MiscText());
        default:
            // A country counts once in each mode: the same prefix worked in CW and in SSB gives
            // two multipliers. The name None also ends up here.
            return QStringLiteral("CountryPrefix = ") + SqlText(contact.CountryPrefix()) + QStringLiteral(" and mode = ") +
                   SqlText(contact.Mode());
    }
}

// The VHF families answer 1 as well, although ComputeScore leaves multipliers out of their score.
int CDx::Nummults() {
    const Family family = CurrentFamily();
    return family == Family::AFS || family == Family::Club ? 0 : 1;
}

QString CDx::SentExch(Contact&) { return LoggerAPI()->ContestSentExch(); }

QString CDx::SectionADIFName() {
    return CurrentFamily() == Family::MiniTest ? QString() : QStringLiteral("ARRL_SECT");
}

// An empty result means that the contact can be logged. Club checks only its own fields, Satellite
// checks its name and then the locator, the VHF families check the locator alone, and the others
// pass.
QString CDx::QsoErrorString(Contact& contact) {
    const Family family = CurrentFamily();
    QString error;
    if (family == Family::Club) {
        const QString kind = contact.Exchange1().trimmed();
        if ((kind == QLatin1String("C") || kind == QLatin1String("M")) && contact.MiscText().isEmpty())
            error = QStringLiteral("Club must be entered");
        // This test comes second and returns at once, so a wrong kind is reported whatever the
        // club name holds. N passes without a name.
        if (kind != QLatin1String("C") && kind != QLatin1String("M") && kind != QLatin1String("N"))
            return QStringLiteral("Must be C, M or N  (CLUB, MEMBER or NONE)");
    }
    if (family == Family::Satellite) {
        if (contact.Exchange1().isEmpty()) return QStringLiteral("Need Satellite Name");
        // Remembered as soon as the name is present, before the locator is checked, so
        // SpacePressed can offer it even if this contact is refused for its locator.
        m_lastSatelliteName = contact.Exchange1();
    }
    if (family != Family::Satellite && family != Family::VHFDX && family != Family::VHFSerial) return error;
    QString grid = contact.GridSquare();
    // The locator is optional: only one that has been typed is checked.
    if (grid.isEmpty()) return error;
    // The length picks the check, and the message names the range for that length. Any length
    // other than 4 or 6, such as the five characters of "JO62Q", is refused without asking
    // IsValidGrid.
    if (grid.size() == 4) {
        if (!LoggerAPI()->IsValidGrid(grid, 4)) error = QStringLiteral("Grid range is: AA00 - RR99");
    } else if (grid.size() == 6) {
        if (!LoggerAPI()->IsValidGrid(grid, 6)) error = QStringLiteral("Grid range is: AA00AA - RR99XX");
    } else {
        error = QStringLiteral("Grid range is: AA00 - RR99");
    }
    return error;
}

void CDx::LogInfo(LogItems& items) {
    using C = LogItemCode;
    // These four columns lead the log in each family, so a name outside the families still gets a
    // usable log. The case for the family adds its own columns behind them.
    AddColumns(items, {{C::TS, 1500}, {C::Callsign, 1200}, {C::Freq, 900}, {C::Mode, 500}});
    switch (CurrentFamily()) {
        case Family::DX:
            AddColumns(items, {{C::SNT, 500}, {C::RCV, 500}, {C::CountryPrefix, 500}, {C::Name, 700}, {C::Comment, 1200}});
            break;
        case Family::DXPedition:
            AddColumns(items, {{C::SNT, 500}, {C::RCV, 500}});
            break;
        case Family::Satellite:
            AddColumns(items, {{C::CountryPrefix, 500}, {C::GridSquare, 800}, {C::Exchange1, 1000}});
            break;
        case Family::DXSerial:
            AddColumns(items, {{C::SNT, 500}, {C::SentNR, 500}, {C::RCV, 500}, {C::NR, 500}, {C::Comment, 1200}});
            break;
        // MiscText shows the bearing that ComputePoints stored, and Points shows the distance.
        case Family::VHFDX:
            AddColumns(items, {{C::SNT, 500},
                               {C::RCV, 500},
                               {C::GridSquare, 800},
                               {C::Comment, 1300},
                               {C::MiscText, 600},
                               {C::Points, 600}});
            break;
        case Family::VHFSerial:
            AddColumns(items, {{C::SNT, 500},
                               {C::SentNR, 500},
                               {C::RCV, 500},
                               {C::NR, 500},
                               {C::GridSquare, 800},
                               {C::Comment, 1200},
                               {C::Points, 600}});
            break;
        case Family::AFS:
        case Family::MiniTest:
            AddColumns(items, {{C::SNT, 500}, {C::SentNR, 500}, {C::RCV, 500}, {C::NR, 500}, {C::Points, 600}});
            break;
        case Family::Club:
            AddColumns(items, {{C::SNT, 500},
                               {C::SentNR, 500},
                               {C::RCV, 500},
                               {C::NR, 500},
                               {C::Exchange1, 500},
                               {C::MiscText, 800},
                               {C::Points, 400}});
            break;
        case Family::None:
            break;
    }
}

void CDx::EntryWindowInfo(LogItems& items) {
    using C = LogItemCode;
    // FrameText holds the captions for these fields as one spaced string, so a field added, moved
    // or resized here needs the matching change there.
    switch (CurrentFamily()) {
        case Family::DX:
            AddColumns(items, {{C::SNTText, 450}, {C::RCVText, 450}, {C::NameText, 750}, {C::CommentText, 1600}});
            break;
        case Family::DXPedition:
            AddColumns(items, {{C::SNTText, 500}, {C::RCVText, 500}});
            break;
        case Family::Satellite:
            AddColumns(items, {{C::GridSquareText, 1000}, {C::Exchange1Text, 1000}});
            break;
        case Family::DXSerial:
            AddColumns(items, {{C::SNTText, 500},
                               {C::SntNrText, 700},
                               {C::RCVText, 500},
                               {C::RcvNrText, 700},
                               {C::CommentText, 1200}});
            break;
        case Family::VHFDX:
            AddColumns(items, {{C::SNTText, 450}, {C::RCVText, 450}, {C::GridSquareText, 1000}, {C::CommentText, 1300}});
            break;
        case Family::VHFSerial:
            AddColumns(items, {{C::SNTText, 450},
                               {C::SntNrText, 650},
                               {C::RCVText, 450},
                               {C::RcvNrText, 650},
                               {C::GridSquareText, 1050}});
            break;
        case Family::AFS:
            AddColumns(items, {{C::SNTText, 500}, {C::SntNrText, 700}, {C::RCVText, 500}, {C::RcvNrText, 700}});
            break;
        case Family::Club:
            AddColumns(items, {{C::SNTText, 400},
                               {C::SntNrText, 450},
                               {C::RCVText, 400},
                               {C::RcvNrText, 450},
                               {C::Exchange1Text, 350},
                               {C::MiscText, 1000}});
            break;
        case Family::MiniTest:
            // The hook is tested before use because calling an empty std::function throws
            // std::bad_function_call. The request is made each time the mini-test asks for its
            // fields; whether periods are already set is left to the hook.
            AddColumns(items, {{C::SNTText, 500}, {C::SntNrText, 700}, {C::RCVText, 500}, {C::RcvNrText, 700}});
            // Dupe periods counted from 00:00, 10 minutes each, unless the window has its own.
            if (gStartDupePeriodsIfUnset) gStartDupePeriodsIfUnset(QStringLiteral("0000/10"));
            break;
        case Family::None:
            break;
    }
}

// The runs of blanks are part of the layout: they place each caption over its field from
// EntryWindowInfo.
QString CDx::FrameText(Contact&) {
    switch (CurrentFamily()) {
        case Family::DX:
            return QStringLiteral("Snt    Rcv     Name      Comment");
        case Family::DXPedition:
            return QStringLiteral("Snt      Rcv");
        case Family::Satellite:
            return QStringLiteral("Grid                   Satellite");
        case Family::DXSerial:
            return QStringLiteral("Snt      SentNR    Rcv  RcvdNr     Comment");
        case Family::VHFDX:
            return QStringLiteral("Snt     Rcv     Grid                Comment");
        case Family::VHFSerial:
            return QStringLiteral("Snt      SentNR   Rcv    RcvdNr       Grid");
        case Family::AFS:
        case Family::MiniTest:
            return QStringLiteral("Snt      SentNR    Rcv  RcvdNr");
        case Family::Club:
            return QStringLiteral("Snt     SentNR    Rcv  RcvdNr   S   Club name");
        case Family::None:
            break;
    }
    return {};
}

// The headings follow the widths used in GenericPrintString. Date, time, frequency and mode with
// their blanks take 8 + 1 + 4 + 9 + 1 + 4 + 1 = 28 places, so MyCall starts after 28 characters;
// 12 more for the call and the blank in front of the report put RST after 41.
QString CDx::GenericPrintStringHeader() {
    switch (CurrentFamily()) {
        case Family::DX:
            return QStringLiteral(
                "Date     Time   Freq   Mode MyCall       RST  Call            RST Name                  Comment");
        case Family::DXPedition:
            return QStringLiteral("Date     Time   Freq   Mode MyCall       RST  Call            RST");
        case Family::Satellite:
            return QStringLiteral("Date     Time   Freq   Mode MyCall        Call            Grid    Satellite");
        case Family::DXSerial:
            return QStringLiteral(
                "Date     Time   Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd    Comment");
        case Family::VHFDX:
            return QStringLiteral(
                "Date     Time   Freq   Mode MyCall       RST  Call            RST Grid      Km Comment");
        case Family::VHFSerial:
            return QStringLiteral(
                "Date     Time   Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd Grid      Km Comment");
        case Family::AFS:
        case Family::Club:
        case Family::MiniTest:
            return QStringLiteral("Date     Time   Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd");
        case Family::None:
            break;
    }
    return {};
}

void CDx::SpacePressed(Contact&, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only the satellite log reacts. Space in an empty field fills in the last name, and in a
    // filled field it stores what is there, so one name serves a whole pass. Before a first name
    // is known the field stays empty.
    if (CurrentFamily() != Family::Satellite || !exchangeField) return;
    if (exchangeField->text().isEmpty())
        exchangeField->setText(m_lastSatelliteName);
    else
        m_lastSatelliteName = exchangeField->text();
}

// In AFS only UK stations can be worked; in the other families everyone can.
bool CDx::IsWorkable(ContactFields& contact) { return CurrentFamily() != Family::AFS || IsUKStation(contact); }

QDateTime CDx::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(2); }

int CDx::IsMultPer(int) { return LoggerAPI()->ModeCategory() == QLatin1String("MIXED") ? 3 : 1; }

// Where distance or fixed points decide, the multipliers are ignored. ScoreSummaryMultNames lists
// the same four families and has to change together with this switch.
ScoreValue CDx::ComputeScore(int points, int mult1, int mult2, int mult3) {
    switch (CurrentFamily()) {
        case Family::VHFDX:
        case Family::VHFSerial:
        case Family::AFS:
        case Family::Club:
            return points;
        default:
            // Both factors are widened before the arithmetic, so the sum of the multipliers is
            // formed in 64 bits. 120 points with 15 multipliers give 1800; without a multiplier
            // the score is 0.
            return ScoreValue(points) * (qint64(mult1) + mult2 + mult3);
    }
}

QString CDx::ScoreSummaryMultNames() {
    switch (CurrentFamily()) {
        case Family::VHFDX:
        case Family::VHFSerial:
        case Family::AFS:
        case Family::Club:
            return {};
        default:
            return QStringLiteral("Mlt");
    }
}

// Builds the part of the line from the own call onwards; date, frequency and mode are not in it.
// For None only the padded own call is returned.
QString CDx::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = *LoggerAPI();
    auto pad = [&](const QString& text, int width) { return api.StrPad(text, width); };
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13);
    switch (CurrentFamily()) {
        case Family::DX:
            line += pad(contact.SNT(), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.RCV(), 4) + pad(contact.name(), 10) +
                    pad(contact.Comment(), 40);
            break;
        case Family::DXPedition:
            line += pad(contact.SNT(), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.RCV(), 4);
            break;
        case Family::Satellite:
            line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.GridSquare(), 7) + pad(contact.Exchange1(), 7);
            break;
        case Family::DXSerial:
            line += pad(contact.SNT(), 4) + pad(Number3(contact.SentNR()), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                    pad(contact.RCV(), 4) + pad(Number3(contact.NR()), 4) + pad(contact.Comment(), 40);
            break;
        case Family::VHFDX:
            line += pad(contact.SNT(), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.RCV(), 4) +
                    pad(contact.GridSquare(), 7) + pad(contact.Comment(), 40);
            break;
        case Family::VHFSerial: {
            line += pad(contact.SNT(), 4) + pad(Number3(contact.SentNR()), 4);
            // The own locator when the log's sent exchange ends in one.
            const QString last = TovoLoggerCommon::TextFromLast(api.ContestSentExch());
            // "001" is the default sent exchange and "#" likewise stands for a number, so neither
            // is written as a locator. With "JO62" as the last word the line gets "JO62" and two
            // blanks, between the sent number and the worked call.
            if (last != QLatin1String("001") && last != QLatin1String("#")) line += last + QStringLiteral("  ");
            line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.RCV(), 4) + pad(Number3(contact.NR()), 4) +
                    pad(contact.GridSquare(), 7);
            break;
        }
        case Family::AFS:
        case Family::Club: {
            line += pad(contact.SNT(), 3) + pad(Number3(contact.SentNR()), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                    pad(contact.RCV(), 3) + pad(Number3(contact.NR()), 4);
            // AFS ends here; only Club goes on to the kind and club name. A kind other than C, M
            // or N adds nothing.
            if (CurrentFamily() != Family::Club) break;
            const QString kind = contact.Exchange1();
            if (kind == QLatin1String("C"))
                line += QStringLiteral("CLUB   ") + pad(contact.MiscText(), 30);
            else if (kind == QLatin1String("M"))
                line += QStringLiteral("MEMBER ") + pad(contact.MiscText(), 30);
            else if (kind == QLatin1String("N"))
                line += QStringLiteral("NONE   ") + QStringLiteral(" --------------------------");
            break;
        }
        case Family::MiniTest:
            line += pad(contact.SNT(), 4) + pad(Number3(contact.SentNR()), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                    pad(contact.RCV(), 4) + pad(Number3(contact.NR()), 4);
            break;
        case Family::None:
            break;
    }
    return line;
}

// Date and time are converted to UTC first, since the local date can differ from the UTC date
// around midnight.
QString CDx::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // The frequency has one decimal and fills nine places from the right, so 14025 prints as
    // "14025.0" behind two blanks; these blanks also separate it from the time.
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")) +
                   RightIn(VB::FormatFixed(contact.Freq(), 1), 9) + QLatin1Char(' ') + LeftIn(contact.Mode(), 4) +
                   QLatin1Char(' ') + LeftIn(LoggerAPI()->MyCall(), 12);
    switch (CurrentFamily()) {
        case Family::DX:
            line += PrintReport(contact.SNT()) + PrintCall(contact.CallSign()) + PrintReport(contact.RCV()) +
                    PrintText(contact.name(), 7) + PrintText(contact.Comment(), 12);
            break;
        case Family::DXPedition:
            line += PrintReport(contact.SNT()) + PrintCall(contact.CallSign()) + PrintReport(contact.RCV());
            break;
        case Family::Satellite:
            line += PrintCall(contact.CallSign()) + PrintGrid(contact.GridSquare()) + PrintText(contact.Exchange1(), 7);
            break;
        case Family::DXSerial:
            line += PrintReport(contact.SNT()) + PrintNumber(contact.SentNR()) + PrintCall(contact.CallSign()) +
                    PrintReport(contact.RCV()) + PrintNumber(contact.NR()) + PrintText(contact.Comment(), 12);
            break;
        case Family::VHFDX:
            line += PrintReport(contact.SNT()) + PrintCall(contact.CallSign()) + PrintReport(contact.RCV()) +
                    PrintGrid(contact.GridSquare()) + PrintPoints(contact.Points()) + PrintText(contact.Comment(), 12);
            break;
        case Family::VHFSerial:
            // The locator follows two blanks here, not the single one of PrintGrid: the received
            // number has three digits under the four letters of Rcvd, and the extra blank brings
            // the locator under its heading.
            line += PrintReport(contact.SNT()) + PrintNumber(contact.SentNR()) + PrintCall(contact.CallSign()) +
                    PrintReport(contact.RCV()) + PrintNumber(contact.NR()) + QStringLiteral("  ") +
                    LeftIn(contact.GridSquare(), 7) + PrintPoints(contact.Points()) + PrintText(contact.Comment(), 12);
            break;
        case Family::AFS:
        case Family::MiniTest:
        case Family::Club: {
            line += PrintReport(contact.SNT()) + PrintNumber(contact.SentNR()) + PrintCall(contact.CallSign()) +
                    PrintReport(contact.RCV()) + PrintNumber(contact.NR());
            if (CurrentFamily() != Family::Club) break;
            const QString kind = contact.Exchange1();
            if (kind == QLatin1String("C"))
                line += QStringLiteral("  CLUB   ") + LeftIn(contact.MiscText(), 30);
            else if (kind == QLatin1String("M"))
                line += QStringLiteral("  MEMBER ") + LeftIn(contact.MiscText(), 30);
            else if (kind == QLatin1String("N"))
                line += QStringLiteral("  NONE   ") + QStringLiteral("--------------------------");
            break;
        }
        case Family::None:
            break;
    }
    return line;
}
