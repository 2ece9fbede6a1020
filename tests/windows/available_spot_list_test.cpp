// The available window's spot list (rows, colours, order and the events that change them),
// the clicks that tune a radio, the options menu with its blacklist entries, and the band
// buttons that take a radio to a band.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "core/startup_settings.h"
#include "logdb/database.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "windows/available_list.h"
#include "windows/available_services.h"
#include "windows/available_window.h"

namespace {

using namespace AvailableWindow;

// ---- row texts, without a window ----

TEST(AvailableSpotListRows, TextsFollowTheSpotInEitherDecimalSign) {
    struct Case {
        const char* comment;
        const char* spotter;
        double qsx;
        const char* sn;
        const char* dirSuffix;
    };
    // The signal report is picked out of the comment and padded to two digits, so " 7 dB" reads
    // "07 dB", while "-5 dB" stays as it is. "23dB", without the space, gives an empty text, as
    // does a comment without a report. Among spotters ending in "-#", the own call DL1OWN gives "
    // !" and another call " #"; a plain spotter gives no mark.
    const Case cases[] = {
        {"CW 23 dB 25 WPM CQ", "DL1OWN-#", 0, "23 dB", " !"},
        {"CW  7 dB 22 WPM", "W3LPL-#", 14027, "07 dB", " #"},
        {"-5 dB", "K1TTT", 0, "-5 dB", ""},
        {"23dB", "K1TTT", 0, "", ""},
        {"no signal report", "K1TTT", 0, "", ""},
    };
    for (const char* localeName : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
        for (const Case& c : cases) {
            PacketSpot spot;
            spot.SetCallSign(QStringLiteral("OH2XX"));
            spot.SetFreq(14025.5);
            spot.SetQSXFreq(c.qsx);
            spot.SetBearing(47);
            spot.SetSunRise(12);
            spot.SetSunSet(20);
            spot.SetComment(QString::fromLatin1(c.comment));
            spot.Setspotter(QString::fromLatin1(c.spotter));
            spot.SetTimestamp(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC));
            const QStringList t = ListRowTexts(spot, 4.0, QStringLiteral("DL1OWN"));
            const QString freq = QString::fromLatin1(localeName) == QLatin1String("C") ? "14025.5" : "14025,5";
            EXPECT_EQ(t[kColFreq], freq + (c.qsx != 0 ? QStringLiteral(" ±") : QString())) << localeName;
            // Reading the text back must undo both the decimal sign of the locale and the " ±"
            // mark: "14025,5 ±" has to give 14025.5 again.
            EXPECT_EQ(FrequencyFromText(t[kColFreq]), 14025.5);
            EXPECT_EQ(t[kColSN], QString::fromLatin1(c.sn)) << c.comment;
            EXPECT_EQ(t[kColDir], QStringLiteral("047°") + QString::fromUtf8(c.dirSuffix)) << c.spotter;
            EXPECT_EQ(t[kColTS], QStringLiteral("03-07 090503"));
            EXPECT_EQ(t[kColMult], QStringLiteral("No"));
        }
    }
    // The default locale belongs to the whole process; left on de_DE, it would make later tests
    // write their numbers with a comma.
    QLocale::setDefault(QLocale::c());
}

TEST(AvailableSpotListRows, SunMarkAndColoursCountRoundTheClock) {
    // Times are hours with a decimal fraction, so 0.1667 is ten past midnight. 17.2 lies 0.8 hours
    // before the sunset at 18 and counts as near; 6 lies 1.5 hours before the sunrise at 7.5 and
    // does not.
    struct Case {
        double utc, rise, set;
        bool near;
    };
    // 23:30 is half an hour from a sunrise at 00:10; a plain difference would say 23 hours.
    for (const Case& c : {Case{23.5, 0.1667, 12, true}, Case{0.5, 23.8, 12, true}, Case{6, 7.5, 18, false},
                          Case{17.2, 5, 18, true}, Case{12, 0, 0, false}})
        EXPECT_EQ(IsNearSunriseOrSunset(c.utc, c.rise, c.set), c.near) << c.utc << " " << c.rise;
    EXPECT_EQ(ListRowColour(std::nullopt), QColor(0, 0, 255));
    EXPECT_EQ(ListRowColour(0), QColor(0, 0, 255));
    EXPECT_EQ(ListRowColour(1), QColor(255, 0, 0));
    EXPECT_EQ(ListRowColour(2), QColor(16, 192, 16));
    EXPECT_EQ(ListRowColour(3), QColor(16, 192, 16));
}

TEST(AvailableSpotListRows, BandOptionBits) {
    // PassesBandOption reads the mask as bits: 1 lets the focus band through, 2 the non-focus
    // band, and 4 shifted left by a row number the HF band of that row, with 160 m as row 0. A
    // mask of 0 sets no limit.
    BandOptionInput in;
    in.focusBand = 14;
    in.nonFocusBand = 7;
    in.so1v = false;
    struct Case {
        int mask;
        double band;
        bool warcFiltered;
        bool passes;
    };
    // 4 << 4 is the bit of row 4, 20 m, and 4 << 3 that of 30 m. With its own bit set, 30 m passes
    // while the WARC filter is off and fails while it is on; with mask 0 it passes even when
    // filtered. 4 << 8 belongs to 10 m, so 21 is refused.
    for (const Case& c : {Case{0, 10, true, true}, Case{1, 14, false, true}, Case{1, 7, false, false},
                          Case{2, 7, false, true}, Case{4, 1.8, false, true}, Case{4 << 4, 14, false, true},
                          Case{4 << 3, 10, false, true}, Case{4 << 3, 10, true, false}, Case{4 << 8, 21, false, false}}) {
        in.mask = c.mask;
        in.spotBand = c.band;
        in.warcFiltered = c.warcFiltered;
        EXPECT_EQ(PassesBandOption(in), c.passes) << c.mask << " " << c.band;
    }
    in.mask = 2;
    in.so1v = true;
    in.spotBand = 7;
    EXPECT_FALSE(PassesBandOption(in)) << "no non-focus radio in SO1V";
}

TEST(AvailableSpotListClicks, TargetRadioTable) {
    struct Case {
        StationMode mode;
        bool advanced, shift;
        double spotBand;
        int active;
        int target;
    };
    // Left radio on 20 m, right radio on 40 m.
    const Case cases[] = {
        {StationMode::SO2R, false, false, 7, 1, 2},   {StationMode::SO2R, false, true, 7, 1, 1},
        {StationMode::SO2R, false, false, 21, 1, 2},  {StationMode::SO2R, false, false, 21, 2, 1},
        {StationMode::SO2R, false, false, 14, 2, 1},  {StationMode::SO2V, true, false, 7, 1, 2},
        {StationMode::SO2V, true, false, 21, 1, 1},   {StationMode::SO2V, true, true, 21, 1, 2},
        {StationMode::SO2V, false, false, 7, 2, 1},   {StationMode::SO2V, false, true, 7, 1, 2},
        {StationMode::SO1V, false, true, 7, 2, 1},
    };
    // SO2R picks the radio already on the spot's band and, when neither is there, as for 21, the
    // inactive one; shift turns the choice round. Advanced SO2V keeps the active radio when
    // neither is on the band. Basic SO2V gives radio 1, or radio 2 with shift, even for 7, where
    // the right radio already is. SO1V gives radio 1 although shift is held and radio 2 is active.
    for (const Case& c : cases) {
        ClickTargetInput in{c.mode, c.advanced, c.shift, c.spotBand, 14, 7, c.active};
        EXPECT_EQ(ClickTargetRadio(in), c.target) << int(c.mode) << " " << c.spotBand << " shift " << c.shift;
    }
}

// ---- the window ----

// A radio that records what it is told instead of talking to a rig.
class SpotListFakeRadio : public RadioInterface {
public:
    using RadioInterface::RadioInterface;
    // One entry per call, in call order, with each bool written as 0 or 1: tuning to 14033 with
    // makeActive, switchToVfoB and removeQueued set is kept as "freq 14033 1011".
    QStringList calls;
    void SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB, bool removeQueued) override {
        calls << QStringLiteral("freq %1 %2%3%4%5").arg(kHz).arg(makeActive).arg(leaveSplit).arg(switchToVfoB).arg(removeQueued);
        // The frequency is stored as well as recorded, so code that later asks which band this
        // radio is on gets the tuned one. SetSplit does the same for split; SetMode only records.
        SetVFOAFrequency(kHz);
    }
    QString SetMode(const QString& mode, bool force, bool queue) override {
        calls << QStringLiteral("mode %1 %2%3").arg(mode).arg(force).arg(queue);
        return mode;
    }
    void SetSplit(bool on) override {
        calls << QStringLiteral("split %1").arg(on);
        SetIsSplit(on);
    }
};

// Notes the window's requests in place of the real services. QsyMainReceiver moves no radio, so in
// the click tests both radios stay on the bands SetUp gave them, whatever was clicked before.
class SpotListFakeServices : public Services {
public:
    QStringList calls;
    std::optional<BandModeFrequency> remembered;
    void QsyMainReceiver(RadioInterface& radio, const std::shared_ptr<PacketSpot>& spot, bool makeActive) override {
        calls << QStringLiteral("qsy %1 %2 %3").arg(radio.RadioNr()).arg(spot->CallSign()).arg(makeActive);
    }
    std::optional<BandModeFrequency> BandModeFrequencyFor(RadioInterface&, double, const QString& mode) override {
        calls << QStringLiteral("remembered ") + mode;
        return remembered;
    }
    void ReInitializeDigitalPortorLoad(int, const QString& mode) override { calls << QStringLiteral("digital ") + mode; }
    void CloseDigitalPortforModeChange(int) override { calls << QStringLiteral("close digital"); }
};

class SpotListStore : public PacketSpotManager {
public:
    int refreshes = 0;
    void Refresh(bool) override { ++refreshes; }
};

// Gives the window two recording radios, an empty spot store and a filter through the station and
// the globals. A test fills the store with Spot, opens the list with Window, then calls the
// handlers directly or emits the station's signals.
class AvailableSpotListTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        TovoLoggerCommon::LoadBandLists();
        // The shipped settings, so that the options are kept as the program keeps them.
        QFile shipped(QString::fromLocal8Bit(qgetenv("TOVO_SOURCE_DIR")) + QStringLiteral("/data/Default Settings.txt"));
        // If the file cannot be opened, SetUp ends here and the test body is skipped, but TearDown
        // still runs; it then meets a null window and empty pointers, which delete and reset
        // accept.
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        contest->SetMode(QStringLiteral("CW"));
        left = std::make_shared<SpotListFakeRadio>(1);
        right = std::make_shared<SpotListFakeRadio>(2);
        station->Setleftradio(left);
        station->Setrightradio(right);
        left->SetVFOAFrequency(14025);
        right->SetVFOAFrequency(7025);
        station->SetLeftContact(std::make_shared<Contact>());
        station->SetRightContact(std::make_shared<Contact>());
        store = std::make_unique<SpotListStore>();
        gSpotManager = store.get();
        filter = std::make_unique<SpotFilter>();
        gSpotFilter = filter.get();
        SetServices(&services);
    }
    void TearDown() override {
        // The window goes first, while the store, filter, services and station it works with still
        // exist. The globals do not own what they point to and are cleared before the store is
        // destroyed.
        delete window;
        SetServices(nullptr);
        gSpotFilter = nullptr;
        gSpotManager = nullptr;
        store.reset();
        gShowBandsOption = gShowModeOption = 0;
        gSO1V = true;
        gSO2R = gSO2V = false;
        ContactLogTest::TearDown();
    }
    // Built on the first call, so spots, station mode and locale set earlier are in force when the
    // list is first filled. The option is triggered only when unchecked, because a trigger flips
    // it.
    AvailableMultsAndQs& Window() {
        if (!window) {
            window = new AvailableMultsAndQs();
            // Every workable spot listed, not only the multipliers.
            if (!window->mnu_ShowQsAndMults->isChecked()) window->mnu_ShowQsAndMults->trigger();
        }
        return *window;
    }
    // mults is how many multipliers the spot counts for: 2 sets IsMult1 and IsMult2 and leaves
    // IsMult3 off. The minute after 10:00 UTC decides the place in a list sorted by time. Tests
    // that add a spot to an open window emit SpotsRefreshed before they use its row.
    std::shared_ptr<PacketSpot> Spot(const QString& call, double kHz, int mults = 0, int minute = 0,
                                     const QString& spotter = QStringLiteral("K1TTT")) {
        auto s = std::make_shared<PacketSpot>();
        s->SetCallSign(call);
        s->SetFreq(kHz);
        s->SetIsMult(mults > 0);
        s->SetIsMult1(mults >= 1);
        s->SetIsMult2(mults >= 2);
        s->SetIsMult3(mults >= 3);
        s->Setspotter(spotter);
        s->SetTimestamp(QDateTime(QDate(2026, 3, 7), QTime(10, minute), Qt::UTC));
        store->Add(s, false);
        return s;
    }
    QStringList Calls() {
        QStringList calls;
        for (int i = 0; i < Window().MultList->topLevelItemCount(); ++i)
            calls << Window().MultList->topLevelItem(i)->text(kColCall);
        return calls;
    }
    QTreeWidgetItem* Row(const QString& call) {
        for (int i = 0; i < Window().MultList->topLevelItemCount(); ++i)
            if (Window().MultList->topLevelItem(i)->text(kColCall) == call) return Window().MultList->topLevelItem(i);
        return nullptr;
    }
    // Calls the mouse handler directly with the centre of the call's row. ASSERT_NE returns from
    // this helper alone, so after a missing row the test goes on, already marked as failed.
    void Click(const QString& call, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTreeWidgetItem* row = Row(call);
        ASSERT_NE(row, nullptr) << call.toStdString();
        Window().MultList_MouseDown(button, mods, Window().MultList->visualItemRect(row).center());
    }

    std::shared_ptr<SpotListFakeRadio> left, right;
    std::unique_ptr<SpotListStore> store;
    std::unique_ptr<SpotFilter> filter;
    SpotListFakeServices services;
    AvailableMultsAndQs* window = nullptr;
};

TEST_F(AvailableSpotListTest, RowsColoursAndOrderFollowTheStore) {
    Spot("DL1AA", 14010, 0, 1);
    Spot("OH2BB", 14020, 1, 3);
    Spot("9A1A", 7010, 2, 2);
    Spot("CQ-Frequency", 14030);
    Spot("G3XX", 21010, 0, 4)->SetIsDupe(true);
    Window().resize(500, 800);
    EXPECT_EQ(Calls(), (QStringList{"OH2BB", "9A1A", "DL1AA"})) << "newest first";
    EXPECT_EQ(Window().MultList->headerItem()->text(kColTS), QStringLiteral("TS v"));
    EXPECT_EQ(Row("DL1AA")->foreground(kColCall).color(), QColor(0, 0, 255));
    EXPECT_EQ(Row("OH2BB")->foreground(kColFreq).color(), QColor(255, 0, 0));
    EXPECT_EQ(Row("9A1A")->foreground(kColSN).color(), QColor(16, 192, 16));
    EXPECT_EQ(Row("9A1A")->text(kColMult), QStringLiteral("Yes - 2"));
    EXPECT_NE(Row("9A1A")->foreground(kColMult).color(), QColor(16, 192, 16));

    // "Freq" sorts on the hidden key in the order in use, then flips.
    Window().MultList_ColumnClick(kColFreq);
    // The first click takes over the descending order of the time column: 14020, 14010, 7010.
    // Compared as plain text, "7010" would come out on top, since 7 sorts after 1.
    EXPECT_EQ(Calls(), (QStringList{"OH2BB", "DL1AA", "9A1A"}));
    EXPECT_EQ(Window().MultList->headerItem()->text(kColFreq), QStringLiteral("Freq v"));
    EXPECT_EQ(Window().MultList->headerItem()->text(kColTS), QStringLiteral("TS"));
    Window().MultList_ColumnClick(kColFreq);
    EXPECT_EQ(Calls(), (QStringList{"9A1A", "DL1AA", "OH2BB"}));
    EXPECT_EQ(Window().MultList->headerItem()->text(kColFreq), QStringLiteral("Freq ^"));

    // Tool tips follow the pointer and the option.
    Window().MultList_MouseMove(Window().MultList->visualItemRect(Row("DL1AA")).center());
    EXPECT_TRUE(Window().MultList->toolTip().startsWith(QStringLiteral("DL1AA "))) << Window().MultList->toolTip().toStdString();
    Window().mnu_ShowToolTips->trigger();
    Window().MultList_MouseMove(Window().MultList->visualItemRect(Row("DL1AA")).center());
    EXPECT_TRUE(Window().MultList->toolTip().isEmpty());
}

TEST_F(AvailableSpotListTest, StationEventsReplaceAndRemoveRows) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Spot("DL1AA", 14010.5);
    Spot("DL1AA", 7010);
    Spot("OH2BB", 14020, 1);
    Window();
    ASSERT_EQ(Calls().size(), 3);
    EXPECT_EQ(Row("OH2BB")->text(kColFreq), QStringLiteral("14020,0"));
    EXPECT_NE(Window().SpotForRow(Row("OH2BB")), nullptr);

    // A re-announced spot takes the place of its row.
    auto again = std::make_shared<PacketSpot>();
    again->SetCallSign(QStringLiteral("OH2BB"));
    // This is 2 kHz above the stored 14020, and the test does not add the spot to the store; the
    // signal alone must replace the row.
    again->SetFreq(14022);
    again->SetIsMult(true);
    again->SetIsMult1(true);
    emit station->StationSpotted(again);
    EXPECT_EQ(Calls().count(QStringLiteral("OH2BB")), 1);
    EXPECT_EQ(Row("OH2BB")->text(kColFreq), QStringLiteral("14022,0"));

    // A logged contact removes its call's rows on its band only.
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign(QStringLiteral("DL1AA"));
    // The contact is on 14011 and the spot on 14010.5, so the match has to be made by band, not by
    // equal frequency.
    contact->SetFreq(14011);
    emit station->ContactLogged(contact);
    EXPECT_EQ(Calls().count(QStringLiteral("DL1AA")), 1);
    EXPECT_EQ(Window().SpotForRow(Row("DL1AA"))->Freq(), 7010);

    // With only multipliers shown, a worked multiplier drops the rows no longer wanted.
    Window().mnu_ShowQsAndMults->trigger();
    EXPECT_EQ(Calls(), QStringList{"OH2BB"});
    // The key uses 14020, the frequency under which Spot stored it, not the announced 14022. The
    // flag must be cleared before MultWorked is emitted, as the window judges the row by it.
    store->item(PacketSpotManager::KeyFor(QStringLiteral("OH2BB"), 14020))->SetIsMult(false);
    emit station->MultWorked(contact);
    EXPECT_TRUE(Calls().isEmpty());
    QLocale::setDefault(QLocale::c());
}

TEST_F(AvailableSpotListTest, LeftClickTunesTheTargetRadio) {
    gSO1V = false;
    gSO2R = true;
    station->SetActiveRadio(left);
    Spot("DL1AA", 7010);
    Spot("OH2BB", 21010);
    Window();
    // Radio 1 is active on 20 m. 7010 is on the band of radio 2, so that one is asked for; shift
    // turns this into radio 1. On 21010 neither radio is there, which gives the inactive radio 2.
    // The last digit of each record is makeActive, on for left clicks.
    Click("DL1AA");
    Click("DL1AA", Qt::LeftButton, Qt::ShiftModifier);
    Click("OH2BB");
    EXPECT_EQ(services.calls, (QStringList{"qsy 2 DL1AA 1", "qsy 1 DL1AA 1", "qsy 2 OH2BB 1"}));
    EXPECT_EQ(Window().TargetRadioNr(), 2);
    EXPECT_EQ(station->SelectedSpot()->CallSign(), QStringLiteral("OH2BB"));

    // Right click QSY: refused on the active radio's band, the other radio elsewhere.
    services.calls.clear();
    // With this option on, a right click tunes instead of opening the menu. The 0 at the end of
    // the expected record means that the other radio is tuned without becoming active.
    Window().mnu_RightClickQSY->trigger();
    Spot("G3XX", 14030);
    emit station->SpotsRefreshed();
    Click("G3XX", Qt::RightButton);
    Click("DL1AA", Qt::RightButton);
    EXPECT_EQ(services.calls, QStringList{"qsy 2 DL1AA 0"});
    EXPECT_FALSE(Window().mnu_Options->isVisible());

    // SO1V: always the left radio, and no non-focus entry.
    services.calls.clear();
    gSO2R = false;
    gSO1V = true;
    Click("DL1AA", Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(services.calls, QStringList{"qsy 1 DL1AA 1"});
    Window().PrepareOptionsMenu();
    EXPECT_FALSE(Window().mnu_ShowNonFocus->isEnabled());
}

TEST_F(AvailableSpotListTest, BlacklistEntriesUseBoundValues) {
    filter->SetIsBlacklistSpots(true);
    filter->SetIsBlacklistSpotters(true);
    Spot("O'BRIEN", 14010, 0, 1, QStringLiteral("W3LPL-2"));
    Spot("OH2BB", 14020, 0, 2, QStringLiteral("W3LPL-2"));
    Window();
    // The entries name the row's call and spotter while the menu is open.
    const auto blacklistFromMenu = [&](const QString& call, QAction* entry) {
        // The click comes first because it writes the row's call and spotter into the entries, and
        // the trigger has to come while they are still there. Once the menu is hidden they go back
        // to a plain, disabled form; processEvents lets work queued by the closing run before the
        // next click.
        Click(call, Qt::RightButton);
        EXPECT_TRUE(Window().mnu_Options->isVisible());
        entry->trigger();
        Window().mnu_Options->hide();
        QCoreApplication::processEvents();
    };
    Click("OH2BB", Qt::RightButton);
    EXPECT_EQ(Window().mnu_BlacklistSpot->text(), QStringLiteral("Blacklist callsign OH2BB"));
    EXPECT_EQ(Window().mnu_BlacklistSpotter->text(), QStringLiteral("Blacklist all spots from W3LPL"));
    Window().mnu_Options->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(Window().mnu_BlacklistSpot->text(), QStringLiteral("Blacklist callsign"));
    EXPECT_FALSE(Window().mnu_BlacklistSpot->isEnabled());

    blacklistFromMenu("O'BRIEN", Window().mnu_BlacklistSpot);
    blacklistFromMenu("OH2BB", Window().mnu_BlacklistSpot);
    // The spot went away with the first blacklisting, so it is put back to blacklist the same call
    // twice; the Lookup table must still hold one record for it.
    Spot("OH2BB", 14020, 0, 2, QStringLiteral("W3LPL-2"));
    emit station->SpotsRefreshed();
    blacklistFromMenu("OH2BB", Window().mnu_BlacklistSpot);
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select Abbreviation, Key from Lookup where Type = 'BADSPOTS' order by Abbreviation"));
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(QStringLiteral("Abbreviation")).toString();
    EXPECT_EQ(rows, (QStringList{"O'BRIEN", "OH2BB"}));
    EXPECT_EQ(store->count(), 0);

    Spot("DL1AA", 14030, 0, 3, QStringLiteral("W3LPL-2"));
    emit station->SpotsRefreshed();
    blacklistFromMenu("DL1AA", Window().mnu_BlacklistSpotter);
    // Three callsign entries and one spotter entry have been triggered by now, so a count of 1
    // means that only the spotter entry asks the store for a refresh.
    EXPECT_EQ(store->refreshes, 1);
    EXPECT_FALSE(filter->IsUseableSpot(QStringLiteral("K9ZZ"), 14000, 0, QStringLiteral("W3LPL-3"), QString()));
    EXPECT_TRUE(filter->IsUseableSpot(QStringLiteral("K9ZZ"), 14000, 0, QStringLiteral("W3LPM-3"), QString()));
}

TEST_F(AvailableSpotListTest, OptionEntriesKeepTheirSettings) {
    Spot("DL1AA", 14010);
    Spot("OH2BB", 7020);
    Window();
    // A band entry flips its bit in the mask: index 4 sets 4 << 4, which is 64, and leaves the 20
    // m row alone in the list. The second trigger clears the bit; mask 0 lists both bands again,
    // yet "Show All Bands" stays unchecked.
    Window().mnu_Band[4]->trigger();
    EXPECT_EQ(gShowBandsOption, 4 << 4);
    EXPECT_EQ(Calls(), QStringList{"DL1AA"});
    Window().mnu_Band[4]->trigger();
    EXPECT_EQ(gShowBandsOption, 0);
    EXPECT_FALSE(Window().mnu_ShowAllBands->isChecked());
    EXPECT_EQ(Calls().size(), 2);
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Show Bands Option"), QStringLiteral("x")), QStringLiteral("0"));

    // The last two mode entries run against their option numbers: index 5 gives option 6 and index
    // 6 gives option 5. They exclude each other, so the second choice unchecks the first.
    Window().mnu_Mode[5]->trigger();
    EXPECT_EQ(gShowModeOption, 6);
    Window().mnu_Mode[6]->trigger();
    EXPECT_EQ(gShowModeOption, 5);
    EXPECT_FALSE(Window().mnu_Mode[5]->isChecked());

    gSO1V = false;
    gSO2V = true;
    Window().setWindowTitle(QStringLiteral("Available - 0 Mults 0 Qs"));
    Window().PrepareOptionsMenu();
    Window().mnu_AdvSO2V->trigger();
    EXPECT_TRUE(Window().windowTitle().endsWith(QStringLiteral("(Advanced VFO Control)")));
}

TEST_F(AvailableSpotListTest, BandButtonsTuneWithinTheSubBand) {
    using TovoLoggerCommon::SubBandEdge;
    using TovoLoggerCommon::SubBandTable;
    Window();
    const int b20 = 4;  // row of 14000 kHz, first column
    const double low = TovoLoggerCommon::SubBandLowEdge(14000, QString());
    const double high = TovoLoggerCommon::SubBandHighEdge(14000, QString());
    struct Case {
        std::optional<double> remembered;
        double tuned;
    };
    // A remembered frequency inside the sub-band is used as it is; one 5 kHz below or above is
    // pulled to the nearer edge. With none remembered, the frequency comes from the CW table, as
    // the contest mode is CW.
    for (const Case& c : {Case{14033, 14033}, Case{low - 5, low}, Case{high + 5, high},
                          Case{std::nullopt, SubBandEdge(SubBandTable::CW, TovoLoggerCommon::BandIndexFromFreq(14000), false)}}) {
        left->calls.clear();
        services.remembered.reset();
        if (c.remembered) services.remembered = BandModeFrequency{*c.remembered, QStringLiteral("CW")};
        Window().BandBtn_MouseDown(b20, Qt::LeftButton);
        ASSERT_FALSE(left->calls.isEmpty());
        // After the frequency, "10" is makeActive on and leaveSplit off. Then comes switchToVfoB,
        // 1 when a frequency was remembered and 0 otherwise, and last removeQueued, 1 in both
        // cases.
        EXPECT_EQ(left->calls.first(), QStringLiteral("freq %1 10%2").arg(c.tuned).arg(c.remembered ? "11" : "01"));
    }

    // The digital pair: the column picks the engine of the digital window.
    log->SetModeCategory(QStringLiteral("DIGITAL"));
    contest->SetMode(QStringLiteral("BOTH"));
    emit station->ContestChanged(contest, false);
    services.calls.clear();
    services.remembered.reset();
    // Buttons are numbered down each column in turn, so kRows + 4 is 13, the 20 m row of the
    // second column. The engine is asked for before the remembered frequency is looked up and once
    // more afterwards.
    Window().BandBtn_MouseDown(kRows + b20, Qt::LeftButton);
    EXPECT_EQ(services.calls, (QStringList{"digital PSK", "remembered PSK31", "digital PSK"}));

    // SO2R: never both radios on one band; split goes off even when the other radio is tuned.
    gSO1V = false;
    gSO2R = true;
    right->calls.clear();
    left->SetIsSplit(true);
    station->SetFocusWindowNr(1);
    Window().BandBtn_MouseDown(b20, Qt::RightButton);
    EXPECT_TRUE(right->calls.isEmpty());
    Window().BandBtn_MouseDown(b20 - 2, Qt::LeftButton);  // 40 m, where the right radio is
    Window().BandBtn_MouseDown(b20 + 2, Qt::RightButton);  // 15 m
    EXPECT_TRUE(left->calls.contains(QStringLiteral("split 0")));
    EXPECT_FALSE(right->calls.isEmpty());
}

}  // namespace
