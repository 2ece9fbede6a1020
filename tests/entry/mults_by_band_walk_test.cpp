// The multipliers-by-band window in the running program: the operator opens it from the
// Window menu, works stations from the entry window and watches exactly one cell fill per
// new multiplier (no redraw of the whole window); Ctrl+J steps the view. In a grid contest
// the map centres on the own square, which turns green once worked.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "station/scheduler.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "windows/log_window.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "windows/mults_by_band_window.h"

namespace {

using MultsByBandModel::Picture;

class MultsWalkRules : public LoggingRoadTest::TestRules {
public:
    QString MultSqlString(ContactFields& c) override {
        return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(c.CountryPrefix());
    }
    int IsMultPer(int k) override { return k == 1 ? 1 : 0; }
};

class MultsByBandWalk : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        rules = std::make_shared<MultsWalkRules>();
        // Calls resolve to their countries through the small country file of the tests.
        CtyRowList rows;
        CountryFile::LoadCountryLines(
            CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                   QStringLiteral("/tests/logdb/fixtures/country_small.dat")),
            rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
    }
    void TearDown() override {
        delete MultsByBandWindow::LoadedInstance();
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
        CountryTables::Invalidate();
    }
    MultsByBand* OpenFromMenu() {
        w->MenuItem("mnu_ViewMultsByBand")->trigger();
        // The window manager hands the keyboard back to the entry window.
        QApplication::setActiveWindow(w);
        w->CallSign->setFocus();
        return MultsByBandWindow::LoadedInstance();
    }
    // The worked cells of the label with that caption.
    static QList<int> WorkedCells(const MultsByBand& mults, const QString& caption) {
        QList<int> cells;
        const Picture& p = mults.Picture();
        for (int index : p.LabelsWithCaption(caption)) {
            const auto& label = p.Labels()[index];
            for (int j = 0; j < label.cellCount; ++j)
                if (p.Cells()[label.firstCell + j].worked) cells << j;
        }
        return cells;
    }
    // The window's full redraws as each logged contact has been shown (the scheduler's later
    // refresh aside).
    void WatchLogging(MultsByBand* mults) {
        QObject::connect(gStation, &Station::ContactLogged, mults,
                         [this, mults] { redrawsAtLogging << mults->FullRedraws(); });
    }
    std::shared_ptr<MultsWalkRules> rules;
    QList<int> redrawsAtLogging;
};

TEST_F(MultsByBandWalk, LoggingColoursOneCellAndCtrlJStepsTheView) {
    UseRules(QStringLiteral("MBBWALK"), rules);
    // Europe of the country table: three countries.
    db->Execute(QStringLiteral("delete from CTYDAT where Continent = 'EU'"));
    for (const char* prefix : {"DL", "F", "G"})
        db->Execute(QStringLiteral("insert into CTYDAT (MasterPrefix, Continent, IsStarred) values (?, 'EU', 0)"), {prefix});
    MultsByBand* mults = OpenFromMenu();
    ASSERT_NE(mults, nullptr);
    EXPECT_TRUE(mults->isVisible());
    EXPECT_EQ(mults->CurrentView(), MultsByBand::View::Country);
    mults->TabStrip1_Click(2);  // Europe
    ASSERT_EQ(mults->Picture().Labels().size(), 3);
    const int redraws = mults->FullRedraws();
    EXPECT_EQ(mults->Picture().WorkedCount(), 0);
    WatchLogging(mults);

    KeyInContact(QStringLiteral("DL1AA"), QStringLiteral("5"));
    ASSERT_EQ(Rows(), 1);
    ASSERT_EQ(LoggingRoadTest::Texts(Column(QStringLiteral("CountryPrefix"))), QStringList{"DL"});
    EXPECT_EQ(WorkedCells(*mults, QStringLiteral("DL")), QList<int>{3});  // 20 m of six bands
    EXPECT_EQ(mults->Picture().WorkedCount(), 1);
    EXPECT_EQ(redrawsAtLogging, QList<int>{redraws});
    EXPECT_TRUE(mults->windowTitle().startsWith(QStringLiteral("Multipliers - EU - 1 of "))) << mults->windowTitle().toStdString();

    // Another station of the same country on the same band: the cell was worked already.
    KeyInContact(QStringLiteral("DL2BB"), QStringLiteral("6"));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(mults->Picture().WorkedCount(), 1);
    EXPECT_EQ(redrawsAtLogging, (QList<int>{redraws, redraws}));

    // The scheduler's refresh after a new multiplier draws the same picture.
    for (int i = 0; i < 12; ++i) gScheduler->TimerPop();
    EXPECT_EQ(WorkedCells(*mults, QStringLiteral("DL")), QList<int>{3});

    // Ctrl+J in the entry window: the window was open, so its next view.
    w->CallSign->setFocus();
    QTest::keyClick(w->CallSign, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(mults->CurrentView(), MultsByBand::View::Zone);
    EXPECT_TRUE(mults->windowTitle().startsWith(QStringLiteral("Multipliers - CQ Zones"))) << mults->windowTitle().toStdString();
    // Alt+Shift+J: back to the countries, next continent.
    QTest::keyClick(w->CallSign, Qt::Key_J, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(mults->CurrentView(), MultsByBand::View::Country);
    EXPECT_EQ(mults->TabStrip1->currentIndex(), 3);
}

TEST_F(MultsByBandWalk, GridMapOwnSquareTurnsGreenWhenWorked) {
    rules->boxes = QStringLiteral("GridSquareText 600");
    gStation->SetGridSquare(QStringLiteral("JO31PL"));
    UseRules(QStringLiteral("MBBGRID"), rules);
    MultsByBand* mults = OpenFromMenu();
    ASSERT_NE(mults, nullptr);
    mults->optOther->click();
    ASSERT_EQ(mults->CurrentView(), MultsByBand::View::Other);
    EXPECT_EQ(mults->windowTitle(), "Grid Square Map - 0 grids worked on the current \"band\"");
    const auto own = mults->Picture().LabelsWithCaption(QStringLiteral("JO\n31"));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(mults->Picture().Labels()[own.first()].back, MultsByBandModel::kUnworked);
    const int redraws = mults->FullRedraws();
    WatchLogging(mults);

    KeyInContact(QStringLiteral("DL1AA"), QStringLiteral("JO31"));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(mults->Picture().Labels()[own.first()].back, MultsByBandModel::kOwnGrid);
    // The scheduler's refresh after a new multiplier redraws the map as it stands.
    for (int i = 0; i < 12; ++i) gScheduler->TimerPop();
    EXPECT_EQ(mults->Picture().Labels()[own.first()].back, MultsByBandModel::kOwnGrid);
    const int before = mults->FullRedraws();
    KeyInContact(QStringLiteral("DL2BB"), QStringLiteral("JO32"));
    const auto north = mults->Picture().LabelsWithCaption(QStringLiteral("JO\n32"));
    ASSERT_EQ(north.size(), 1);
    EXPECT_EQ(mults->Picture().Labels()[north.first()].back, MultsByBandModel::kWorked);
    EXPECT_EQ(redrawsAtLogging, (QList<int>{redraws, before}));
    EXPECT_EQ(mults->windowTitle(), "Grid Square Map - 2 grids worked on the current \"band\"");
    // The next start reopens the window.
    EXPECT_TRUE(SharedCode::WasWindowOpen(QStringLiteral("MultsByBand")));
}

}  // namespace
