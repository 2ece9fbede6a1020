// Cluster lines through the running program into the spot store and table PacketSpots, the
// store's order and ageing, the spot filter, and what the entry window makes of spots.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <random>

#include "core/date_utils.h"
#include "radio/cw/cw_timing.h"
#include "core/startup_settings.h"
#include "core/settings_store.h"
#include "logdb/lookup_table.h"
#include "network/packet.h"
#include "logdb/packet_spot.h"
#include "logdb/spot_rows.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using SpotPtr = std::shared_ptr<PacketSpot>;

struct FixtureLine {
    int lineClass;
    QString text;
};

std::vector<FixtureLine> FixtureLines() {
    std::vector<FixtureLine> lines;
    QFile file(QString(qgetenv("TOVO_SOURCE_DIR")) + "/tests/network/fixtures/cluster_lines.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        line.chop(line.endsWith('\n') ? 1 : 0);
        if (line.startsWith('#') || line.isEmpty()) continue;
        lines.push_back({line.section('\t', 0, 0).toInt(), line.section('\t', 1)});
    }
    return lines;
}

class SpotsTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        gIsRandomizeSpots = false;
        gStation->SetMyCall("DL0TV");
        OpenLog("CQWPXCW");
        store = PacketSpotManager::Current();
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        gIsRandomizeSpots = true;
        RoadTest::TearDown();
    }

    // "call freq qsx spotter mode" of each stored spot, in store order.
    QStringList Stored() const {
        QStringList rows;
        for (const SpotPtr& s : store->Spots())
            rows << QString("%1 %2 %3 %4 %5").arg(s->CallSign()).arg(s->Freq(), 0, 'f', 1).arg(s->QSXFreq(), 0, 'f', 1)
                        .arg(s->spotter(), s->Mode());
        return rows;
    }
    // The table read back by the sqlite3 program: "call|freq|qsx|comment|spotter" by frequency.
    QStringList TableRows() const {
        QProcess p;
        p.start("sqlite3", {DBInterface::gDatabaseName,
                            "select Call, printf('%.1f', Freq), printf('%.1f', QSXFreq), Comment, Spotter "
                            "from PacketSpots order by Freq"});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    int TableCount() const { return db->Scalar("select count(*) from PacketSpots").toInt(); }

    // Ascending by frequency, and every spot reachable under its own key, one per key.
    void ExpectInvariants() const {
        const auto& spots = store->Spots();
        QSet<QString> keys;
        for (size_t i = 0; i < spots.size(); ++i) {
            if (i > 0) {
                ASSERT_LE(spots[i - 1]->Freq(), spots[i]->Freq()) << i;
            }
            const QString key = PacketSpotManager::KeyFor(spots[i]->CallSign(), spots[i]->Freq());
            ASSERT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
            ASSERT_EQ(store->item(key), spots[i]) << key.toStdString();
        }
    }

    // A spot added straight into the store.
    SpotPtr Spot(const QString& call, double kHz, const QString& spotter = "N0XYZ", int minutesAgo = 0,
                 const QString& comment = {}) {
        auto s = std::make_shared<PacketSpot>();
        s->SetCallSign(call);
        s->SetFreq(kHz);
        s->Setspotter(spotter);
        s->SetComment(comment);
        s->SetTimestamp(now.addSecs(-60 * minutesAgo));
        return s;
    }

    PacketSpotManager* store = nullptr;
};

TEST_F(SpotsTest, FixtureLinesGiveTheirClassesSpotsRowsAndEventsInOrder) {
    QSignalSpy spotted(gStation, &Station::StationSpotted);
    QSignalSpy messages(gStation, &Station::MessageArrived);
    QSignalSpy wwv(gStation, &Station::WWVArrived);
    for (const FixtureLine& line : FixtureLines()) {
        EXPECT_EQ(Packet::ProcessClusterLine(line.text), line.lineClass) << line.text.toStdString();
        // A quote makes no call of a cluster line; another computer's spot is taken as sent.
        if (line.text.contains("O'BRIEN")) {
            QString time = TovoLoggerCommon::FormatDateTime(CW::UtcNow());
            Packet::AddRow("O'BRIEN", time, 21025, "quote in call ", 0, "N0XYZ", false, false, nullptr);
        }
    }

    EXPECT_EQ(Stored(), QStringList({"VK2XYZ 7012.5 7015.0 G4ABC CW", "OH2BH 14012.0 0.0 XX9XX-# CW",
                                     "JA1ABC 14026.0 0.0 N0XYZ CW", "K1ABC 14030.0 14032.0 DL1XX CW",
                                     "O'BRIEN 21025.0 0.0 N0XYZ CW", "PY2AA 21030.0 0.0 N0XYZ CW"}));
    ExpectInvariants();
    // The skimmer's spot stays out of the table; the call with a quote is stored as sent;
    // the second JA1ABC spot took the first one's row.
    EXPECT_EQ(TableRows(), QStringList({"VK2XYZ|7012.5|7015.0|QSX 7.015 strong |G4ABC",
                                        "JA1ABC|14026.0|0.0|CQ TEST again |N0XYZ", "K1ABC|14030.0|14032.0|UP 2 |DL1XX",
                                        "O'BRIEN|21025.0|0.0|quote in call |N0XYZ",
                                        "PY2AA|21030.0|0.0|CQ CONTEST |N0XYZ"}));

    // The spot rows are written without a sync of their own; contacts keep theirs.
    EXPECT_EQ(db->Scalar("PRAGMA synchronous").toInt(), 2);

    QStringList events;
    for (const QList<QVariant>& e : spotted) events << e[0].value<SpotPtr>()->CallSign();
    EXPECT_EQ(events, QStringList({"JA1ABC", "K1ABC", "VK2XYZ", "OH2BH", "JA1ABC", "O'BRIEN", "PY2AA"}));

    // The own call heard at radio 1's transmit frequency: a red note, no spot.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0][0].toString(), "DL0TV spotted on 14025.1 by N0XYZ - loud here");
    EXPECT_EQ(messages[0][1].toUInt(), 255u);
    EXPECT_EQ(messages[1][1].toUInt(), 16711680u);  // addressed to this station
    EXPECT_EQ(messages[2][1].toUInt(), 0u);         // talk between others
    ASSERT_EQ(wwv.size(), 3);
    EXPECT_EQ(wwv[2][0].toString(), "SFI/A/K: 30-May-2026   12   150   8   2     2  92 qui   qui   no");
}

TEST_F(SpotsTest, QsxIsReadFromTheComment) {
    struct Case {
        const char* comment;
        double qsx;
    } cases[] = {{"UP 2", 14027}, {"DN 1.5", 14023.5}, {"QSX 14.030", 14030}, {"QSX 030", 14030},
                 {"UP 2000", 0},  {"tnx qso", 0},      {"DOWN 3", 14022}};
    for (const Case& c : cases) {
        const QString line = QString("DX de N0XYZ:     14025.0  JA1ABC       %1 1130Z").arg(QString(c.comment).leftJustified(31));
        Packet::ProcessClusterLine(line);
        const SpotPtr s = store->item(PacketSpotManager::KeyFor("JA1ABC", 14025));
        ASSERT_NE(s, nullptr) << c.comment;
        EXPECT_DOUBLE_EQ(s->QSXFreq(), c.qsx) << c.comment;
    }
    // A skimmer's comment is never read for a split.
    Packet::ProcessClusterLine("DX de XX9XX-#:   14025.0  JA1ABC       UP 2                           1131Z");
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("JA1ABC", 14025))->QSXFreq(), 0);
}

TEST_F(SpotsTest, LineLengthAndDamagedFieldsStoreNothing) {
    const QString full = "DX de N0XYZ:     14025.0  JA1ABC       CQ TEST                        1130Z";
    Packet::ProcessClusterLine(full.left(71));
    EXPECT_EQ(store->count(), 0);
    Packet::ProcessClusterLine(full.left(72));
    EXPECT_EQ(store->count(), 1);

    QString comment, spotter, freq, call;
    TovoLoggerCommon::ParseDxDeLine("DX de N0XYZ no colon here", comment, spotter, freq, call);
    EXPECT_TRUE(comment.isEmpty() && spotter.isEmpty() && freq.isEmpty() && call.isEmpty());
    TovoLoggerCommon::ParseDxDeLine(full, comment, spotter, freq, call);
    EXPECT_EQ(QStringList({comment, spotter, freq, call}), QStringList({"CQ TEST", "N0XYZ", "14025.0", "JA1ABC"}));
}

TEST_F(SpotsTest, FuzzedLinesNeverBreakTheStore) {
    std::mt19937 random(20261214);
    const std::vector<FixtureLine> lines = FixtureLines();
    auto refusedLeavesNothing = [&](const QString& line) {
        const int before = store->count(), rows = TableCount();
        Packet::ProcessClusterLine(line);
        EXPECT_EQ(store->count(), before) << line.toStdString();
        EXPECT_EQ(TableCount(), rows) << line.toStdString();
    };
    for (const FixtureLine& l : lines) {
        if (!l.text.startsWith("DX de")) continue;
        for (int n = 0; n < 72 && n < l.text.size(); ++n) refusedLeavesNothing(l.text.left(n));
        QString noColon = l.text;
        noColon.replace(':', ' ');
        refusedLeavesNothing(noColon);
        QString badFreq = l.text;
        badFreq.replace(17, 7, "1x0z5.0");
        refusedLeavesNothing(badFreq);
    }
    // Every truncation, and random bytes, in and around the line formats.
    for (const FixtureLine& l : lines)
        for (int n = 0; n <= l.text.size(); ++n) {
            Packet::ProcessClusterLine(l.text.left(n));
            Packet::ProcessClusterLine(l.text.mid(n));
        }
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes(int(random() % 100), 0);
        for (char& b : bytes) b = char(random() % 256);
        if (i % 3 == 0) bytes.prepend("DX de ");
        if (i % 5 == 0 && bytes.size() > 30) bytes[int(random() % bytes.size())] = ':';
        Packet::ProcessClusterLine(QString::fromLatin1(bytes));
        Packet::ProcessClusterLine(QString::fromUtf8(bytes));
    }
    ExpectInvariants();
}

TEST_F(SpotsTest, StoreKeepsOneSpotPerCallAndBandInFrequencyOrder) {
    EXPECT_EQ(store->FindSpotBelow(14000), 1);
    ASSERT_TRUE(store->Add(Spot("K1AA", 14020), true));
    ASSERT_TRUE(store->Add(Spot("K2BB", 14020), true));
    ASSERT_TRUE(store->Add(Spot("K3CC", 14010), true));
    ASSERT_TRUE(store->Add(Spot("K1AA", 7020), true));
    EXPECT_EQ(store->FindSpotBelow(30000), store->count());
    // A spot on the last spot's frequency goes just before it; elsewhere equal frequencies
    // keep their arrival order.
    EXPECT_EQ(Stored(), QStringList({"K1AA 7020.0 0.0 N0XYZ CW", "K3CC 14010.0 0.0 N0XYZ CW",
                                     "K2BB 14020.0 0.0 N0XYZ CW", "K1AA 14020.0 0.0 N0XYZ CW"}));
    ASSERT_TRUE(store->Add(Spot("K9ZZ", 14020), true));
    EXPECT_EQ(store->item(4)->CallSign(), "K9ZZ");  // after the two, the last spot of the band moved up
    store->Remove(PacketSpotManager::KeyFor("K9ZZ", 14020));
    ASSERT_TRUE(store->Add(Spot("K1AA", 14040), true));
    EXPECT_EQ(store->count(), 4);
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("K1AA", 14040))->Freq(), 14040);
    ExpectInvariants();
    // An identical spot only counts up; a bust spot takes the good one out.
    const SpotPtr k2 = store->item(PacketSpotManager::KeyFor("K2BB", 14020));
    EXPECT_FALSE(store->Add(k2->copy(), true));
    EXPECT_EQ(k2->count(), 2);
    EXPECT_FALSE(store->Add(Spot("K2BB/BUST", 14020.5), true));
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("K2BB", 14020)), nullptr);
    // A spot of a call within the tolerance wins over a closer one.
    ASSERT_TRUE(store->Add(Spot("K4DD", 14010.1), true));
    EXPECT_EQ(store->CheckForSpotAtFrequency(14010.1, "", false, "")->CallSign(), "K4DD");
    EXPECT_EQ(store->CheckForSpotAtFrequency(14010.1, "K3CC", false, "")->CallSign(), "K3CC");
    EXPECT_EQ(store->CheckForSpotAtFrequency(14015, "", false, ""), nullptr);
}

// The steps of the spot keys: the next spot (or CQ frequency) above or below a frequency on its
// band, past the call given. The band's only spot is found also when it is the first or the last
// of the whole store.
TEST_F(SpotsTest, StepsFindTheBandsOnlySpotAtEitherEndOfTheStore) {
    const auto call = [](const SpotPtr& s) { return s ? s->CallSign() : QString("none"); };
    const auto remove = [&](const char* c, double kHz) { store->Remove(PacketSpotManager::KeyFor(c, kHz)); };
    ASSERT_TRUE(store->Add(Spot("K2BB", 7020), true));
    ASSERT_TRUE(store->Add(Spot("K1AA", 14025), true));
    EXPECT_EQ(call(store->SpotAbove(14020, "", false)), "K1AA");
    EXPECT_EQ(call(store->SpotAbove(14025, "K1AA", false)), "none") << "stepped past, nothing follows";
    EXPECT_EQ(call(store->SpotAbove(14026, "", false)), "none");

    remove("K1AA", 14025);
    ASSERT_TRUE(store->Add(Spot("CQ-Frequency", 14030, "DL0TV"), true));
    EXPECT_EQ(call(store->MultAbove(14026, "")), "CQ-Frequency");
    EXPECT_EQ(call(store->MultAbove(14030, "CQ-Frequency")), "none");

    remove("K2BB", 7020);
    ASSERT_TRUE(store->Add(Spot("K3CC", 21020), true));
    EXPECT_EQ(call(store->MultBelow(14035, "")), "CQ-Frequency");
    remove("CQ-Frequency", 14030);
    ASSERT_TRUE(store->Add(Spot("K1AA", 14025), true));
    EXPECT_EQ(call(store->SpotBelow(14028, "", false)), "K1AA");
    EXPECT_EQ(call(store->SpotBelow(14025, "K1AA", false)), "none");
    EXPECT_EQ(call(store->SpotBelow(14020, "", false)), "none");
}

TEST_F(SpotsTest, OwnSpotsOnOneFrequencyAreLimitedToThree) {
    for (const char* call : {"K1AA", "K2BB", "K3CC"}) ASSERT_TRUE(store->Add(Spot(call, 14020, "DL0TV"), true));
    ASSERT_TRUE(store->Add(Spot("K4DD", 14020, "DL0TV"), true));
    EXPECT_EQ(store->count(), 3);
    // Other spotters are never limited.
    ASSERT_TRUE(store->Add(Spot("K5EE", 14030), true));
    ASSERT_TRUE(store->Add(Spot("K6FF", 14030), true));
    ASSERT_TRUE(store->Add(Spot("K7GG", 14030), true));
    ASSERT_TRUE(store->Add(Spot("K8HH", 14030), true));
    EXPECT_EQ(store->count(), 7);
}

TEST_F(SpotsTest, AgeingDropsOldAndSkimmerSpotsWithoutAnEventLoop) {
    QString t = TovoLoggerCommon::FormatDateTime(now.addSecs(-30 * 60));
    Packet::AddRow("K1AA", t, 14020, "old ", 0, "N0XYZ", false, false, nullptr);
    t = TovoLoggerCommon::FormatDateTime(now.addSecs(-90 * 60));
    Packet::AddRow("K2BB", t, 14021, "too old ", 0, "N0XYZ", false, false, nullptr);
    EXPECT_EQ(store->count(), 1);  // older than the time-out: dropped before any filter
    t = TovoLoggerCommon::FormatDateTime(now.addSecs(30 * 60));
    Packet::AddRow("K3CC", t, 14022, "future ", 0, "N0XYZ", false, false, nullptr);
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("K3CC", 14022))->Timestamp(), now);
    ASSERT_TRUE(store->Add(Spot("K4DD", 14023, "XX9XX-#", 25), true));
    ASSERT_TRUE(store->Add(Spot("CQ-Frequency", 14024, "DL0TV", 200), true));
    ASSERT_TRUE(store->Add(Spot("K5EE", 14025, "DL0TV", 200, "Self Spotted"), true));

    store->DeleteOldSpots(-1, false);  // the 60-minute time-out
    EXPECT_EQ(Stored(), QStringList({"K1AA 14020.0 0.0 N0XYZ CW", "K3CC 14022.0 0.0 N0XYZ CW",
                                     "CQ-Frequency 14024.0 0.0 DL0TV CW"}));
    EXPECT_TRUE(store->IsAllowingSpots());
    // Age 0 keeps only what is not older than now: the spot stamped now.
    store->DeleteOldSpots(0, true);
    EXPECT_EQ(Stored(), QStringList({"K3CC 14022.0 0.0 N0XYZ CW"}));
    EXPECT_EQ(TableCount(), 1);
}

// The cluster window's batch holds its spots' rows back until the turn ends; a delete or a
// reload of the spots in that turn (the CW Escape check lets a key or a peer's message run one)
// still finds the rows: a deleted spot does not come back when the batch ends.
TEST_F(SpotsTest, ADeleteOrAReloadDuringABatchTakesTheRowsTheBatchHolds) {
    const auto line = [](const char* kHz, const char* call) {
        return QString("DX de N0XYZ:     %1  %2CQ TEST                        1130Z")
            .arg(QString(kHz).rightJustified(7), QString(call).leftJustified(13));
    };
    {
        SpotRows::Batch batch;
        for (const char* call : {"JA1AAA", "JA2BBB", "JA3CCC"}) Packet::ProcessClusterLine(line("14025.0", call));
        Packet::ProcessClusterLine(line("7025.0", "JA4DDD"));
        ASSERT_EQ(SpotRows::PendingCount(), 4);
        ASSERT_EQ(TableCount(), 0);
        store->DeleteSpot("JA1AAA", 14025);
        EXPECT_EQ(TableCount(), 3);
        Packet::ProcessClusterLine(line("14025.0", "JA5EEE"));
        store->DeleteBandSpots(7025, false);
        Packet::ProcessClusterLine(line("21025.0", "JA6FFF"));
        store->Refresh(true);
        QStringList reloaded = Stored();
        reloaded.sort();
        EXPECT_EQ(reloaded, QStringList({"JA2BBB 14025.0 0.0 N0XYZ CW", "JA3CCC 14025.0 0.0 N0XYZ CW",
                                         "JA5EEE 14025.0 0.0 N0XYZ CW", "JA6FFF 21025.0 0.0 N0XYZ CW"}));
    }
    EXPECT_EQ(SpotRows::PendingCount(), 0);
    QStringList calls;
    for (const QString& row : TableRows()) calls << row.section('|', 0, 0);
    calls.sort();
    EXPECT_EQ(calls, QStringList({"JA2BBB", "JA3CCC", "JA5EEE", "JA6FFF"}));
}

TEST_F(SpotsTest, FilterStepsDecideInOrder) {
    SpotFilter f;
    f.SetIsAllowHF(false);
    f.SetIsAllowVHF(false);
    f.SetIsAllowWARC(false);
    EXPECT_TRUE(f.IsUseableSpot("JA1ABC", 14025, 0, "DL0TV", ""));  // own spots pass band filters
    EXPECT_FALSE(f.IsUseableSpot("JA1ABC", 14025, 0, "N0XYZ", ""));
    EXPECT_FALSE(f.IsUseableSpot("JA1ABC", 10110, 0, "N0XYZ", ""));
    EXPECT_FALSE(f.IsUseableSpot("JA1ABC", 50100, 0, "N0XYZ", ""));
    EXPECT_TRUE(f.IsUseableSpot("cq-frequency", 14025, 0, "N0XYZ", ""));

    db->Execute("insert into Lookup (Type, Abbreviation, Key) values ('BADSPOTS', 'JA1ABC', 'DL0TV x')");
    db->Execute("insert into Lookup (Type, Abbreviation, Key) values ('BADSPOTTR', 'N0XYZ', 'DL0TV x')");
    f.SetIsBlacklistSpots(true);
    f.SetIsBlacklistSpotters(true);
    EXPECT_FALSE(f.IsUseableSpot("JA1ABC", 14025, 0, "DL0TV", ""));        // blacklisted even when own
    EXPECT_FALSE(f.IsUseableSpot("K1AA", 14025, 0, "N0XYZ-2", ""));       // SSID of a blacklisted spotter
    EXPECT_FALSE(f.IsUseableSpot("K1AA", 14025, 0, "[N0XYZ-#] x", ""));
    EXPECT_TRUE(f.IsUseableSpot("CQ-Frequency", 14025, 0, "N0XYZ", ""));

    SpotFilter modes;
    modes.SetIsContestModesOnly(true);
    gStation->CurrentContestInstance()->SetModeCategory("CW");
    EXPECT_TRUE(modes.IsUseableSpot("K1AA", 14025, 0, "N0XYZ", ""));
    EXPECT_FALSE(modes.IsUseableSpot("K1AA", 14250, 0, "N0XYZ", ""));
    EXPECT_FALSE(modes.IsUseableSpot("K1AA", 14025, 14250, "N0XYZ", ""));  // judged on the split
    gStation->CurrentContestInstance()->SetModeCategory("MIXED");
    EXPECT_TRUE(modes.IsUseableSpot("K1AA", 14025, 0, "N0XYZ", ""));
    EXPECT_TRUE(modes.IsUseableSpot("K1AA", 14250, 0, "N0XYZ", ""));

    SpotFilter areas;
    areas.SetIsCallAreaListOnly(true);
    EXPECT_FALSE(areas.IsUseableSpot("K1AA", 14025, 0, "N0XYZ", ""));  // an empty list refuses all
}

TEST_F(SpotsTest, BlacklistingTakesTheSpotOutAndListsTheCall) {
    // A call with a quote comes only from another computer of the network, as sent.
    QString time = TovoLoggerCommon::FormatDateTime(CW::UtcNow());
    Packet::AddRow("O'HARA", time, 14025, "CQ TEST ", 0, "N0XYZ", false, false, nullptr);
    const SpotPtr s = store->item(PacketSpotManager::KeyFor("O'HARA", 14025));
    ASSERT_NE(s, nullptr);
    TovoLoggerCommon::BlacklistSpot(*s);
    EXPECT_EQ(store->count(), 0);
    EXPECT_EQ(TableCount(), 0);
    EXPECT_TRUE(DBInterface::ValidateInLookup("BADSPOTS", "O'HARA").endsWith(" 2026-05-30"));
    gSpotFilter->SetIsBlacklistSpots(true);
    Packet::ProcessClusterLine("DX de N0XYZ:     14025.0  O'HARA       CQ TEST                        1131Z");
    EXPECT_EQ(store->count(), 0);
    EXPECT_TRUE(gSpotFilter->Description().contains("Filtering (removing) blacklisted spots is enabled for: \r\nO'HARA\r\n"));
    gSpotFilter->SetIsBlacklistSpots(false);
}

TEST_F(SpotsTest, SpotRecordDerivesModeAndBusts) {
    struct Case {
        const char* comment;
        const char* spotter;
        double kHz;
        const char* mode;
    } cases[] = {{"", "XX9XX-#", 14250, "CW"},     {"RTTY contest", "XX9XX-#", 14080, "RTTY"},
                 {"PSK 63", "N0XYZ", 14070, "PSK63"}, {"psk125", "N0XYZ", 14070, "PSK125"},
                 {"PSK", "N0XYZ", 14070, "PSK31"},    {"", "N0XYZ", 14250, "USB"}};
    for (const Case& c : cases) {
        const SpotPtr s = Spot("K1AA", c.kHz, c.spotter, 0, c.comment);
        EXPECT_EQ(s->Mode(), c.mode) << c.comment;
    }
    const SpotPtr bust = Spot("K1AA/BUST", 14025);
    EXPECT_TRUE(bust->IsBustFor(*Spot("K1AA", 14030)));
    EXPECT_FALSE(bust->IsBustFor(*Spot("K1AA", 7030)));
    EXPECT_FALSE(Spot("K1AA", 14025)->MultCount().has_value());
    // Sorting puts the later of two spots on one frequency first.
    EXPECT_TRUE(Spot("K1AA", 14025, "N0XYZ", 0)->IsLessThan(*Spot("K2BB", 14025, "N0XYZ", 5)));
    const SpotPtr cw = Spot("K1AA", 14025);
    cw->Randomize();
    const double offset = std::round((cw->Freq() - 14025) * 1000);
    EXPECT_TRUE(offset == -60 || offset == -30 || offset == 30 || offset == 60) << offset;
}

TEST_F(SpotsTest, LoggingMarksTheSpotDupeAndTheRadioFrequencySpotReachesTheCallFrame) {
    Packet::ProcessClusterLine("DX de N0XYZ:     14025.0  JA1ABC       CQ TEST                        1130Z");
    Packet::ProcessClusterLine("DX de N0XYZ:     14030.0  K1ABC        CQ TEST                        1130Z");
    // Radio 1 sits on 14025: the spot there reaches the call frame.
    gStation->CheckForSpotAtFrequency(14025, 1);
    EXPECT_EQ(w->CallFrameCall(), "JA1ABC");
    EXPECT_EQ(w->CallFrame->title(), "JA1ABC");

    const SpotPtr k1 = store->item(PacketSpotManager::KeyFor("K1ABC", 14030));
    ASSERT_NE(k1, nullptr);
    EXPECT_FALSE(k1->IsDupe());
    // Without the self spot of the logged station, only the cluster's spot is left to mark.
    CommonWithVemb::SaveSetting("Show NonWorkable Spots", false);
    QSignalSpy spotted(gStation, &Station::StationSpotted);
    ASSERT_TRUE(Log("K1ABC", {{w->RcvNrText, "5"}}));
    EXPECT_TRUE(k1->IsDupe());
    EXPECT_FALSE(store->item(PacketSpotManager::KeyFor("JA1ABC", 14025))->IsDupe());
    ASSERT_GE(spotted.size(), 1);
    EXPECT_EQ(spotted[0][0].value<SpotPtr>()->CallSign(), "K1ABC");

    // No spot at the frequency empties the frame.
    gStation->CheckForSpotAtFrequency(18100, 1);
    EXPECT_EQ(w->CallFrame->title(), "");
}

}  // namespace
