// The tuning indicator box as the modem object draws on it: a 7-pixel bar at the offset in its
// colour, the centre line, the dark grey strip.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/dxp38_tuning_indicator.h"
#include "tests/digital_engines/dxp38_support.h"
#include "tests/support/program_state_fixture.h"

namespace Dxp38Test {
namespace {

class IndicatorHost : public Dxp38Host {
public:
    void SendCommand(const QByteArray&) override {}
    Dxp38TuningBox& Tuningind() override { return box; }
    void Form_Resize() override {}
    void UnloadHostForm() override {}
    void ShowHostForm() override {}
    Dxp38TuningIndicator box;
};

class Dxp38TuningIndicatorTest : public TestSupport::ProgramStateTest {};

}  // namespace

TEST_F(Dxp38TuningIndicatorTest, DrawsTheOffsetBarAndTheCentreLine) {
    IndicatorHost host;
    EXPECT_EQ(host.box.sizeHint(), QSize(400, 20));
    EXPECT_EQ(host.box.objectName(), "Tuningind");
    host.box.resize(host.box.sizeHint());
    Dxp38TNC modem;
    modem.InitHostForm(&host);

    // Tuning on shows the box; a byte of 0x05 then draws -5 (x -40..40 over 400 pixels).
    for (const char* chunk : {"\x80", "\x5D", "\x80", "\x7E", "\x80", "\x05"}) modem.ReadRecievedChr(QByteArray(chunk, 1));
    EXPECT_FALSE(host.box.isHidden());

    const QImage image = host.box.grab().toImage();
    const auto at = [&](int x, int y) { return image.pixelColor(x, y).name(); };
    EXPECT_EQ(at(175, 18), "#00ff00") << "the bar at -5";
    EXPECT_EQ(at(172, 18), "#00ff00") << "7 pixels wide";
    EXPECT_EQ(at(178, 18), "#00ff00");
    EXPECT_EQ(at(168, 18), "#404040") << "the background beside it";
    EXPECT_EQ(at(200, 18), QGuiApplication::palette().color(QPalette::Button).name()) << "the centre line";
    EXPECT_EQ(at(300, 18), "#404040");

    // A new byte clears the last bar.
    for (const char* chunk : {"\x80", "\x7E", "\x80", "\xEB"}) modem.ReadRecievedChr(QByteArray(chunk, 1));
    const QImage next = host.box.grab().toImage();
    EXPECT_EQ(next.pixelColor(175, 18).name(), "#404040");
    EXPECT_EQ(next.pixelColor(300, 18).name(), "#ff0000") << "the bar at +20";

    // Tuning off hides it.
    modem.ReadRecievedChr("\x80");
    modem.ReadRecievedChr("\x4D");
    EXPECT_TRUE(host.box.isHidden());
}

}  // namespace Dxp38Test
