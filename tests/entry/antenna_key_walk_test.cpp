// The operator's antenna switch: with antennas described in table Antennas, a band change
// takes the band's first antenna, and Alt+F9 steps through the band's antennas, naming each on
// the status line.

#include <QTest>

#include "entry/entry_keys.h"
#include "entry/entry_wiring.h"
#include "radio/globals.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;

class AntennaKeyWalkTest : public RoadTest {};

TEST_F(AntennaKeyWalkTest, AltF9StepsThroughTheBandsAntennas) {
    EntryWiring::Install();
    const std::pair<int, const char*> rows[] = {{2, "Low dipole"}, {5, "Yagi"}, {9, "Loop"}};
    for (const auto& [code, name] : rows)
        db->Execute("update Antennas set Antenna = ?, Bands = '14 21' where Code = ?", {name, code});
    ASSERT_TRUE(gAntennaMap);
    gAntennaMap->init();
    Tune(1, 7025, "CW");
    Tune(1, 14030, "CW");
    const auto radio = gStation->RadioFor(1);
    EXPECT_EQ(radio->AntennaCode(), 2);

    for (const char* expected : {"Yagi", "Loop", "Low dipole"}) {
        QTest::keyClick(w->CallSign, Qt::Key_F9, Qt::AltModifier);
        EXPECT_EQ(w->StatusPanels[0]->text(), expected);
    }
    Tune(1, 3525, "CW");
    EXPECT_EQ(radio->AntennaCode(), -1);
    QTest::keyClick(w->CallSign, Qt::Key_F9, Qt::AltModifier);
    EXPECT_EQ(w->StatusPanels[0]->text(), "No Antenna Defined");
}

}  // namespace
