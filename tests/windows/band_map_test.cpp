// The band map: the layout rules as tables, then the window on a fake radio and a spot
// store: its picture grabbed into an image, clicks, wheel, menu and panel that reach the
// radio, the store, the cluster and the log database, and the paint timer's one paint per
// burst.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "core/startup_settings.h"
#include "core/widget_colors.h"
#include "core/window_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/spot_filter.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/text_contrast.h"
#include "windows/available_services.h"
#include "windows/band_map.h"

namespace {

using namespace BandMapLayout;

// ---- layout rules ----

TEST(BandMapLayoutRules, VisibleRangeStaysOnTheBand) {
    // The clamping works from band edges, so the lists must be loaded first. Each layout test that
    // depends on a band loads them itself and so can run alone.
    TovoLoggerCommon::LoadBandLists();
    struct Case {
        double f0;
        int scale;
        double low, high;
    };
    // Window 5340 twips high, the line's top at 990: 74 kHz at scale 50.
    for (const Case& c : {Case{14025, 50, 14000, 14074}, Case{14200, 50, 14157, 14231}, Case{14340, 50, 14276, 14350}}) {
        // The expected widths are 3700 twips of usable scale: 3700 / 50 = 74 kHz. 14025 sits too
        // near the lower edge, so the range is pushed up to start at 14000, and 14340 is held so
        // that the range ends at 14350. 14200 is far enough from both edges to keep 43 kHz below
        // it and 31 above.
        const Range r = VisibleRange(c.f0, 5340, 990, c.scale);
        EXPECT_EQ(r.low, c.low) << c.f0;
        EXPECT_EQ(r.high, c.high) << c.f0;
    }
    // A band narrower than the window is shown from its lower edge.
    const BandEdges edges160 = EdgesOf(1830);
    // A lower edge of zero would mean that no band was found, and the two comparisons below would
    // then prove nothing.
    ASSERT_GT(edges160.low, 0);
    const Range r160 = VisibleRange(1830, 5340, 990, 10);
    EXPECT_EQ(r160.low, edges160.low);
    // The same 3700 twips at scale 10 give 370 kHz, so the range runs on past the band's upper
    // edge instead of being stretched to fit it.
    EXPECT_EQ(r160.high, edges160.low + 370);
}

TEST(BandMapLayoutRules, ScaleBoundsAndZoomSteps) {
    TovoLoggerCommon::LoadBandLists();
    struct Case {
        double n, f0;
        int height, panel, scale;
    };
    // 3660 twips between panel and margin on 20 m: the band fits at 10.46, kept as 10.
    const Case cases[] = {{50, 14025, 5340, 900, 50}, {9, 14025, 5460, 900, 10},   {3000, 14025, 5340, 900, 2000},
                          {0, 29, 5340, 900, 1},      {0.3, 29, 5340, 900, 1},     {0, 14025, 900, 900, 1}};
    // The second case has 5460 - 900 - 900 = 3660 twips for 350 kHz, so a request for 9 is raised
    // to 10. 3000 is cut to the ceiling of 2000. At 29 kHz there is no band to fit, and in the
    // last case there is no height left, so both fall back to the floor of 1.
    for (const Case& c : cases) EXPECT_EQ(BoundedScale(c.n, c.f0, c.height, c.panel), c.scale) << c.n << " " << c.f0;
    // The values fit a step of a quarter of the scale with halves rounded to even: 50 / 4 = 12.5
    // becomes 12, giving 62 and 38. The step is at least 1, or a scale of 2 could never grow.
    EXPECT_EQ(ZoomedIn(50), 62);
    EXPECT_EQ(ZoomedOut(50), 38);
    EXPECT_EQ(ZoomedIn(2), 3);
    EXPECT_EQ(ZoomedOut(1), 0) << "SetScale keeps it at 1";
    struct Interval {
        // The pairs sit on both sides of each threshold: 4 and 5, 19 and 20, 24 and 25, 34 and 35.
        // A comparison that is off by one therefore fails here.
        int scale, kHz;
    };
    for (const Interval& i : {Interval{1, 500}, Interval{4, 500}, Interval{5, 100}, Interval{19, 100}, Interval{20, 50},
                              Interval{24, 50}, Interval{25, 10}, Interval{34, 10}, Interval{35, 5}, Interval{2000, 5}})
        EXPECT_EQ(LabelInterval(i.scale), i.kHz) << i.scale;
    // Six-digit frequencies move the line and the arrow right, and back.
    EXPECT_EQ(LineX(DigitCount(144300)), 800);
    // Line and arrow move by the same 80 twips, so the arrow stays 120 twips left of the line for
    // both digit counts.
    EXPECT_EQ(ArrowLeft(DigitCount(144300)), 680);
    EXPECT_EQ(LineX(DigitCount(14000)), 720);
    EXPECT_EQ(ArrowLeft(DigitCount(14000)), 600);
}

TEST(BandMapLayoutRules, TicksLabelsAndMarks) {
    TovoLoggerCommon::LoadBandLists();
    // The arguments are the low edge in kHz, the line's top and bottom, the window height and the
    // scale. At 35 twips per kHz the second tick is at 990 + 35 = 1025, and labels come every 5
    // kHz.
    const QList<Tick> ticks = ScaleTicks(14000, 990, 4840, 5340, 35);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().y, 990);
    EXPECT_EQ(ticks[1].y, 1025);
    QStringList labels;
    for (const Tick& t : ticks) {
        EXPECT_LE(t.y, 4840);
        if (t.labelled) labels << t.text;
        // 14025 carries the mark only where it is also a labelled tick. At scale 35 labels fall on
        // multiples of 5 kHz, so it does.
        EXPECT_EQ(t.redMark, t.kHz == 14025) << t.kHz;
    }
    EXPECT_EQ(labels.mid(0, 4), (QStringList{"14000", "14005", "14010", "14015"}));
    // At scale 30 (10 kHz apart) 14025 is no label and carries no mark.
    for (const Tick& t : ScaleTicks(14000, 990, 4840, 5340, 30)) EXPECT_FALSE(t.redMark) << t.kHz;
    // The expected colour is taken from the loaded band list, so an edit to the CW sub-band there
    // does not break this check.
    EXPECT_EQ(TickColour(14010, 14010), TovoLoggerCommon::IsInCWSubBand(14010) ? Colour::CW : Colour::Black);
    EXPECT_EQ(TickColour(13999, 13998), Colour::Outside);
    EXPECT_EQ(FrequencyColour(29), Colour::Outside);
    EXPECT_EQ(FrequencyColour(14200), Colour::Black);
    // The transmit arrow stays hidden more than 1000 kHz away.
    EXPECT_EQ(TxArrowTop(14025, 14025, 14000, 990, 50), 990 + 1250 - kArrowHeight / 2 + 40);
    // 15100 is 1075 kHz above the receive frequency, past the limit of 1000, and -1 stands for no
    // arrow.
    EXPECT_EQ(TxArrowTop(15100, 14025, 14000, 990, 50), -1);
}

TEST(BandMapLayoutRules, SpotLabelTexts) {
    LabelContext c;
    c.ownCountryPrefix = QStringLiteral("DL");
    c.myCall = QStringLiteral("DL1OWN");
    c.now = QDateTime(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC);
    // This must be the same moment as now, in decimal hours. Sunrise and sunset are compared with
    // it in the same unit.
    c.utcHours = 23.5;
    struct Case {
        const char* call;
        double kHz, qsx;
        const char* prefix;
        const char* spotter;
        int ageMinutes;
        double sunRise;
        Colour colour;
        const char* text;
    };
    // With the sunrise at 0.1667 h, 00:10, and the time at 23.5 h, the gap is 40 minutes only if
    // it is counted across midnight. NEW holds at an age of 2 minutes and is gone at 3. A spotter
    // ending in "-#" adds "#", or "!" when it is the operator's own call. The bearing is left out
    // for the own country, DL.
    const Case cases[] = {
        // Bearing for foreign stations, QSX as its last three kHz, " ¤" half an hour before a
        // sunrise just after midnight.
        {"OH2AA", 14010, 14027.3, "OH", "K1TTT", 20, 0.1667, Colour::Plain, "OH2AA 027 47° ¤"},
        {"OH2AA", 14010, 0, "OH", "K1TTT", 2, 12, Colour::Mult, "OH2AA 47° NEW"},
        {"OH2AA", 14010, 0, "OH", "K1TTT", 3, 12, Colour::Mult, "OH2AA 47°"},
        {"DL2BB", 14010, 0, "DL", "OH1XX-#", 1, 12, Colour::Plain, "DL2BB NEW #"},
        {"DL2BB", 14010, 0, "DL", "DL1OWN-#", 30, 12, Colour::Plain, "DL2BB !"},
        {"CQ-Frequency", 14010, 0, "", "DL1OWN", 0, 12, Colour::CQ, "CQ-Frequency"},
        {"OH2AA", 14010, 14027.3, "OH", "K1TTT", 20, 12, Colour::Grey, "OH2AA 14027.3 47°"},
    };
    for (const Case& k : cases) {
        PacketSpot s;
        s.SetCallSign(QString::fromLatin1(k.call));
        s.SetFreq(k.kHz);
        s.SetQSXFreq(k.qsx);
        s.SetCountryPrefix(QString::fromLatin1(k.prefix));
        s.Setspotter(QString::fromLatin1(k.spotter));
        s.SetBearing(47.2);
        s.SetSunRise(k.sunRise);
        s.SetSunSet(18);
        // The age is set by moving the timestamp back from the context's clock, not the system's,
        // so the 2 and 3 minute cases cannot drift.
        s.SetTimestamp(c.now.addSecs(-60 * k.ageMinutes));
        // The expected texts hold multi-byte characters, the degree and sun signs, and so are read
        // as UTF-8. Calls and prefixes are plain ASCII.
        EXPECT_EQ(SpotLabelText(s, k.colour, c), QString::fromUtf8(k.text)) << k.call << " " << k.ageMinutes;
    }
    // A station just logged is shown as worked, not as new: grey, or the plain text of a WAE
    // station still able to take QTCs.
    for (const Colour colour : {Colour::Grey, Colour::WindowText}) {
        PacketSpot worked;
        worked.SetCallSign(QStringLiteral("OH2AA"));
        worked.SetFreq(14010);
        worked.SetCountryPrefix(QStringLiteral("OH"));
        worked.Setspotter(c.myCall);
        worked.SetBearing(47.2);
        worked.SetSunRise(12);
        worked.SetSunSet(18);
        // An age of zero would earn the word NEW on an unworked spot, so its absence comes from
        // the worked state and not from age.
        worked.SetTimestamp(c.now);
        worked.SetIsDupe(true);
        EXPECT_EQ(SpotLabelText(worked, colour, c), QString::fromUtf8("OH2AA 47°")) << int(colour);
    }
    // Close spots stack; their lines still end at their own frequencies.
    EXPECT_EQ(SpotLabelOffset(10, 50, 990, -1), 500 - kLabelHeight / 2);
    // The last argument is the bottom of the label above, counted from the window's top, while the
    // result is counted from the line's top. By frequency alone the label would be centred on 10.1
    // * 50 = 505, overlapping its neighbour, so it is pushed down to start where that one ends.
    EXPECT_EQ(SpotLabelOffset(10.1, 50, 990, 990 + 500 + kLabelHeight / 2), 500 + kLabelHeight / 2);
}

// Grey still means worked, in a shade that can be read on the white beside the scale: the
// grey the program sets at its start, not the value the globals hold before it.
TEST(BandMapLayoutRules, WorkedSpotsAreReadable) {
    // These globals are shared by the whole test program, and SetProgramColours changes such
    // colours. They are held by pointer so that one loop can save them and another can put them
    // back.
    QColor* const colours[] = {&gColorBlue,     &gColorRed,           &gColorGreen,     &gColorGrayText,
                               &gColorWindowText, &gColorBlack,       &gBackColorCyan,  &gBackColorLightBlue,
                               &gBackColorPink, &gBackColorGreen,     &gBackColorButtonFace};
    std::vector<QColor> kept;
    for (const QColor* c : colours) kept.push_back(*c);
    // White on white has no contrast, so if grey still came from this value after the call, the
    // ratio check would fail.
    gColorGrayText = QColor(Qt::white);  // whatever the globals start with is not looked at
    SetProgramColours(QGuiApplication::palette());
    // EXPECT is used here because it lets the test go on after a failure. An ASSERT would return
    // before the colours are restored and could upset later tests.
    EXPECT_GE(TextContrast::Ratio(ColourValue(Colour::Grey), Qt::white), TextContrast::kMark)
        << ColourValue(Colour::Grey).name().toStdString();
    EXPECT_NE(ColourValue(Colour::Grey), ColourValue(Colour::WindowText));
    for (std::size_t i = 0; i < kept.size(); ++i) *colours[i] = kept[i];
}

TEST(BandMapLayoutRules, ActionRules) {
    // The manual cycle is AM, FM, CW, sideband, RTTY, PSK and back to AM. The sideband follows the
    // frequency, USB at 14000 and LSB at 7000, and a reversed mode such as CW-R counts as its
    // normal form.
    EXPECT_EQ(NextManualMode("AM", 14000), "FM");
    EXPECT_EQ(NextManualMode("CW", 14000), "USB");
    EXPECT_EQ(NextManualMode("CW-R", 7000), "LSB");
    EXPECT_EQ(NextManualMode("LSB", 7000), "RTTY");
    EXPECT_EQ(NextManualMode("RTTY-R", 7000), "PSK");
    EXPECT_EQ(NextManualMode("PSK", 7000), "AM");
    EXPECT_EQ(NextManualMode("FM", 7000), "CW");
    // A CAT radio without RTTY, PSK and AFSK commands cycles SSB, CW, SSB, CW.
    int step = 0;
    QStringList modes;
    // step carries the position in the cycle from one call to the next. It has to be set back to 0
    // before the second radio's cycle below.
    for (int i = 0; i < 4; ++i) modes << NextCatMode(step, 14000, ModeCycleRadio{});
    EXPECT_EQ(modes, (QStringList{"USB", "CW", "USB", "CW"}));
    ModeCycleRadio all{true, true, true, false, true, true, QStringLiteral("RTTY-R"), QStringLiteral("AFSK-R")};
    step = 0;
    modes.clear();
    for (int i = 0; i < 5; ++i) modes << NextCatMode(step, 7000, all);
    EXPECT_EQ(modes, (QStringList{"LSB", "RTTY-R", "PSK", "AFSK-R", "CW"}));

    struct Timeout {
        double in;
        int transceiver, packet;
    };
    // Transceiver timeouts keep 0, raise 3 to 5, turn negatives into 10 and stop at 200000. Packet
    // timeouts turn negatives into 1 and stop at 14400000. For them 0 gives -1, which the menu
    // takes as leaving the setting alone, as the timeout test below shows. 7.5 is rounded to 8 in
    // both.
    for (const Timeout& t : {Timeout{3, 5, 3}, Timeout{-1, 10, 1}, Timeout{300000, 200000, 300000}, Timeout{0, 0, -1},
                             Timeout{-5, 10, 1}, Timeout{20000000, 200000, 14400000}, Timeout{7.5, 8, 8}}) {
        EXPECT_EQ(TransceiverTimeoutFrom(t.in), t.transceiver) << t.in;
        EXPECT_EQ(PacketTimeoutFrom(t.in), t.packet) << t.in;
    }
    // The caption also holds the QSX digits 027, which must not be taken for the bearing. The last
    // number counts, with or without its degree sign, and a caption without a number gives 0.
    EXPECT_EQ(BearingFromCaption("OH2AA 027 47° ¤"), 47);
    EXPECT_EQ(BearingFromCaption("CQ-Frequency"), 0);
    EXPECT_EQ(BearingFromCaption("W1AW 12"), 12);
    // The call ends at the blank before "@", and the skimmer's "-#" is dropped, so the result is a
    // bare call sign.
    EXPECT_EQ(SpotterFromDescription("14010.00 [OH1XX-# @ 3 min] - CW 12 dB"), "OH1XX");
    EXPECT_EQ(SpotterFromDescription("14010.00 [K1TTT @ 0 min]"), "K1TTT");

    int sum = 0;
    QList<int> notches;
    // sum keeps what is left of a notch of 120 between events. Three deltas of 40 make one notch
    // and leave 0, 240 makes two at once, and -50 with -80 makes -130: one notch down with -10
    // carried over.
    for (int delta : {40, 40, 40, -120, 240, -50, -80}) notches << BandMaps::WheelNotches(sum, delta);
    EXPECT_EQ(notches, (QList<int>{0, 0, 1, -1, 2, 0, -1}));
    EXPECT_EQ(sum, -10);
}

// ---- the window ----

// A radio that records what it is told instead of talking to a rig.
class BandMapFakeRadio : public RadioInterface {
public:
    using RadioInterface::RadioInterface;
    QStringList calls;
    // The call is logged as the frequency and the make-active flag, so "freq 14003 1" means tuned
    // and made active. VFO A is then set as a rig would report it, which lets the map and the
    // tests read the new frequency back.
    void SetFrequency(double kHz, bool makeActive, bool, bool, bool) override {
        calls << QStringLiteral("freq %1 %2").arg(kHz).arg(makeActive);
        SetVFOAFrequency(kHz);
    }
    void SetSplitFrequency(double kHz) override {
        calls << QStringLiteral("split freq %1").arg(kHz);
        SetIsSplit(true);
    }
    // The base class still handles the mode after it is logged, so the radio's state stays
    // consistent for code that reads it.
    QString SetMode(const QString& mode, bool force, bool queue) override {
        calls << QStringLiteral("mode ") + mode;
        return RadioInterface::SetMode(mode, force, queue);
    }
    void SetSplit(bool on) override {
        calls << QStringLiteral("split %1").arg(on);
        SetIsSplit(on);
    }
};

class BandMapFakeCluster : public PacketInterfaceServices {
public:
    // One entry is kept for each Output call, so a command and the carriage return after it are
    // seen as two entries.
    QStringList lines;
    void Output(const QString& text) override { lines << text; }
};

class BandMapFakeServices : public AvailableWindow::Services {
public:
    QStringList rotor;
    // The first argument is not recorded. The tests compare only the command and the radio number,
    // as in "GA:000 1".
    void RotorCommand(const QString&, const QString& command, int radioNr) override {
        rotor << command + QStringLiteral(" ") + QString::number(radioNr);
    }
};

class BandMapWindowTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        TovoLoggerCommon::LoadBandLists();
        QFile shipped(QString::fromLocal8Bit(qgetenv("TOVO_SOURCE_DIR")) + QStringLiteral("/data/Default Settings.txt"));
        // A failed ASSERT here keeps the test body from running. The path comes from the
        // TOVO_SOURCE_DIR environment variable, which must point at the source tree.
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        savedIni = gIniFilePath;
        // The settings file is redirected to the test's own data folder before a window is opened,
        // so the scales and window states saved by the tests do not reach the user's file.
        gIniFilePath = DataFile(QStringLiteral("Tovo Logger.ini"));
        now = QDateTime(QDate(2026, 3, 7), QTime(10, 30), Qt::UTC);
        // Spot ages and the NEW text depend on the time, so the clock is fixed. The lambda holds a
        // pointer to this fixture, and TearDown must remove it before the fixture is gone.
        CW::SetUtcNowSource([this] { return now; });
        left = std::make_shared<BandMapFakeRadio>(1);
        right = std::make_shared<BandMapFakeRadio>(2);
        station->Setleftradio(left);
        station->Setrightradio(right);
        left->SetVFOAFrequency(14025);
        left->SetMode(QStringLiteral("CW"), false, false);
        right->SetVFOAFrequency(7025);
        // SetMode above has already logged a call. Without this, the click tests would find "mode
        // CW" as their first entry.
        left->calls.clear();
        station->SetActiveRadio(left);
        store = std::make_unique<PacketSpotManager>();
        gSpotManager = store.get();
        filter = std::make_unique<SpotFilter>();
        gSpotFilter = filter.get();
        gPacketInterface = &cluster;
        AvailableWindow::SetServices(&services);
        gShowNonWorkableSpots = true;
        gPacketTimeout = 60;
    }
    void TearDown() override {
        // The window goes first, while the store, filter, cluster and services it works with still
        // exist. Setting the pointer to null then makes Map() build a new window in the next test.
        delete gBandMap1;
        gBandMap1 = nullptr;
        delete PacketWindow::LoadedInstance();
        AvailableWindow::SetServices(nullptr);
        gPacketInterface = nullptr;
        gSpotFilter = nullptr;
        gSpotManager = nullptr;
        store.reset();
        CW::SetUtcNowSource({});
        // Tests change these globals in passing and do not restore them. They are reset here so
        // that the result of one test does not depend on which ran before.
        CW::gTuneOn = false;
        gSO2R = false;
        gTransceiverTimeout[1] = gTransceiverTimeout[2] = 14;
        gIniFilePath = savedIni;
        ContactLogTest::TearDown();
    }
    // Adds a spot to the store and returns the same object, so a test can still set its dupe flag
    // or comment before the map is drawn. mults sets the multiplier flags: 1 the first, 2 both.
    // The default age of 10 minutes keeps NEW out of the label.
    std::shared_ptr<PacketSpot> Spot(const QString& call, double kHz, int mults = 0, int ageMinutes = 10,
                                     const QString& spotter = QStringLiteral("K1TTT")) {
        auto s = std::make_shared<PacketSpot>();
        s->SetCallSign(call);
        s->SetFreq(kHz);
        s->SetIsMult(mults > 0);
        s->SetIsMult1(mults >= 1);
        s->SetIsMult2(mults >= 2);
        s->Setspotter(spotter);
        s->SetTimestamp(now.addSecs(-60 * ageMinutes));
        s->SetIsWorkable(1);
        store->Add(s, true);
        return s;
    }
    // Band map 1 at its design size on the left radio, painted once.
    GraphicalBandMap& Map() {
        // The window is opened on the first call only. The step size is saved before Show so that
        // it opens at scale 50, and the direct PaintBandMap fills the picture without waiting for
        // the paint timer. Spots a test wants in that first picture must be added before.
        if (!gBandMap1) {
            CommonWithVemb::SaveSetting(QStringLiteral("Bandmap Step Size"), 50);
            gBandMap1 = BandMaps::Show(1);
            gBandMap1->resize(kDesignWidth / 15, kDesignHeight / 15);
            gBandMap1->PaintBandMap();
        }
        return *gBandMap1;
    }
    // Layout values are in twips, 15 to a pixel, and the division drops the remainder: 990 + 500 =
    // 1490 twips is pixel 99.
    static QPoint Px(int x, int y) { return QPoint(x / 15, y / 15); }
    int LabelIndex(const QString& call) {
        const auto& labels = Map().CurrentPicture().labels;
        for (int i = 0; i < labels.size(); ++i)
            if (labels[i].call == call) return i;
        return -1;
    }
    QPoint LabelPoint(const QString& call) {
        const int i = LabelIndex(call);
        // A function that returns a value cannot use ASSERT, so a missing label is reported here
        // and the point (0, 0) is returned, which keeps the index below in range.
        EXPECT_GE(i, 0) << call.toStdString();
        if (i < 0) return {};
        const QRect r = Map().CurrentPicture().labels[i].rect;
        // The point is 60 twips, 4 pixels, inside the label's left edge and halfway down it, so
        // rounding to pixels does not move it off the label.
        return Px(r.left() + 60, r.center().y());
    }

    QDateTime now;
    QString savedIni;
    std::shared_ptr<BandMapFakeRadio> left, right;
    std::unique_ptr<PacketSpotManager> store;
    std::unique_ptr<SpotFilter> filter;
    BandMapFakeCluster cluster;
    BandMapFakeServices services;
};

// True when some pixel of the rectangle (pixels) is close to the colour.
bool BandMapHasColour(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 40) {
    // The rectangle is clipped to the image, so one that hangs over the edge is allowed, and one
    // wholly outside gives false. The tolerance applies to each channel and lets the blended edges
    // of drawn text match.
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), image.width() - 1); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST_F(BandMapWindowTest, PictureShowsEveryColourArrowMarkAndTicks) {
    Spot("OH2AA", 14010, 1);                        // red: one multiplier
    Spot("9A1A", 14016, 2);                         // green: two
    Spot("W1AW", 14031);                            // blue: workable
    Spot("DL2DUP", 14038)->SetIsDupe(true);         // grey
    Spot("DL3SK", 14044, 0, 1, "OH1XX-#");          // a skimmer, fresh
    Spot("DL4OWN", 14050)->SetComment("Self Spotted");  // own spot: bold
    Spot("CQ-Frequency", 14056);                    // black
    Spot("G3AA", 14062);                            // two spots 0.1 kHz apart
    Spot("G4BB", 14062.1);
    // The spots and their flags are set up by now, because this call paints the one picture that
    // the checks below look at.
    Map();
    const GraphicalBandMap::Picture& pic = Map().CurrentPicture();
    EXPECT_EQ(Map().Scale(), 50);
    EXPECT_EQ(Map().LowEdge(), 14000);
    ASSERT_EQ(pic.labels.size(), 9);

    const QImage image = Map().grab().toImage();
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(artefacts);
    // The image is kept for looking at by eye, one for each platform plugin. The test does not
    // depend on whether the save works.
    image.save(artefacts + QStringLiteral("/band_map_") + QGuiApplication::platformName() + QStringLiteral(".png"));

    struct Expect {
        const char* call;
        Colour colour;
        bool bold;
    };
    for (const Expect& e : {Expect{"OH2AA", Colour::Mult, false}, Expect{"9A1A", Colour::DoubleMult, false},
                            Expect{"W1AW", Colour::Plain, false}, Expect{"DL2DUP", Colour::Grey, false},
                            Expect{"DL4OWN", Colour::Plain, true}, Expect{"CQ-Frequency", Colour::CQ, false}}) {
        const int i = LabelIndex(QString::fromLatin1(e.call));
        ASSERT_GE(i, 0) << e.call;
        const SpotLabel& l = pic.labels[i];
        EXPECT_EQ(l.colour, e.colour) << e.call;
        EXPECT_EQ(l.bold, e.bold) << e.call;
        // Only the first 60 pixels of the label are searched, the part where its text begins.
        const QRect text(l.rect.left() / 15, l.rect.top() / 15, 60, l.rect.height() / 15);
        EXPECT_TRUE(BandMapHasColour(image, text, ColourValue(e.colour))) << e.call;
    }
    EXPECT_TRUE(pic.labels[LabelIndex("DL3SK")].text.endsWith(" NEW #"));
    // The stacked pair: the second label sits below the first, both lines end on their kHz.
    const SpotLabel& g3 = pic.labels[LabelIndex("G3AA")];
    const SpotLabel& g4 = pic.labels[LabelIndex("G4BB")];
    // QRect::bottom() is the last row inside the rectangle, so one more is the first free row: the
    // labels touch without overlapping.
    EXPECT_EQ(g4.rect.top(), g3.rect.bottom() + 1);
    EXPECT_EQ(g3.lineTo.y(), 990 + 62 * 50);
    EXPECT_EQ(g4.lineTo.y(), 990 + int(62.1 * 50));
    // One pixel to the right of the line's end is already on the line. Its colour shows that the
    // line was really drawn and not only computed.
    EXPECT_EQ(image.pixelColor(g4.lineTo.x() / 15 + 1, g4.lineTo.y() / 15), QColor(Qt::black));

    // The arrow at 14025, the red mark needs a label there, the ticks in their colours.
    const int arrowMiddle = (pic.rxArrowTop + kArrowHeight / 2) / 15;
    EXPECT_EQ(pic.rxArrowTop, 990 + 25 * 50 - kArrowHeight / 2 + 30);
    // The check covers 4 by 3 pixels at the arrow's left edge, at half its height. The tolerance
    // is tighter than for text because the arrow is a solid area.
    EXPECT_TRUE(BandMapHasColour(image, QRect(pic.arrowLeft / 15, arrowMiddle - 1, 4, 3), QColor(0, 0, 255), 10));
    for (const Tick& t : pic.ticks) {
        if (t.redMark) continue;
        // The sample is 40 twips left of the scale line, on the tick itself. The y value is
        // rounded, not cut off, since ticks often fall between whole pixels.
        EXPECT_EQ(image.pixelColor((pic.lineX - 40) / 15, int(std::lround(t.y / 15.0))), ColourValue(t.colour)) << t.kHz;
    }
    Map().SetScale(35);
    Map().PaintBandMap();
    const QImage zoomed = Map().grab().toImage();
    // At scale 35 the mark at 14025 lies at 990 + 25 * 35 = 1865 twips, 150 to the right of the
    // line.
    EXPECT_EQ(zoomed.pixelColor((720 + 150) / 15, (990 + 25 * 35) / 15), QColor(255, 0, 0)) << "the mark at 14025";
    EXPECT_EQ(Map().lbl_Frequency->text(), "14025.00");
    EXPECT_EQ(Map().lbl_Frequency->palette().color(QPalette::WindowText), ColourValue(FrequencyColour(14025)));
    EXPECT_EQ(Map().FrameRadio1->palette().color(QPalette::Window), ActiveColour());
}

TEST_F(BandMapWindowTest, FrequencyLayoutAndPaintsThatDoNotHappen) {
    Map();
    EXPECT_EQ(Map().CurrentPicture().lineX, 720);
    left->SetVFOAFrequency(144300);
    Map().PaintBandMap();
    EXPECT_EQ(Map().CurrentPicture().lineX, 800);
    EXPECT_EQ(Map().CurrentPicture().arrowLeft, 680);
    left->SetVFOAFrequency(14000);
    Map().PaintBandMap();
    EXPECT_EQ(Map().CurrentPicture().lineX, 720);
    EXPECT_EQ(Map().CurrentPicture().arrowLeft, 600);
    // 29 kHz paints nothing and leaves the drawing as it was.
    const int paints = Map().PaintCount();
    left->SetVFOAFrequency(29);
    Map().PaintBandMap();
    EXPECT_EQ(Map().PaintCount(), paints);
    EXPECT_EQ(Map().LowEdge(), 14000);
    // A split beyond 1000 kHz shows no transmit arrow; a near one does.
    left->SetVFOAFrequency(14025);
    // 15100 is 1075 kHz from VFO A, just past the limit. The later 14030 is 5 kHz away and lies 30
    // * 50 = 1500 twips below the line's top.
    left->SetVFOBFrequency(15100);
    left->SetIsSplit(true);
    Map().PaintBandMap();
    EXPECT_EQ(Map().CurrentPicture().txArrowTop, -1);
    left->SetVFOBFrequency(14030);
    Map().PaintBandMap();
    // The radio's event handler is called directly, so the split label is brought up to date
    // without waiting for a signal.
    Map().BandMapRadio_RadioInterrupt();
    EXPECT_EQ(Map().CurrentPicture().txArrowTop, 990 + 30 * 50 - kArrowHeight / 2 + 40);
    EXPECT_TRUE(Map().lbl_SplitFrequency->isVisibleTo(&Map()));
}

TEST_F(BandMapWindowTest, ArrowPictureFromTheShippedFileElseBuiltIn) {
    Map();
    // The test's data folder has no arrow file yet, so this image must come from the built-in
    // fallback.
    EXPECT_FALSE(Map().ArrowImage().isNull()) << "no bluearrow.bmp in the data folder";
    QFile::copy(QString::fromLocal8Bit(qgetenv("TOVO_SOURCE_DIR")) + QStringLiteral("/data/bluearrow.bmp"),
                DataFile(QStringLiteral("bluearrow.bmp")));
    station->SetActiveRadio(right);
    // The picture is looked up again here, after the file was copied in. The other radio is active
    // by now, so the same call also turns the frame white.
    Map().ShowActiveState();
    const QImage& file = Map().ArrowImage();
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file.pixelColor(0, file.height() / 2), QColor(0, 0, 255));
    EXPECT_EQ(Map().FrameRadio1->palette().color(QPalette::Window), QColor(Qt::white)) << "not the active radio";
}

TEST_F(BandMapWindowTest, ClicksTuneTheRadio) {
    // The keying program's block says it is not sending.
    static int blocks = 0;
    // The process id and a counter make the name unique, so parallel runs and repeated tests do
    // not open one another's block.
    CW::SetSharedMemoryName(QStringLiteral("TovoBandMap-%1-%2").arg(QCoreApplication::applicationPid()).arg(++blocks));
    ASSERT_TRUE(CW::OpenSharedMemory());
    CW::SetCWControlString("Tovo", "", 30, 1, true);
    ASSERT_FALSE(CW::IsSending());
    // The destructor closes the block on any way out from here, including an ASSERT that returns
    // early.
    struct CloseBlock {
        ~CloseBlock() { CW::CloseSharedMemory(); }
    } closeBlock;
    Spot("OH2AA", 14010, 1);
    Map();
    // 150 twips below the line's top at scale 50 from 14000: 14003 kHz.
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Px(720, 990 + 150));
    EXPECT_EQ(left->calls.value(0), "freq 14003 1");
    // 250 twips beside the line: nothing.
    left->calls.clear();
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Px(720 + 250, 990 + 300));
    EXPECT_TRUE(left->calls.isEmpty()) << left->calls.join(", ").toStdString();
    // A frequency label tunes to its value.
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Px(300, 990 + 10 * 50));
    // The click lands on pixel 99, which is 495 twips below the line's top or 9.9 kHz up the
    // scale. The exact 14010 shows that the label's own value is used.
    EXPECT_EQ(left->calls.value(0), "freq 14010 1");
    // A spot label tunes to the spot; a radio worked by hand is tuned without being made active.
    left->calls.clear();
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, LabelPoint("OH2AA"));
    EXPECT_EQ(left->calls.value(0), "freq 14010 0");
    EXPECT_EQ(station->SelectedSpot()->CallSign(), "OH2AA");
    // While CW goes out on this radio nothing is tuned.
    left->calls.clear();
    // Tuning with the key down counts as sending. TearDown switches it off again, so the Shift
    // click below still runs with it on.
    CW::gTuneOn = true;
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Px(720, 990 + 150));
    EXPECT_TRUE(left->calls.isEmpty());
    // A Shift click in SO2R tunes anyway and leaves the active radio.
    gSO2R = true;
    QTest::mouseClick(&Map(), Qt::LeftButton, Qt::ShiftModifier, Px(720, 990 + 150));
    EXPECT_EQ(left->calls.value(0), "freq 14003 0");
}

TEST_F(BandMapWindowTest, ZoomFromMenuAndWheel) {
    Map();
    Map().mnu_ZoomIn->trigger();
    EXPECT_EQ(Map().Scale(), 62);
    // Each zoom step is saved at once, so the scale survives a restart.
    EXPECT_EQ(CommonWithVemb::GetSetting("Bandmap Step Size", "0"), "62");
    Map().SetScale(50);
    Map().mnu_ZoomOut->trigger();
    EXPECT_EQ(Map().Scale(), 38);
    Map().SetScale(2000);
    Map().mnu_ZoomIn->trigger();
    EXPECT_EQ(Map().Scale(), 2000);
    // 20 m fits at 10.46 with 3660 twips between panel and margin: zooming out stops at 10.
    Map().resize(kDesignWidth / 15, (900 + 900 + 3660) / 15);
    // The window is now 5460 twips high. Zooming out from 12 takes off 3 and would give 9, which
    // the band limit raises to 10; a further step changes nothing.
    Map().SetScale(12);
    Map().mnu_ZoomOut->trigger();
    EXPECT_EQ(Map().Scale(), 10);
    Map().mnu_ZoomOut->trigger();
    EXPECT_EQ(Map().Scale(), 10);

    // The wheel over entry window 1: three deltas of 40 zoom in once, at the third.
    Map().SetScale(50);
    QWidget entry;
    // A plain widget can stand in for the entry window because this property tells the wheel
    // handler which radio's map to zoom.
    entry.setProperty("RadioNr", QStringLiteral("1"));
    BandMaps::InstallWheelZoom(&entry);
    auto wheel = [&](int delta) {
        // Only the angle delta is filled in. Qt counts it in eighths of a degree, 120 for one
        // notch of a common wheel.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&entry, &e);
    };
    QList<int> scales;
    for (int delta : {40, 40, 40, -120}) {
        wheel(delta);
        scales << Map().Scale();
    }
    // The last step is a quarter of 62, 15.5 rounded to 16, so one notch down does not lead back
    // to 50.
    EXPECT_EQ(scales, (QList<int>{50, 50, 62, 46}));
    // Not while the map's section says it is closed.
    SharedCode::SaveWindowIsOpen(false, QStringLiteral("GraphicalBandMap 1"));
    // Two whole notches are sent, so a scale that stays at 46 comes from the closed state and not
    // from a remainder too small to count.
    wheel(240);
    EXPECT_EQ(Map().Scale(), 46);
}

TEST_F(BandMapWindowTest, OneBurstOfSpotsGivesOnePaint) {
    Map();
    // Paints left over from opening the window must be finished before counting, or they would be
    // taken for part of the burst.
    QTest::qWait(400);
    const int before = Map().PaintCount();
    auto spot = Spot("OH2AA", 14010, 1);
    for (int i = 0; i < 200; ++i) emit station->StationSpotted(spot);
    QTest::qWait(700);
    // 200 signals arrive before the event loop runs again, so they have to end in a single timer
    // paint. Painting on each signal would stall the window when the cluster is busy.
    EXPECT_EQ(Map().PaintCount(), before + 1);
    // With a label's menu open nothing paints until it closes.
    QTest::mouseClick(&Map(), Qt::RightButton, {}, LabelPoint("OH2AA"));
    EXPECT_EQ(Map().SelectedLabel(), 0);
    const int during = Map().PaintCount();
    // Even a direct call is held back while the menu is open. A repaint could renumber the labels,
    // and the selected index would then point at another spot.
    Map().PaintBandMap();
    emit station->SpotsRefreshed();
    QTest::qWait(400);
    EXPECT_EQ(Map().PaintCount(), during);
    Map().mnu_Popup->hide();
    QTest::qWait(500);
    EXPECT_EQ(Map().SelectedLabel(), -1);
    // The requests made while the menu was open are remembered and end in one paint, not one for
    // each.
    EXPECT_EQ(Map().PaintCount(), during + 1);
}

TEST_F(BandMapWindowTest, MenuReachesStoreClusterRotorAndLog) {
    // This switch is what enables the callsign entry. Blacklisting spotters is a separate setting
    // that stays off, so its entry is disabled below but still names the spotter.
    filter->SetIsBlacklistSpots(true);
    Spot("OH2AA", 14010, 1);
    Spot("DL1'X", 14020);  // a quote in the label's text must not break the statement
    Spot("CQ-Frequency", 14030);
    Map();
    auto openOn = [&](const char* call) {
        QTest::mouseClick(&Map(), Qt::RightButton, {}, LabelPoint(QString::fromLatin1(call)));
    };
    auto close = [&] {
        Map().mnu_Popup->hide();
        // Hiding the menu leaves work in the event queue. It has to run before the captions are
        // checked or the next label is clicked.
        QCoreApplication::processEvents();
    };
    openOn("DL1'X");
    EXPECT_EQ(Map().mnu_BlacklistSpot->text(), "Blacklist callsign DL1'X");
    EXPECT_TRUE(Map().mnu_BlacklistSpot->isEnabled());
    EXPECT_FALSE(Map().mnu_BlacklistSpotter->isEnabled());
    EXPECT_EQ(Map().mnu_BlacklistSpotter->text(), "Blacklist all spots from K1TTT");
    Map().mnu_BlacklistSpot->trigger();
    close();
    // With no label selected the captions lose their call signs, and entries that need a spot are
    // disabled.
    EXPECT_EQ(Map().mnu_BlacklistSpot->text(), "Blacklist callsign");
    EXPECT_FALSE(Map().mnu_RemoveSpot->isEnabled());
    DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select Abbreviation, Key from Lookup where Type = 'BADSPOTS'"), QVariantList{});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field("Abbreviation").toString(), "DL1'X");
    // Blacklisting does two things: it adds the Lookup row read above and drops the spot from the
    // store. The key is made from call and frequency, so both must match the spot added.
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("DL1'X", 14020)), nullptr);

    openOn("OH2AA");
    Map().mnu_ShowLast10->trigger();
    close();
    Map().GetSpots->click();
    // The menu asks for the last 10 spots of the call, the button for the last 30 on the radio's
    // band, 20 metres. Each command is followed by its own carriage return.
    EXPECT_EQ(cluster.lines, (QStringList{"sh/dx/10 OH2AA", "\r", "sh/dx/30 20", "\r"}));

    openOn("CQ-Frequency");
    Map().mnu_TurnRotor->trigger();
    close();
    // This label has no bearing, so the number read from its caption is 0, sent as three digits to
    // the rotor of radio 1.
    EXPECT_EQ(services.rotor, QStringList{"GA:000 1"});

    Map().mnu_RemoveBandSpots->trigger();
    EXPECT_EQ(store->item(PacketSpotManager::KeyFor("OH2AA", 14010)), nullptr);
}

TEST_F(BandMapWindowTest, TimeoutsAndFind) {
    Map();
    Platform::MsgBoxRecorder::Clear();
    // Answers are queued before the trigger because the dialog takes its input from the recorder.
    // 3 is raised to 5 and -1 then gives 10, so the check after the loop sees the second answer.
    for (const char* answer : {"3", "-1"}) {
        Platform::MsgBoxRecorder::QueueInput(QString::fromLatin1(answer));
        Map().mnu_TransceiverTimeout->trigger();
    }
    EXPECT_EQ(gTransceiverTimeout[1], 10);
    EXPECT_EQ(CommonWithVemb::GetSetting("Transceiver 1 Timeout", "0"), "10");
    Platform::MsgBoxRecorder::QueueInput("0");
    Map().mnu_PacketTimeout->trigger();
    // An answer of 0 leaves the 60 from SetUp in place, while -5 below becomes 1.
    EXPECT_EQ(gPacketTimeout, 60);
    Platform::MsgBoxRecorder::QueueInput("-5");
    Map().mnu_PacketTimeout->trigger();
    EXPECT_EQ(gPacketTimeout, 1);

    // Find wraps from the radio's frequency round to the first spot.
    Spot("OH2AA", 14010);
    Spot("W1AW", 14030);
    Platform::MsgBoxRecorder::Clear();
    Platform::MsgBoxRecorder::QueueInput("oh2aa");
    Map().mnu_FindCallsign->trigger();
    // The radio is on 14025 and OH2AA lies below it, so an upward search has to wrap to find it.
    // The call was typed in small letters, so case does not matter.
    EXPECT_EQ(left->Frequency(), 14010);
    Platform::MsgBoxRecorder::QueueInput("K9XX");
    Map().mnu_FindCallsign->trigger();
    // A failed search is reported in a message box, with the call as typed.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().contains("K9XX spot not found"))
        << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
}

}  // namespace

namespace {

TEST_F(BandMapWindowTest, ProgrammableButtonsOnlyWhenTheSettingIsOn) {
    Map();
    EXPECT_FALSE(Map().IsShowingButtons());
    EXPECT_FALSE(Map().RadioButton[0]->isVisibleTo(&Map()));
    EXPECT_EQ(Map().CurrentPicture().lineTop, 990);
    // The button setting is looked at when the window opens, so the map is deleted and the pointer
    // cleared to let Map() open a new one.
    delete gBandMap1;
    gBandMap1 = nullptr;

    // The row belongs to radio 1. The bar splits the two captions of one button, and Key holds its
    // two texts in the same order.
    DBInterface::gLogDatabase->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)"),
                                       {QStringLiteral("Rad1Btn"), QStringLiteral("Run|S&P"), QStringLiteral("one|two")});
    CommonWithVemb::SaveSetting(QStringLiteral("Bandmap Radio Buttons"), QStringLiteral("True"));
    Map();
    ASSERT_TRUE(Map().IsShowingButtons());
    EXPECT_TRUE(Map().RadioButton[11]->isVisibleTo(&Map()));
    const QRect last = Map().RadioButton[11]->geometry();
    // The scale begins below the last of the twelve buttons: its lower edge in pixels times 15,
    // plus 120 twips. Clicks and labels use this line top, so it has to follow the buttons.
    EXPECT_EQ(Map().CurrentPicture().lineTop, (last.y() + last.height()) * 15 + 20 + 100);
    EXPECT_EQ(Map().RadioButton[0]->text(), "Run");
    EXPECT_EQ(Map().RadioButton[0]->toolTip(), "one|two");
    Map().RadioButton[0]->click();
    // The first click leaves the caption at "Run", its starting state. Only from the second click
    // on do the two captions alternate.
    EXPECT_EQ(Map().RadioButton[0]->text(), "Run");
    Map().RadioButton[0]->click();
    EXPECT_EQ(Map().RadioButton[0]->text(), "S&P");
    Map().RadioButton[0]->click();
    EXPECT_EQ(Map().RadioButton[0]->text(), "Run");
    // Only one row was inserted, so the second button has nothing to show and stays blank.
    EXPECT_TRUE(Map().RadioButton[1]->text().isEmpty());
}

}  // namespace
