// The locator routines of the VHF and 6 m contests: fields of countries, the field letters put
// in front of a square typed alone, distance points and the VHF printed line. Distances are
// those proj's geod gives on the sphere of radius 20016/pi km between the squares' centres.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSet>
#include <QFileInfo>

#include "logdb/country.h"
#include "contest/rules_kit.h"
#include "contests/regional/vhf_locator.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"
#include "tests/support/peer_skip.h"

namespace {

class VhfLocatorTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"vhf_countries.dat"});
        Platform::MsgBoxRecorder::Clear();
    }
    std::shared_ptr<Contact> Worked(const QString& call, const QString& grid = {}) {
        auto c = Make(call, QStringLiteral("2026-06-20 14:05"), 144300, QStringLiteral("USB"));
        c->SetGridSquare(grid);
        return c;
    }
};

TEST_F(VhfLocatorTest, FieldsOfCountries) {
    const struct {
        const char* prefix;
        const char* ownGrid;
        const char* field;
    } cases[] = {{"DL", "JN58TD", "JN"}, {"DL", "JO40HC", "JO"}, {"OK", "JO40HC", "JN"}, {"K", "JO59AB", "JO"},
                 {"HA", "JO40HC", "KN"}, {"TF", "JN58TD", "HP"}, {"EA8", "JN58TD", "IL"}, {"LA", "JN58TD", "JP"},
                 // the own grid trimmed; no own grid leaves an unnamed country without a field
                 {"K", " IO91VL", "IO"}, {"K", "", ""}, {"HA", "", "KN"}};
    for (const auto& c : cases)
        EXPECT_EQ(VhfLocator::BigGrid(QLatin1String(c.prefix), QLatin1String(c.ownGrid)), QLatin1String(c.field))
            << c.prefix << " from " << c.ownGrid;

    const struct {
        const char* field;
        const char* prefix;
        bool may;
    } countries[] = {{"JO", "LA", true}, {"IO", "F", false}, {"KP", "F", true}, {"KP", "JA", true},
                     {"JN", "4U1I", true}, {"JN", "G", false}, {"KN", "SP", true}, {"HP", "TF", true}};
    for (const auto& c : countries)
        EXPECT_EQ(VhfLocator::CheckCountryBigGrid(QLatin1String(c.field), QLatin1String(c.prefix)), c.may) << c.field << " " << c.prefix;
}

// The prefixes the two tables name are master prefixes of the shipped country file, or old
// prefixes the kit names as deleted.
TEST(VhfLocatorPrefixesTest, EveryPrefixIsAMasterPrefixOfTheInstalledCountryFile) {
    const QString path = QStringLiteral("/usr/share/hamradio-files/cty.dat");
    if (!QFileInfo::exists(path)) TOVO_SKIP_WITHOUT_PEER() << "no " << path.toStdString() << " (package hamradio-files)";
    CtyRowList rows;
    CountryFile::LoadCountryLines(CountryFile::ReadLines(path), rows);
    QSet<QString> masters;
    for (const CountryRecord& c : rows.countries) masters.insert(c.masterPrefix);
    for (const QString& prefix : VhfLocator::BigGridPrefixes() + VhfLocator::CheckCountryBigGridPrefixes())
        EXPECT_TRUE(masters.contains(RulesKit::CountryFileSpelling(prefix)) || RulesKit::DeletedEntityPrefixes().contains(prefix))
            << prefix.toStdString();
}

TEST_F(VhfLocatorTest, DistancePointsAndBearings) {
    const struct {
        double km;
        int points;
    } rounding[] = {{123.2, 124}, {124.0, 124}, {125.0, 126}, {0.0, 0}, {0.4, 1}, {642.095, 643}};
    for (const auto& r : rounding) EXPECT_EQ(VhfLocator::KmPoints(r.km), r.points) << r.km;

    // geod: JN58TD-KN07AB 642.095 km at 97.68 degrees; JO40HC-JO31AA 209.003 km at 300.18;
    // JN58TD-JN58TE 4.633 km north
    const struct {
        const char* own;
        const char* grid;
        int points;
        const char* misc;
    } cases[] = {{"JN58TD", "KN07AB", 643, "098"}, {"JO40HC", "JO31AA", 210, "300"}, {"JN58TD", "JN58TE", 5, "360"},
                 // the own grid: 1 and "-"; a five-character grid 0, MiscText untouched
                 {"JN58TD", "JN58TD", 1, "-"}, {"JN58TD", "JN58T", 0, "old"}, {"JN58TD", "", 0, "old"}};
    for (const auto& c : cases) {
        auto contact = Worked(QStringLiteral("HA5AA"), QLatin1String(c.grid));
        contact->SetMiscText(QStringLiteral("old"));
        EXPECT_EQ(VhfLocator::CorePoints(*contact, QLatin1String(c.own)), c.points) << c.grid;
        EXPECT_EQ(contact->MiscText().toStdString(), c.misc) << c.grid;
    }
    // due north by a hair west: rounded up to 360, never written 0
    EXPECT_EQ(VhfLocator::BearingText(QStringLiteral("JN58TD"), QStringLiteral("JN58TE")).toStdString(), "360");
}

TEST_F(VhfLocatorTest, SpaceFillsTheFieldThenTheRememberedLocator) {
    const struct {
        const char* typed;
        const char* remembered;
        const char* box;
        int points;  // -1: left alone
    } cases[] = {
        {"", "", "KN", -1},
        {"", "KN07AB", "KN", -1},
        {"KN", "KN07AB", "KN07AB", -1},
        // another field in the box: the remembered locator is not taken
        {"JO", "KN07AB", "JO", -1},
        {"07AB", "", "KN07AB", 643},
        {"07AB", "KN06ZZ", "KN07AB", 643},
        // letters in front are no short locator
        {"KN07", "", "KN07", -1},
    };
    for (const auto& c : cases) {
        auto contact = Worked(QStringLiteral("HA5AA"), QLatin1String(c.typed));
        contact->CallHist()->SetLocator1(QLatin1String(c.remembered));
        contact->SetPoints(-1);
        QLineEdit box(QLatin1String(c.typed));
        VhfLocator::PrefillGrid(*contact, &box, QStringLiteral("JN58TD"));
        EXPECT_EQ(box.text(), QLatin1String(c.box)) << c.typed << "/" << c.remembered;
        EXPECT_EQ(contact->GridSquare(), QLatin1String(c.box)) << c.typed;
        EXPECT_EQ(contact->Points(), c.points) << c.typed;
    }
    // an unnamed country without an own grid: the box stays empty
    auto contact = Worked(QStringLiteral("JA1AA"));
    QLineEdit box;
    VhfLocator::PrefillGrid(*contact, &box, QString());
    EXPECT_EQ(box.text(), QString());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(VhfLocatorTest, ShortLocatorCompletedWithOneWarning) {
    auto contact = Worked(QStringLiteral("HA5AA"), QStringLiteral("07AB"));
    contact->SetMiscText(QStringLiteral("195"));
    ASSERT_TRUE(VhfLocator::CompleteShortGrid(*contact, QStringLiteral("JN58TD")));
    EXPECT_EQ(contact->GridSquare(), QStringLiteral("KN07AB"));
    EXPECT_EQ(contact->Points(), 643);
    // the bearing worked out on the digits alone is replaced
    EXPECT_EQ(contact->MiscText(), QStringLiteral("098"));
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const Platform::RecordedBox& box = Platform::MsgBoxRecorder::Boxes().front();
    EXPECT_EQ(box.text, QStringLiteral("KN added. Grid now: KN07AB"));
    EXPECT_EQ(box.title, QStringLiteral("Warning!"));
    EXPECT_EQ(box.style, vbOKOnly | vbCritical);
    // completed once: the grid is no short locator any more
    EXPECT_FALSE(VhfLocator::CompleteShortGrid(*contact, QStringLiteral("JN58TD")));
    // a lower-case subsquare stays as typed
    auto lower = Worked(QStringLiteral("HA5AA"), QStringLiteral("07ab"));
    EXPECT_TRUE(VhfLocator::CompleteShortGrid(*lower, QStringLiteral("JN58TD")));
    EXPECT_EQ(lower->GridSquare(), QStringLiteral("KN07ab"));
    // letters in front, and a country without a field when there is no own grid: left as typed
    for (const auto& [call, grid, own] : {std::tuple{"DL1AA", "JO22", "JN58TD"}, std::tuple{"JA1AA", "07AB", ""}}) {
        auto other = Worked(QLatin1String(call), QLatin1String(grid));
        EXPECT_FALSE(VhfLocator::CompleteShortGrid(*other, QLatin1String(own))) << call;
        EXPECT_EQ(other->GridSquare(), QLatin1String(grid));
    }
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 2u);
}

TEST_F(VhfLocatorTest, PrintedLine) {
    auto contact = Worked(QStringLiteral("HA5AA"), QStringLiteral("KN07AB"));
    contact->SetSNT(QStringLiteral("59"));
    contact->SetRCV(QStringLiteral("57"));
    contact->SetSentNR(12);
    contact->SetNR(345);
    contact->SetPoints(643);
    contact->SetSect(QStringLiteral("KN07"));
    contact->SetIsMultiplier1(1);
    contact->SetComment(QStringLiteral(" nice "));
    //                     date time   freq        mode own call   snt  nr  own grid  call            rcv  nr  grid
    const QString head = QStringLiteral("20260620 1405   144300.00  USB DL1ABC         59 012 JN58TD  HA5AA             57 345 KN07AB ");
    auto line = [&contact](VhfLocator::PrintLayout layout) { return VhfLocator::PrintLine(*contact, QStringLiteral("DL1ABC"), QStringLiteral("JN58TD"), layout).toStdString(); };
    EXPECT_EQ(line({true, false}), (head + QStringLiteral("  643      nice")).toStdString());
    EXPECT_EQ(line({true, true}), (head + QStringLiteral(" KN07  643      nice")).toStdString());
    // no numbers; a four-digit serial; a dupe with 0 points and no multiplier
    contact->SetSentNR(1234);
    contact->SetPoints(0);
    contact->SetIsMultiplier1(0);
    contact->SetComment(QString());
    EXPECT_EQ(line({false, true}), "20260620 1405   144300.00  USB DL1ABC         59 JN58TD  HA5AA             57 KN07AB          0 DUPE ");
    EXPECT_NE(line({true, false}).find(" 591234 JN58TD"), std::string::npos);
}

}  // namespace
