// The available window: the counters, red marks and caption that one band row per tick
// gives over a store of spots, the grid's shapes and band rows, the marking of the focus
// radio's band, the need colours of the buttons, and the multiplier condition without its
// mode clause.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "core/errors.h"
#include "core/globals.h"
#include "core/digital_window_active.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "core/sort_strings.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/loaded_digital_window.h"
#include "windows/available_counts.h"
#include "windows/available_window.h"

namespace {

using namespace AvailableWindow;

// Rules that a test can steer: it changes warc here, or per, mult1, mult2 and digital from the
// base class, and then builds or refreshes the window to have them take effect.
class WarcRules : public ContactTest::TestRules {
public:
    bool warc = true;
    bool IsShowWARCBands() override { return warc; }
};

class AvailableWindowTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        warcRules = std::make_shared<WarcRules>();
        contest->Setcontestobj(warcRules);
        contest->SetMode(QStringLiteral("CW"));
        contest->SetMultiplier1Name(QStringLiteral("CountryPrefix"));
        contest->SetMultiplier2Name(QStringLiteral("N/A"));
        contest->SetMultiplier3Name(QStringLiteral("N/A"));
        radio1 = std::make_shared<RadioInterface>(1);
        radio2 = std::make_shared<RadioInterface>(2);
        station->Setleftradio(radio1);
        station->Setrightradio(radio2);
        radio1->SetVFOAFrequency(14025);
        radio1->SetMode(QStringLiteral("CW"));
        station->SetLeftContact(std::make_shared<Contact>());
        station->SetRightContact(std::make_shared<Contact>());
        store = std::make_unique<PacketSpotManager>();
        gSpotManager = store.get();
    }
    // The window is deleted while the store and the station still exist. gMode is cleared because
    // a test points it at a Mode on its own stack, and the mode flags are reset because they
    // outlive the test.
    void TearDown() override {
        delete window;
        gSpotManager = nullptr;
        store.reset();
        gShowModeOption = 0;
        gSO1V = true;
        gSO2R = gSO2V = false;
        gMode = nullptr;
        gDigitalMode1 = 0;
        ContactLogTest::TearDown();
    }

    // A test that changes the rules deletes the window and sets the pointer to null, so that the
    // next call builds a new one under the changed rules.
    AvailableMultsAndQs& Window() {
        if (!window) window = new AvailableMultsAndQs();
        return *window;
    }

    enum Flag { kMult = 1, kDupe = 2, kUnworkable = 4 };
    void Spot(const QString& call, double kHz, int flags = 0, const QString& prefix = QStringLiteral("DL")) {
        auto s = std::make_shared<PacketSpot>();
        s->SetCallSign(call);
        s->SetFreq(kHz);
        s->SetCountryPrefix(prefix);
        s->SetIsMult(flags & kMult);
        s->SetIsMult1(flags & kMult);
        s->SetIsDupe(flags & kDupe);
        if (flags & kUnworkable) s->SetIsWorkable(-1);
        store->Add(s, false);
    }
    // The spots of the counting cases: 20 m holds two CW spots and one SSB spot of one country,
    // a dupe, the CQ frequency, a bust report and the own call; 40 m a multiplier nobody can
    // work; 30 m (no multiplier band) two spots; 15 m three needed contacts.
    void FillStore() {
        Spot("DL1AA", 14010, kMult);
        Spot("DL2BB", 14020, kMult);
        Spot("G3XX", 14030, kDupe);
        Spot("CQ-Frequency", 14040);
        Spot("K1BUST", 14045);
        Spot("DL1OWN", 14050);
        Spot("DL3CC", 14250, kMult);
        Spot("F5XX", 7010, kMult | kUnworkable, "F");
        Spot("9A1A", 10110, kMult, "9A");
        Spot("9A2B", 10115);
        Spot("OH1A", 21010);
        Spot("OH2B", 21020);
        Spot("OH3C", 21030);
    }
    // With spots in the store, each call counts one visible band row. Calling the timer's handler
    // directly makes the number of counted rows exact, with no waiting for real time.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Window().UpdateTimer_Timer();
    }
    QStringList Labels() {
        QStringList texts;
        for (int r = 0; r < kRows; ++r) texts << Window().Multlbl[size_t(r)]->text() + " " + Window().Qlbl[size_t(r)]->text();
        return texts;
    }
    static bool IsRed(const QLabel* l) {
        return l->font().bold() && l->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }
    QList<int> RedRows(bool mults) {
        QList<int> rows;
        for (int r = 0; r < kRows; ++r)
            if (IsRed(mults ? Window().Multlbl[size_t(r)] : Window().Qlbl[size_t(r)])) rows << r;
        return rows;
    }
    // Button numbers run down each column in turn: the index is column * 9 + row, so 13 is 20 m in
    // the second column.
    QList<int> BoldButtons() {
        QList<int> bold;
        for (int i = 0; i < kButtons; ++i)
            if (Window().BandBtn[size_t(i)]->font().bold()) bold << i;
        return bold;
    }

    std::shared_ptr<WarcRules> warcRules;
    std::shared_ptr<RadioInterface> radio1, radio2;
    std::unique_ptr<PacketSpotManager> store;
    AvailableMultsAndQs* window = nullptr;
};

// On its first opening every column of the list is as wide as its heading, and the first five
// (call, frequency, bearing, mode, time) stand whole in its view; the list scrolls to the rest.
TEST_F(AvailableWindowTest, ListHeadingsShowWholeOnTheFirstOpening) {
    // The header has its final widths and positions only after the window has been laid out, so it
    // is shown and waited for before anything is measured.
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QTreeWidget* list = Window().MultList;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->header()->isSectionHidden(c)) continue;
        SCOPED_TRACE(list->headerItem()->text(c).toStdString());
        EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c));
        if (c <= AvailableWindow::kColTS)
            EXPECT_LE(list->header()->sectionViewportPosition(c) + list->columnWidth(c), list->viewport()->width());
    }
}

TEST_F(AvailableWindowTest, NineTicksCountEveryBandRow) {
    FillStore();
    struct Case {
        int perMode;
        QStringList labels;
        QList<int> redMults;
        QList<int> redQs;
        QString caption;
    };
    // On 20 m the three DL spots and the dupe make up the 4 of "3/4"; the CQ frequency, the bust
    // report and the own call are in neither number. The unworkable spot on 40 m still counts as a
    // multiplier. 30 m shows "2/2" but stays out of the caption, where 3 from 20 m and 3 from 15 m
    // make 6 Qs. The 13 is the whole store.
    const Case cases[] = {
        // Per band: the three DL spots are one multiplier.
        {1,
         {"0 0/0", "0 0/0", "1 0/1", "0 2/2", "1 3/4", "0 0/0", "0 3/3", "0 0/0", "0 0/0"},
         {2},
         {4},
         "Available - 2 Mults 6 Qs of 13 total spots"},
        // Per mode: DL on CW and DL on SSB are two.
        {2,
         {"0 0/0", "0 0/0", "1 0/1", "0 2/2", "2 3/4", "0 0/0", "0 3/3", "0 0/0", "0 0/0"},
         {4},
         {4},
         "Available - 3 Mults 6 Qs of 13 total spots"},
    };
    for (const Case& c : cases) {
        warcRules->per[1] = c.perMode;
        delete window;
        window = nullptr;
        EXPECT_TRUE(Window().UpdateTimer->isActive());
        Ticks(9);
        EXPECT_EQ(Labels(), c.labels) << c.perMode;
        // Red goes to the highest count and, on a tie, to the upper row: counted per band, rows 2
        // and 4 both have one multiplier and row 2 is marked. Likewise rows 4 and 6 both have 3
        // Qs, and row 4 is marked.
        EXPECT_EQ(RedRows(true), c.redMults) << c.perMode;
        EXPECT_EQ(RedRows(false), c.redQs) << c.perMode;
        EXPECT_EQ(Window().windowTitle(), c.caption);
        EXPECT_TRUE(Window().UpdateTimer->isActive());
    }
}

TEST_F(AvailableWindowTest, HiddenWarcRowsAreSkippedAndAnEmptyStoreShowsNothingAvailable) {
    // An empty store: every row "0/0", the caption as it was.
    const QString caption = Window().windowTitle();
    Ticks(1);
    EXPECT_EQ(Labels(), QStringList(9, "0 0/0"));
    EXPECT_EQ(Window().windowTitle(), caption);
    EXPECT_EQ(RedRows(true), QList<int>());

    // The new window is built after this change and leaves out rows 3, 5 and 7, the WARC bands.
    // Row 3 therefore stays at "0 0/0" although two spots are stored there, while the caption's
    // total is still 13.
    warcRules->warc = false;
    delete window;
    window = nullptr;
    FillStore();
    EXPECT_TRUE(Window().BandBtn[3]->isHidden());
    EXPECT_TRUE(Window().Multlbl[3]->isHidden());
    // Six visible rows: six ticks count them all; 30 m keeps what it showed.
    Ticks(6);
    EXPECT_EQ(Labels(), QStringList({"0 0/0", "0 0/0", "1 0/1", "0 0/0", "1 3/4", "0 0/0", "0 3/3", "0 0/0", "0 0/0"}));
    EXPECT_EQ(Window().windowTitle(), "Available - 2 Mults 6 Qs of 13 total spots");
}

TEST_F(AvailableWindowTest, StationModeAndModeOptionReachTheCounts) {
    FillStore();
    gSO1V = false;
    gSO2R = true;
    Ticks(9);
    // Counting writes the station mode note between the counts and the total.
    // SetStationModeCaption, called on its own below, keeps the counts, exchanges the note and
    // drops the total.
    EXPECT_EQ(Window().windowTitle(), "Available - 2 Mults 6 Qs  (No Spot Focus Change) of 13 total spots");
    Window().SetIsSO2RFollowSpot(true);
    Window().SetStationModeCaption();
    EXPECT_EQ(Window().windowTitle(), "Available - 2 Mults 6 Qs   (Focus Follows Spot)");
    gSO2R = false;
    gSO2V = true;
    Window().SetStationModeCaption();
    EXPECT_EQ(Window().windowTitle(), "Available - 2 Mults 6 Qs   (Basic VFO Control)");

    // Only SSB spots: 20 m keeps DL3CC alone.
    gShowModeOption = 2;
    // The changed mode option reaches the labels as the rows are counted again, so nine more ticks
    // are needed. The three spots on 15 m are CW, and the row falls to "0/0".
    Ticks(9);
    EXPECT_EQ(Window().Multlbl[4]->text() + " " + Window().Qlbl[4]->text(), "1 1/1");
    EXPECT_EQ(Window().Qlbl[6]->text(), "0/0");
}

TEST(AvailableCounts, ModeColumnsByContestModeCategoryAndGrouping) {
    struct Case {
        const char* mode;
        const char* category;
        int grouping;
        bool perBandOnly;
        ColumnShape shape;
        int last;
    };
    // The last button is nine per column less one, so four columns end at 35. The contest mode is
    // compared without regard to case, as "Both" shows. For "MIXED+DIG", grouping 1 reduces four
    // columns to three and grouping 2 to two, while perBandOnly leaves one.
    const Case cases[] = {
        {"Both", "DIGITAL", 0, false, ColumnShape::DigitalPair, 17},
        {"BOTH", "Mixed", 0, false, ColumnShape::Two, 17},
        {"BOTH", "MIXED+DIG", 0, false, ColumnShape::Four, 35},
        {"BOTH", "MIXED+DIG", 1, false, ColumnShape::Three, 26},
        {"BOTH", "MIXED+DIG", 2, false, ColumnShape::Two, 17},
        {"BOTH", "CW", 0, false, ColumnShape::One, 8},
        {"CW", "MIXED", 0, false, ColumnShape::One, 8},
        {"BOTH", "MIXED+DIG", 0, true, ColumnShape::One, 8},
    };
    for (const Case& c : cases) {
        const ModeColumnsInfo info = ModeColumns(c.mode, c.category, c.grouping, c.perBandOnly);
        EXPECT_EQ(info.shape, c.shape) << c.mode << " " << c.category << " " << c.grouping;
        EXPECT_EQ(info.lastVisibleButton, c.last) << c.mode << " " << c.category << " " << c.grouping;
    }
    EXPECT_EQ(ModeColumnsInfo({ColumnShape::DigitalPair, 17}).Count(), 2);

    // The column a logged mode marks; FM goes with the sidebands, PSK63 with PSK31.
    EXPECT_EQ(ModeColumn("FM", ColumnShape::Four), 1);
    // PSK63 moves from column 3 to 2 to 1 as the shape gets fewer columns. A mode with no column
    // in the shape gives -1, as CW does in the digital pair, so the result needs a check before it
    // is used as an index.
    EXPECT_EQ(ModeColumn("PSK63", ColumnShape::Four), 3);
    EXPECT_EQ(ModeColumn("PSK63", ColumnShape::Three), 2);
    EXPECT_EQ(ModeColumn("PSK63", ColumnShape::DigitalPair), 1);
    EXPECT_EQ(ModeColumn("RTTY", ColumnShape::Two), 0);
    EXPECT_EQ(ModeColumn("CW", ColumnShape::DigitalPair), -1);
}

TEST(AvailableCounts, BandRowsAndCaptions) {
    EXPECT_EQ(BandRows(BandRowKind::VhfOutsideNA)[8].tagKHz, 24048100);
    EXPECT_EQ(ButtonCaption(24048100), "1.25 cm");
    EXPECT_EQ(BandRows(BandRowKind::VhfInsideNA)[2].tagKHz, 222000);
    EXPECT_EQ(ButtonCaption(222000), "1.25 m");
    EXPECT_EQ(ButtonCaption(50000), "6 m");
    EXPECT_EQ(ButtonCaption(432200), "70 cm");
    EXPECT_EQ(ButtonCaption(1800), "160");
    EXPECT_EQ(QString(BandRows(BandRowKind::HF)[5].menuCaption), "17M");
    // Positions count from 0. Band 50 is not among the HF rows and gives 9, one past the last row,
    // which is no valid index into them.
    EXPECT_EQ(BandPosition(14, BandRows(BandRowKind::HF)), 4);
    EXPECT_EQ(BandPosition(50, BandRows(BandRowKind::HF)), 9);
}

TEST(AvailableCounts, DistinctValuesAfterSorting) {
    QStringList values{"W", "DL", "", "DL", "F", "W"};
    TovoLoggerCommon::QuickSortStrings(values, 0, int(values.size()) - 1);
    EXPECT_EQ(values, QStringList({"", "DL", "DL", "F", "W", "W"}));
    // The first argument limits how many values are looked at: the first 3 of the sorted list are
    // "", "DL" and "DL", which makes 1 below.
    EXPECT_EQ(CountDistinct(6, values), 3);  // the empty value is not counted
    EXPECT_EQ(CountDistinct(3, values), 1);
    // A long sorted run sorts without trouble.
    QStringList run;
    // Every seventh number is replaced by 1, which puts more than 700 equal values into an
    // otherwise rising run. Padding to five digits makes text order agree with number order,
    // "00010" after "00009".
    for (int i = 0; i < 5000; ++i) run << QString("%1").arg(i % 7 == 0 ? 1 : i, 5, 10, QLatin1Char('0'));
    TovoLoggerCommon::QuickSortStrings(run, 0, int(run.size()) - 1);
    EXPECT_TRUE(std::is_sorted(run.begin(), run.end()));
}

TEST(AvailableCounts, ModeOptions) {
    struct Case {
        int option;
        const char* spot;
        const char* category;
        const char* radio;
        bool passes;
        bool passesForCount;
    };
    // Options 1 to 4 ask for CW, sideband, RTTY and PSK; 5 goes by the contest's mode category and
    // 6 by the radio's mode. The two results differ in one case: with option 6 and the radio on
    // USB, an LSB spot is not listed but is counted, since counting takes both sidebands as one.
    const Case cases[] = {
        {0, "RTTY", "", "", true, true},        {1, "CW", "", "", true, true},
        {1, "USB", "", "", false, false},       {2, "LSB", "", "", true, true},
        {3, "RTTY", "", "", true, true},        {4, "PSK63", "", "", true, true},
        {5, "USB", "MIXED", "", true, true},    {5, "RTTY", "MIXED", "", false, false},
        {5, "PSK31", "DIGITAL", "", true, true}, {5, "CW", "ssb", "", false, false},
        {5, "CW", "MIXED+DIG", "", true, true}, {6, "CW", "", "CW", true, true},
        {6, "LSB", "", "USB", false, true},     {6, "CW", "", "USB", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassesMode(c.option, c.spot, c.category, c.radio, false), c.passes) << c.option << " " << c.spot;
        EXPECT_EQ(PassesMode(c.option, c.spot, c.category, c.radio, true), c.passesForCount) << c.option << " " << c.spot;
    }
}

TEST(AvailableCounts, MultiplierConditionLosesOnlyItsModeClause) {
    // The clause goes together with the "and" that joined it, whether it stands first or last
    // within the brackets. Quoted text such as 'SAND AND MODE' must stay, and so must names that
    // merely contain "and", like Operand and Bandit. When nothing else is left, "1 = 1" keeps the
    // condition valid.
    const std::pair<const char*, const char*> cases[] = {
        {"CountryPrefix = 'DL' and Band = 14 and Mode = 'CW'", "CountryPrefix = 'DL' and Band = 14"},
        {"(CountryPrefix = 'DL' AND Mode = 'CW')", "(CountryPrefix = 'DL')"},
        {"(Mode = 'CW' and ZN = 5)", "(ZN = 5)"},
        {"Sect = 'SAND AND MODE' and mode='USB'", "Sect = 'SAND AND MODE'"},
        {"Operand = 1 and Bandit = 'x'", "Operand = 1 and Bandit = 'x'"},
        {"Mode = 'CW'", "1 = 1"},
    };
    for (const auto& [condition, expected] : cases) EXPECT_EQ(ConditionWithoutMode(condition), expected) << condition;
    // A condition that does not hold together never goes to the log.
    for (const char* broken : {"CountryPrefix = 'DL and Mode = 'CW'", "(ZN = 5 and Mode = 'CW'"})
        EXPECT_THROW(ConditionWithoutMode(broken), TovoError) << broken;
}

TEST_F(AvailableWindowTest, MarkCurrentBandBoldsTheFocusRadiosBandAndMode) {
    Mode mode;
    mode.SetLogModeRule(4);
    gMode = &mode;
    // Window 1 with a digital mode chosen in it, while a case has it loaded.
    std::optional<TestSupport::LoadedDigitalWindow> digital;
    gDigitalMode1 = 1;
    struct Case {
        const char* contestMode;
        const char* category;
        const char* digital;  // the rules' digital-mode fragment
        const char* radioMode;
        bool digitalWindow;
        const char* contactMode;
        QList<int> bold;
    };
    // Radio 1 on 14025 is in row 4, so 4, 13, 22 and 31 are that row in columns 0 to 3. A loaded
    // digital window with RTTY or PSK31 logged marks the digital column although the radio is on a
    // sideband. Two cases mark nothing: CW logged with the digital window loaded, and RTTY in a
    // digital contest without it.
    const Case cases[] = {
        {"CW", "CW", "", "CW", false, "CW", {4}},
        {"BOTH", "MIXED", "", "USB", false, "USB", {13}},
        {"BOTH", "MIXED", "", "CW", false, "CW", {4}},
        {"BOTH", "MIXED+DIG", " and Mode = 'RTTY'", "LSB", true, "RTTY", {22}},
        {"BOTH", "MIXED+DIG", "", "USB", true, "PSK31", {31}},
        {"BOTH", "MIXED+DIG", "", "USB", true, "CW", {}},
        {"BOTH", "DIGITAL", "", "USB", true, "PSK31", {13}},
        {"BOTH", "DIGITAL", "", "USB", false, "RTTY", {}},
    };
    for (const Case& c : cases) {
        contest->SetMode(c.contestMode);
        log->SetModeCategory(c.category);
        const QString fragment = c.digital;
        warcRules->digital = [fragment](ContactFields&) { return fragment; };
        radio1->SetMode(c.radioMode);
        // emplace first destroys a digital window left from the case before and then loads a new
        // one; reset unloads it, so no case inherits the state of the last.
        if (c.digitalWindow)
            digital.emplace(1);
        else
            digital.reset();
        mode.SetForcedLogMode(c.contactMode);
        // The columns follow contest mode and category, which were changed above, so each case
        // needs a newly built window.
        delete window;
        window = nullptr;
        Window().MarkCurrentBand();
        EXPECT_EQ(BoldButtons(), c.bold) << c.contestMode << " " << c.category << " " << c.contactMode;
    }
    EXPECT_EQ(Window().Columns().shape, ColumnShape::DigitalPair);
}

TEST_F(AvailableWindowTest, NeedColoursStepFromLightBlueToPinkToGreen) {
    const QColor face = AvailableMultsAndQs::ButtonFace();
    // A call of digits only leaves the face colour and raises no summary.
    int summaries = 0;
    // Counted on an object of this test's own, so the window's last summary at tear-down finds
    // no counter gone out of scope.
    QObject counter;
    // The connection ends when counter is destroyed. As counter is declared after summaries, it
    // goes first, so the lambda cannot write to an integer that no longer exists.
    QObject::connect(station.get(), &Station::NeededMults, &counter, [&](const QString&) { ++summaries; });
    station->LeftContact()->SetCallSign("1234");
    Window().ShowNeededMultsForContest();
    EXPECT_EQ(Window().ButtonColour(0), face);
    EXPECT_EQ(summaries, 0);
    Window().StepNeedColour(0);
    EXPECT_EQ(Window().ButtonColour(0), face);

    // A contest without multipliers ("EXIT") starts light blue; each step goes one further.
    warcRules->mult1 = nullptr;
    warcRules->mult2 = nullptr;
    station->LeftContact()->SetCallSign("K1ABC");
    Window().ShowNeededMultsForContest();
    EXPECT_EQ(summaries, 1);
    // Each colour is compared before the next step: one step leads from light blue to pink, a
    // second to green, and the repeated last entry checks that a third step leaves green as it is.
    const QColor expected[] = {AvailableMultsAndQs::kLightBlue, AvailableMultsAndQs::kPink, AvailableMultsAndQs::kGreen,
                               AvailableMultsAndQs::kGreen};
    for (const QColor& colour : expected) {
        EXPECT_EQ(Window().ButtonColour(0), colour);
        Window().StepNeedColour(0);
    }
}

TEST_F(AvailableWindowTest, RsgbBeruNeedsThreeStationsOfABandBeforeItIsWorked) {
    log->SetContestName(QStringLiteral("RSGBBERU"));
    // The rule returns a condition on the log table; the contacts inserted below have 'M1' in
    // Comment and so match it.
    warcRules->mult1 = [](ContactFields&) { return QStringLiteral("Comment = 'M1'"); };
    warcRules->mult2 = nullptr;
    station->LeftContact()->SetCallSign("VK2ABC");
    // Each pass logs one more contact on 20 m with a new call, so n is the number of stations
    // worked there. After one and two, button 4 is still pink; the third turns it light blue.
    // Button 2, 40 m, has no contact and stays pink throughout.
    for (int n = 1; n <= 3; ++n) {
        db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Comment) values (?, ?, 14025, 14, 'CW', 1, 'M1')",
                    {QStringLiteral("2026-03-07 10:0%1:00").arg(n), QStringLiteral("G%1AA").arg(n)});
        Window().ShowNeededMultsForContest();
        EXPECT_EQ(Window().ButtonColour(4), n < 3 ? AvailableMultsAndQs::kPink : AvailableMultsAndQs::kLightBlue) << n;
        EXPECT_EQ(Window().ButtonColour(2), AvailableMultsAndQs::kPink) << n;
    }
}

}  // namespace
