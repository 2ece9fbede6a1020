/*
 * Runs contest rules against small text tables, inside the program and without its windows. SetUp
 * builds a station, a log and country tables on top of the test database, and LoadContest
 * registers a contest and loads it from its database row. Run then reads a table line by line:
 * setup words change the shared station, log and Lookup rows, while a qso row takes a contact
 * through entry, check, points and storage. Later rows depend on earlier ones, since dupes,
 * multipliers and totals are judged from the stored contacts. TearDown clears the global pointers
 * before the objects behind them go.
 */
#include "tests/contests_dx/rules_harness.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contests/contest_factory.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/section_lists.h"

namespace DxRulesTest {

namespace {

// "key=value" tokens after the leading word; a value may be empty.
QMap<QString, QString> Options(const QStringList& tokens) {
    // A token without "=", or beginning with it, is dropped. The split is at the first "=", so a
    // value may contain another, and a repeated key keeps its last value.
    QMap<QString, QString> map;
    for (const QString& t : tokens) {
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq > 0) map.insert(t.left(eq), t.mid(eq + 1));
    }
    return map;
}

QString Unquote(const QString& text) {
    const QString t = text.trimmed();
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.mid(1, t.size() - 2);
    return t;
}

}  // namespace

// The folder comes from the environment variable TOVO_SOURCE_DIR, which has to name the source
// tree; when it is unset the path becomes /data.
void RulesHarness::ImportShippedSectionLists() {
    const QDir data(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data"));
    for (const QString& file : data.entryList({QStringLiteral("*.sec"), QStringLiteral("*.SEC")}, QDir::Files))
        TovoLoggerCommon::ImportSectionFile(nullptr, data.filePath(file), QString(), false, true, true);
}

// The regional lines are appended to the common ones and the tables are built once from the whole.
// A later call replaces the current tables rather than adding to them, so a test has to name all
// its regional files in one call.
void RulesHarness::UseCountryFixtures(std::initializer_list<const char*> regionalFiles) {
    const QString dir = qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/");
    QStringList lines = CountryFile::ReadLines(dir + QStringLiteral("contests_dx/fixtures/countries.dat"));
    for (const char* file : regionalFiles)
        lines += CountryFile::ReadLines(dir + QStringLiteral("contests_regional/fixtures/") + QLatin1String(file));
    CtyRowList rows;
    CountryFile::LoadCountryLines(lines, rows);
    CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
}

void RulesHarness::SetUp() {
    LogDatabaseTest::SetUp();
    UseCountryFixtures({});
    station = std::make_unique<Station>();
    gStation = station.get();
    log = std::make_shared<ContestInstance>();
    log->SetContestNR(1);
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    station->SetCurrentContestInstance(log);
    SetupContests::InstallHooks();
    // This comes last because SetMe writes to the station and may write to the log. It gives
    // tables without a "me" row an own call.
    SetMe(QStringLiteral("DL1ABC"));
}

void RulesHarness::TearDown() {
    SetupContests::RemoveHooks();
    DBInterface::ResetMultiplierDiagnostics();
    // The settings were handed a plain pointer to the contest, so they are cleared before
    // contest.reset().
    TovoLoggerCommon::SetContestModeSettings(nullptr);
    // gStation does not own the station; clearing it first leaves no pointer to a destroyed
    // object.
    gStation = nullptr;
    contest.reset();
    station.reset();
    CountryTables::Invalidate();
    LogDatabaseTest::TearDown();
}

void RulesHarness::LoadContest(const QString& name) {
    // Registration as at start-up, then the load as when the operator chooses the contest.
    auto registering = SetupContests::CreateContestObject(name);
    SetupContests::InitializeContestPlugIn(*registering);
    // Each load makes a fresh Contest, so nothing computed under the previous one carries over. A
    // pointer taken from the old one must not be kept across a load.
    contest = std::make_shared<Contest>();
    station->SetCurrentContest(contest);
    auto rs = db->OpenRecordset(QStringLiteral("select * from Contest where Name = ?"), {name});
    // The ASSERT leaves only this method, not its caller. A caller that must not go on has to ask
    // HasFatalFailure, as LoadEachBuiltContest does.
    ASSERT_FALSE(rs.Eof()) << "no row registered for " << name.toStdString();
    contest->FromRow(rs);
    rs.Close();
    log->SetContestName(name);
    // Only an empty mode is filled in. A mode given by a "me" row stays, and so does the one set
    // by the first contest when a second is loaded on the same log.
    if (log->ModeCategory().isEmpty()) log->SetModeCategory(contest->Mode() == QLatin1String("Both") ? "MIXED" : contest->Mode());
    TovoLoggerCommon::SetContestModeSettings(contest.get());
}

// Returns how many contests were loaded, so that a caller can tell a full pass from one that found
// nothing to do. Keys whose class is not built are skipped without a failure.
int RulesHarness::LoadEachBuiltContest(const std::function<void(const QString& name)>& each) {
    int loaded = 0;
    for (const SetupContests::FactoryKey& k : SetupContests::FactoryKeys()) {
        if (!SetupContests::IsClassBuilt(QString::fromLatin1(k.className))) continue;
        const QString name = QString::fromLatin1(k.key);
        SCOPED_TRACE(name.toStdString());
        log->SetSubType(name == QLatin1String("QSOPARTY") ? QStringLiteral("DE") : QString());
        // Emptied because LoadContest would otherwise keep the mode of the contest before.
        log->SetModeCategory(QString());
        LoadContest(name);
        // The flag covers the whole test, so a fatal failure inside the previous callback also
        // ends the loop here.
        if (::testing::Test::HasFatalFailure()) return loaded;
        ++loaded;
        each(name);
    }
    return loaded;
}

// Only the options named are written; the others keep their values from an earlier "me" row or
// from SetUp.
void RulesHarness::SetMe(const QString& spec) {
    const QStringList tokens = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto o = Options(tokens);
    station->SetMyCall(tokens.value(0));
    station->InitCountry();
    // The zones are written after InitCountry, so the table's figures stand whatever the country
    // gave.
    if (o.contains("cq")) station->SetCQZone(o["cq"].toInt());
    if (o.contains("itu")) station->SetIARUZone(o["itu"].toInt());
    if (o.contains("state")) station->SetState(o["state"]);
    // Tokens are split at spaces, so a space in the exchange is written as an underscore:
    // sent=5_NY becomes "5 NY".
    if (o.contains("sent")) log->SetSentExchange(QString(o["sent"]).replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (o.contains("category")) log->SetOperatorCategory(o["category"]);
    if (o.contains("transmitters")) log->SetTransmitterCategory(o["transmitters"]);
    if (o.contains("mode")) log->SetModeCategory(o["mode"]);
    if (o.contains("grid")) station->SetGridSquare(o["grid"]);
}

// For "lookup BARTG W1=K1" the type is BARTG, the abbreviation W1 and the key K1. Rows are added,
// never replaced.
void RulesHarness::AddLookup(const QString& type, const QString& abbreviation, const QString& key) {
    db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)"), {type, abbreviation, key});
}

std::shared_ptr<Contact> RulesHarness::Make(const QString& call, const QString& when, double kHz,
                                            const QString& mode) {
    auto c = std::make_shared<Contact>();
    c->SetCallSign(call);
    QDateTime t;
    // Up to five characters is a time alone, such as 00:01, and takes its date from saturday;
    // anything longer must carry its own date.
    if (when.size() <= 5) {
        const QTime time = QTime::fromString(when, QStringLiteral("HH:mm"));
        t = QDateTime(saturday.date(), time, Qt::UTC);
    } else {
        t = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
        // This relabels the parsed time as UTC without shifting it, whereas a conversion would
        // move it by the local offset.
        t.setTimeSpec(Qt::UTC);
    }
    c->SetTimestamp(t);
    c->SetFreq(kHz);
    c->SetXmitFrequency(kHz);
    c->SetMode(mode);
    c->SetContestNR(log->ContestNR());
    return c;
}

void RulesHarness::Run(const QString& table) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    // Kept for one call only, so a cab or cab99 row needs a logged qso earlier in the same table.
    std::shared_ptr<Contact> last;
    int lineNr = 0;
    for (const QString& raw : table.split(QLatin1Char('\n'))) {
        ++lineNr;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        SCOPED_TRACE(("table line " + QString::number(lineNr) + ": " + line).toStdString());
        if (word == QLatin1String("contest")) {
            LoadContest(rest.trimmed());
        } else if (word == QLatin1String("me")) {
            SetMe(rest);
        } else if (word == QLatin1String("lookup")) {
            const QStringList tokens = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const auto o = Options(tokens.mid(1));
            // The map is sorted by key, so the rows go in by abbreviation and not in the order
            // typed.
            for (auto it = o.begin(); it != o.end(); ++it) AddLookup(tokens.value(0), it.key(), it.value());
        } else if (word == QLatin1String("qso")) {
            const QStringList cols = rest.split(QLatin1Char('|'));
            // The columns are time, kHz, mode, call, exchange, points and flags. The eighth, the
            // expected error, may be missing and then means that none is expected.
            ASSERT_GE(cols.size(), 7);
            auto c = Make(cols[3].trimmed(), cols[0].trimmed(), cols[1].trimmed().toDouble(), cols[2].trimmed());
            QLineEdit exchange, section, zone, grid;
            for (const QString& t : cols[4].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString key = t.section(QLatin1Char('='), 0, 0);
                const QString value = t.section(QLatin1Char('='), 1);
                if (key == QLatin1String("ZN")) zone.setText(value);
                else if (key == QLatin1String("Sect")) section.setText(value);
                else if (key == QLatin1String("Exchange1")) exchange.setText(value);
                else if (key == QLatin1String("NR")) c->SetNR(value.toInt());
                else if (key == QLatin1String("SentNR")) c->SetSentNR(value.toInt());
                else if (key == QLatin1String("Power")) c->SetPower(value);
                else if (key == QLatin1String("Name")) c->Setname(value);
                else if (key == QLatin1String("RCV")) c->SetRCV(value);
                else if (key == QLatin1String("SNT")) c->SetSNT(value);
                else if (key == QLatin1String("MiscText")) c->SetMiscText(value);
                else if (key == QLatin1String("GridSquare")) grid.setText(value);
                else ADD_FAILURE() << "unknown exchange field " << key.toStdString();
            }
            // The road of the entry window: the space bar, the typed exchange, the check.
            // The grid box writes the contact's grid as it is typed.
            if (!grid.text().isEmpty()) c->SetGridSquare(grid.text());
            contest->SpacePressed(*c, false, &exchange, &section, &zone, &grid);
            if (!grid.text().isEmpty()) c->SetGridSquare(grid.text().trimmed());
            // Read back only after SpacePressed, so that what the contest put into the boxes is
            // what gets checked. An empty zone box gives 0.
            c->SetZN(zone.text().toInt());
            c->SetSect(section.text().trimmed());
            c->SetExchange1(exchange.text().trimmed());
            contest->Exchange1Changed(*c, &exchange);
            const QString error = contest->contestobj()->QsoErrorString(*c);
            EXPECT_EQ(error, cols.value(7).trimmed());
            // A refused contact is not stored, so it cannot make a later one a dupe, and its
            // points and flags columns are not compared.
            if (!error.isEmpty()) continue;
            // Logging: the rules' points, then the row, which judges dupe and multipliers.
            c->SetPoints(contest->ComputePoints(*c));
            // The log the contact goes into has its row, as every log the program opens has.
            db->Execute("insert into ContestInstance (ContestNR, ContestName) select ?, 'TEST' where not exists "
                        "(select 1 from ContestInstance where ContestNR = ?)", {c->ContestNR(), c->ContestNR()});
            auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ?"), {c->ContestNR()});
            rs.AddNew();
            // ToRow sets the contact type and the multiplier flags, which is why points and flags
            // are compared only after it.
            EXPECT_TRUE(c->ToRow(&rs, true, false, false));
            const bool dupe = c->ContactType() == QLatin1String("D");
            EXPECT_EQ(c->Points(), cols[5].trimmed().toInt());
            // Three digits, one for each multiplier: 011 is no first, but a second and a third. A
            // dupe shows D alone.
            const QString flags = dupe ? QStringLiteral("D")
                                       : QString::number(c->IsMultiplier1()) + QString::number(c->IsMultiplier2()) +
                                             QString::number(c->IsMultiplier3());
            EXPECT_EQ(flags, cols[6].trimmed());
            last = c;
        } else if (word == QLatin1String("cab")) {
            ASSERT_TRUE(last);
            EXPECT_EQ(contest->contestobj()->SentExch(*last) + QStringLiteral(" / ") + contest->contestobj()->RcvdExch(*last),
                      rest.trimmed());
        } else if (word == QLatin1String("cab99")) {
            ASSERT_TRUE(last);
            // The row itself is trimmed, so a line ending in blanks has to be written in quotes.
            EXPECT_EQ(contest->contestobj()->CabrilloString(*last), Unquote(rest));
        } else if (word == QLatin1String("total")) {
            const auto o = Options(rest.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            // An ordinary contact may have a NULL type, and NULL <> 'D' is not true in SQL;
            // without the inner coalesce those rows would drop out of the sum. The outer one turns
            // an empty log into 0.
            auto sum = [&](const char* column) {
                return db->Scalar(QStringLiteral("select coalesce(sum(%1), 0) from ZUZOR where ContestNR = ? and coalesce(ContactType, '') <> 'D'")
                                      .arg(QLatin1String(column)),
                                  {log->ContestNR()})
                    .toInt();
            };
            const int points = sum("Points"), m1 = sum("IsMultiplier1"), m2 = sum("IsMultiplier2"),
                      m3 = sum("IsMultiplier3");
            // A figure left out of the row is expected to be 0, so "total points=31 m1=9 m2=3"
            // also checks that there is no third multiplier. The score, by contrast, is checked
            // only when given.
            EXPECT_EQ(points, o.value("points").toInt());
            EXPECT_EQ(m1, o.value("m1").toInt());
            EXPECT_EQ(m2, o.value("m2").toInt());
            EXPECT_EQ(m3, o.value("m3").toInt());
            if (o.contains("score")) {
                EXPECT_EQ(contest->ComputeScore(points, m1, m2, m3), o.value("score").toDouble());
            }
        } else {
            ADD_FAILURE() << "unknown table line";
        }
    }
}

}  // namespace DxRulesTest
