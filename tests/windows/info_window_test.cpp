// The info window over a fixture log at fixed moments: the four rate boxes and their colours
// against the hourly goal, the goal lookup by contest day and hour, the caption's serial,
// the band-change colours and band timer, the message list's rules, the View items' layout
// and the reverse-beacon page address.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "windows/import_goals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "network/serial_numbers_table.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "windows/info_rates.h"
#include "windows/info_window.h"

namespace {

// Each test gets its own log, a radio on 14025 kHz CW and a clock that stands still at now. The
// window is built only when a test first calls Window(), so goals and contacts can be put in the
// log before it exists.
class InfoWindowTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        radio1 = std::make_shared<RadioInterface>(1);
        station->Setleftradio(radio1);
        radio1->SetVFOAFrequency(14025);
        radio1->SetMode(QStringLiteral("CW"));
        station->SetLeftContact(std::make_shared<Contact>());
        // The shipped settings, so that the View items are kept as the program keeps them.
        QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Default Settings.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        // The settings path is a global. It is kept here and put back in TearDown, so that choices
        // saved by a test go to its own file and do not reach later tests.
        savedIni = gIniFilePath;
        gIniFilePath = DataFile("Tovo Logger.ini");
        // 2026-05-30 is a Saturday: contest day 1.
        SetNow("2026-05-30 13:29:30");
        // The lambda reads now at each call, so a later SetNow moves the clock without setting the
        // source again. It holds this, which is why TearDown has to take it out before the fixture
        // dies.
        CW::SetUtcNowSource([this] { return now; });
    }
    void TearDown() override {
        // The window goes first, while the log, the station and the clock source are still there.
        // A test that never called Window() leaves null here, and deleting null does nothing.
        delete window;
        CW::SetUtcNowSource({});
        gLastQSONr[1] = 0;
        gIniFilePath = savedIni;
        ContactLogTest::TearDown();
    }
    void SetNow(const QString& text) { now = At(text); }
    // Builds the window on the first call and returns the same one afterwards. A test that needs a
    // second window must delete the first and set the pointer to null.
    InfoWindow& Window() {
        if (!window) window = new InfoWindow();
        return *window;
    }
    // Contacts at these seconds before now.
    void LogAgo(std::initializer_list<int> secondsAgo) {
        int i = 0;
        for (int s : secondsAgo)
            Logged(QStringLiteral("DL%1AA").arg(++i),
                   now.addSecs(-s).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    // The hour code is the contest day followed by the two-digit UTC hour: 113 is 13 UTC on day 1,
    // 200 is 00 UTC on day 2. The goal itself is stored as text in the Key column.
    void Goal(const QString& hourCode, int goal) {
        db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, [Key]) values ('Goal', ?, ?)"),
                    {hourCode, QString::number(goal)});
    }

    std::shared_ptr<RadioInterface> radio1;
    InfoWindow* window = nullptr;
    QDateTime now;
    QString savedIni;
};

// The cases call RateOfLastQsos directly. After the loop the log still holds the ten contacts of
// the last case, and the window checks at the end are worked out from those.
TEST_F(InfoWindowTest, LastTenRateFollowsBreaksAndTheOneMinuteFloor) {
    struct Case {
        const char* what;
        std::vector<int> ago;
        double expected;
    };
    // Ten contacts in the last five minutes, nine of them in the last four: the ninth-last is
    // 230 s ago.
    const std::vector<Case> cases{
        {"empty log", {}, 0},
        {"last contact beyond the off time", {31 * 60}, 0},
        {"one contact 10 s ago", {10}, 120},
        {"ten within five minutes", {10, 40, 70, 100, 130, 160, 190, 200, 230, 290}, 10 * 3600.0 / 230},
    };
    for (const Case& c : cases) {
        db->Execute(QStringLiteral("delete from ZUZOR"));
        int i = 0;
        for (int s : c.ago)
            Logged(QStringLiteral("K%1X").arg(++i), now.addSecs(-s).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_DOUBLE_EQ(InfoRates::RateOfLastQsos(10, now), c.expected) << c.what;
    }
    // The window shows the nearest whole number, coloured against the goal.
    Goal("113", 100);
    Window().UpdateRates();
    // 36000 / 230 is 156.52, shown as 157. That is above the goal of 100, so the box is green,
    // while ten contacts in the last hour fall far short of it.
    EXPECT_EQ(Window().Last10->text(), "157");
    EXPECT_EQ(Window().Last10->palette().color(QPalette::Base), InfoRates::kGood);
    EXPECT_EQ(Window().OneHour->text(), "10");
    EXPECT_EQ(Window().OneHour->palette().color(QPalette::Base), InfoRates::kBad);
    EXPECT_EQ(Window().HourLbl->text(), "12:29");
    EXPECT_EQ(Window().ClockHourLbl->text(), "13:00");
    EXPECT_EQ(Window().EditGoals->text(), "Goal = 100");
}

// Before anything arrives each message line says what it will show, and the rate captions
// stand over their own boxes without running into each other.
TEST_F(InfoWindowTest, EmptyLinesSayWhatTheyShowAndRateCaptionsKeepApart) {
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Window().UpdateRates();
    for (int i = 0; i < 4; ++i) {
        QLabel* line = Window().Label1[size_t(i)];
        SCOPED_TRACE(i);
        ASSERT_TRUE(line->isVisible());
        ASSERT_TRUE(line->text().isEmpty());
        EXPECT_FALSE(line->property("placeholderText").toString().isEmpty());
        // The label's text is empty either way, so the label is drawn into an image and searched
        // for one dark pixel to show that the hint is really painted.
        const QImage picture = line->grab().toImage();
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x) drawn = qGray(picture.pixel(x, y)) < 128;
        EXPECT_TRUE(drawn);
    }
    // The captions' texts, left to right, each over its box and clear of the next.
    QList<QRect> texts;
    // The order must match the boxes below, as texts and boxes are paired by index. alignedRect
    // gives the space the words take up inside the label, because two labels may touch while their
    // words stay apart.
    for (const QString& name : {QStringLiteral("Last 10"), QStringLiteral("Last 100")})
        for (QLabel* l : Window().RatesFrame->findChildren<QLabel*>())
            if (l->text() == name) texts << QStyle::alignedRect(Qt::LeftToRight, l->alignment(),
                                                                l->fontMetrics().size(0, l->text()), l->geometry());
    for (QLabel* l : {Window().HourLbl, Window().ClockHourLbl})
        texts << QStyle::alignedRect(Qt::LeftToRight, l->alignment(), l->fontMetrics().size(0, l->text()), l->geometry());
    ASSERT_EQ(texts.size(), 4);
    const QLineEdit* boxes[] = {Window().Last10, Window().Last100, Window().OneHour, Window().ClockHour};
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(texts[i].center().x() - boxes[i]->geometry().center().x()), 2) << i;
        if (i > 0) EXPECT_LT(texts[i - 1].right(), texts[i].left()) << i;
    }
}

// The goal for the clock hour grows with the minutes, here to 50. Reaching it gives kGood, 25 to
// 49 contacts give kWarning, and 24 or fewer give kBad.
TEST_F(InfoWindowTest, ClockHourIsComparedWithTheGoalSoFar) {
    // Goal 100 at minute 29: the box is held against 50.
    Goal("113", 100);
    struct Case {
        int contacts;
        QColor colour;
    };
    for (const Case& c : std::vector<Case>{{50, InfoRates::kGood}, {49, InfoRates::kWarning},
                                           {25, InfoRates::kWarning}, {24, InfoRates::kBad}, {0, InfoRates::kBad}}) {
        db->Execute(QStringLiteral("delete from ZUZOR"));
        // The contacts are 30 s apart, so 50 of them reach back 49 * 30 = 1470 s, to 13:05:00, and
        // all fall in the clock hour that began at 13:00.
        for (int i = 0; i < c.contacts; ++i)
            Logged(QStringLiteral("K%1Y").arg(i), now.addSecs(-i * 30).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Window().UpdateRates();
        EXPECT_EQ(Window().ClockHour->text(), QString::number(c.contacts));
        EXPECT_EQ(Window().ClockHour->palette().color(QPalette::Base), c.colour) << c.contacts;
    }
}

// 15:59 still falls under the 13 UTC row and 16:00 takes the 16 UTC row. 02:00 on the second day
// keeps that row, because its code 202 comes after 116 and no other row lies between.
TEST_F(InfoWindowTest, GoalIsTheLatestRowAtOrBeforeTheHour) {
    Goal("113", 120);
    Goal("116", 90);
    struct Case {
        const char* at;
        int goal;
    };
    // At 12 UTC no row matches and the goal found before (none yet) stays.
    for (const Case& c : std::vector<Case>{{"2026-05-30 12:10:00", 0},
                                           {"2026-05-30 13:10:00", 120},
                                           {"2026-05-30 15:59:00", 120},
                                           {"2026-05-30 16:00:00", 90},
                                           {"2026-05-31 02:00:00", 90}}) {
        SetNow(c.at);
        EXPECT_EQ(Window().GoalForHour(), c.goal) << c.at;
    }
    // A goal changed in the same hour shows once the window forgets the hour, as after editing.
    SetNow("2026-05-31 00:30:00");
    // This call makes the window remember 90 for the hour, so the row added next is not seen until
    // ForgetGoal.
    EXPECT_EQ(Window().GoalForHour(), 90);
    Goal("200", 150);
    EXPECT_EQ(Window().GoalForHour(), 90);
    Window().ForgetGoal();
    Window().UpdateRates();
    EXPECT_EQ(Window().EditGoals->text(), "Goal = 150");
}

// The serial shown is the last one plus one. The leading zeros do not fill a fixed width: 5 shows
// as 005, 42 as 0042 and 123 as 0123.
TEST_F(InfoWindowTest, CaptionCarriesTheNextSerial) {
    log->SetSentExchange(QStringLiteral("001"));
    for (const auto& [last, tail] : std::vector<std::pair<int, QString>>{{41, "0042"}, {4, "005"}, {122, "0123"}}) {
        gLastQSONr[1] = last;
        Window().UpdateCaption();
        EXPECT_TRUE(Window().windowTitle().startsWith("Info - DL1OWN - Exch: ")) << Window().windowTitle().toStdString();
        EXPECT_TRUE(Window().windowTitle().endsWith(" " + tail)) << Window().windowTitle().toStdString();
    }
    log->SetSentExchange(QStringLiteral("DL"));
    Window().UpdateCaption();
    EXPECT_TRUE(Window().windowTitle().endsWith(" DL"));
    EXPECT_EQ(InfoRates::CaptionText("K1AA", true, "CW", "14", 1), "Info - K1AA - Exch: 599 14");
    EXPECT_EQ(InfoRates::CaptionText("K1AA", true, "USB", "14", 1), "Info - K1AA - Exch: 59 14");
}

TEST_F(InfoWindowTest, BandChangeColoursAndBandTimer) {
    // A limit of 8: green up to 6, yellow at 7, pink from 8.
    for (const auto& [count, colour] : std::vector<std::pair<int, QColor>>{
             {0, InfoRates::kGood}, {6, InfoRates::kGood}, {7, InfoRates::kWarning}, {8, InfoRates::kBad}, {9, InfoRates::kBad}})
        EXPECT_EQ(InfoRates::BandChangesColour(count, 8), colour) << count;
    struct Case {
        qint64 seconds;
        const char* text;
        QColor colour;
    };
    // The timer counts 600 s down: 600 - 539 = 61 s gives 01:01. It is kBad while a full minute or
    // more is left, kWarning in the last minute and kGood from zero, where the text stays at
    // 00:00.
    for (const Case& c : std::vector<Case>{{0, "10:00", InfoRates::kBad},
                                           {539, "01:01", InfoRates::kBad},
                                           {540, "01:00", InfoRates::kBad},
                                           {541, "00:59", InfoRates::kWarning},
                                           {600, "00:00", InfoRates::kGood},
                                           {601, "00:00", InfoRates::kGood}}) {
        const auto timer = InfoRates::BandTimerFor(10, c.seconds);
        EXPECT_EQ(timer.text, c.text) << c.seconds;
        EXPECT_EQ(timer.colour, c.colour) << c.seconds;
    }
}

TEST_F(InfoWindowTest, BandChangeCounterShowsForLimitedCategories) {
    struct Case {
        const char* contest;
        const char* operatorCategory;
        const char* transmitter;
        bool counterShown;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"SPDX", "SINGLE-OP", "ONE", true, "B/M Chgs"},
                                           {"IOTA", "MULTI-OP", "ONE", true, "B/M Chgs"},
                                           {"CQWPXCW", "MULTI-OP", "ONE", true, "Band Chgs"},
                                           {"TEST", "SINGLE-OP", "ONE", false, "Band Chgs"}}) {
        log->SetContestName(c.contest);
        log->SetOperatorCategory(c.operatorCategory);
        log->SetTransmitterCategory(c.transmitter);
        Window().ShowBandChangeControls();
        // isHidden and not isVisible: the window itself is not shown here, so isVisible would be
        // false for the counter in all four cases.
        EXPECT_EQ(!Window().BandChanges->isHidden(), c.counterShown) << c.contest;
        EXPECT_EQ(Window().BandChangelbl->text(), c.label) << c.contest;
    }
}

TEST_F(InfoWindowTest, MessageListRules) {
    InfoWindow& w = Window();
    emit station->MessageArrived("WWV DE K1AA: SFI=150", 0);
    emit station->MessageArrived("WCY DE DK0WCY", 0);
    emit station->MessageArrived("", 0);
    EXPECT_EQ(w.MessageText(), "");
    emit station->MessageArrived("[Run] <b>hi</b> & more", 255);
    emit station->MessageArrived(".", 0);
    emit station->MessageArrived("two\r\nlines", 16711680);
    // Angle brackets and the ampersand come out as typed. A message of a single dot ends without a
    // line break, so the next one follows on the same line, and a carriage return with line feed
    // counts as one break.
    EXPECT_EQ(w.MessageText(), "13:29:30 [Run] <b>hi</b> & more\n13:29:30 .13:29:30 two\nlines");

    // Past 40000 characters the box keeps its last 37000.
    w.MsgTextBox->clear();
    // With the time and a space in front (9) and the line break behind (1) each message takes 1000
    // characters, so the 41st brings the box to 41000, past the limit.
    const QString chunk(990, QLatin1Char('x'));
    for (int i = 0; i < 41; ++i) emit station->MessageArrived(chunk, 0);
    const int length = int(w.MessageText().size());
    EXPECT_LE(length, 37000);
    EXPECT_GT(length, 36000);
    EXPECT_TRUE(w.MessageText().endsWith(chunk + "\n"));
    w.mnu_ClearMessages->trigger();
    EXPECT_EQ(w.MessageText(), "");
}

TEST_F(InfoWindowTest, ViewItemsHideSectionsAndTheRestMovesUp) {
    InfoWindow& w = Window();
    w.show();
    const int statusWithRates = w.Status->y();
    EXPECT_FALSE(w.RatesFrame->isHidden());
    w.mnu_RatesSection->trigger();
    // The default given here, True, differs from the expected value, so a choice that was not
    // saved would fail the test.
    EXPECT_EQ(CommonWithVemb::GetSetting("RatesSectionVisible", "True"), "False");
    w.LayoutSections();
    EXPECT_TRUE(w.RatesFrame->isHidden());
    EXPECT_TRUE(w.SetGoal->isHidden());
    EXPECT_LT(w.Status->y(), statusWithRates);
    const int countryLine = w.Label1[1]->y();
    w.mnu_CountryInfo->trigger();
    w.LayoutSections();
    EXPECT_TRUE(w.Label1[1]->isHidden());
    EXPECT_EQ(w.Label1[2]->y(), countryLine);  // the sun line takes its place
    w.mnu_Messages->trigger();
    w.LayoutSections();
    EXPECT_TRUE(w.MsgTextBox->isHidden());
    // A window opened later starts with the saved choices.
    delete window;
    // Null makes the next Window() build a new one, which takes its check marks from the settings.
    // The sunrise item was not touched and is still checked.
    window = nullptr;
    EXPECT_FALSE(Window().mnu_RatesSection->isChecked());
    EXPECT_TRUE(Window().mnu_SunriseSunset->isChecked());
}

// An & left as it is would start a new parameter and a # would begin the fragment, so the call has
// to be encoded to arrive whole.
TEST_F(InfoWindowTest, ReverseBeaconPageEncodesTheCall) {
    const QUrl page = InfoWindow::RbnSpotPage("K1&A/P#x");
    EXPECT_EQ(page.path(), "/dxsd1/dxsd1.php");
    const QUrlQuery query(page);
    EXPECT_EQ(query.queryItemValue("c", QUrl::FullyDecoded), "K1&A/P#x");
    EXPECT_EQ(query.queryItemValue("f"), "0");
    EXPECT_EQ(query.queryItemValue("t"), "dx");
    EXPECT_FALSE(page.toString(QUrl::FullyEncoded).contains("&A"));
}

// The filled circled numbers do not form one run in Unicode: 0, 1 to 10 and 11 onwards stand
// apart, so one glyph of each run is checked. The set drops duplicates, and its size shows that no
// two stations share a glyph.
TEST_F(InfoWindowTest, StationGlyphsAreDistinct) {
    QStringList glyphs;
    for (int n = 0; n < InfoWindow::kMaxStations; ++n) glyphs << InfoWindow::StationGlyph(n);
    EXPECT_EQ(glyphs[0], QString(QChar(0x24FF)));
    EXPECT_EQ(glyphs[1], QString(QChar(0x2776)));
    EXPECT_EQ(glyphs[12], QString(QChar(0x24EC)));
    EXPECT_EQ(QSet<QString>(glyphs.begin(), glyphs.end()).size(), InfoWindow::kMaxStations);
}

TEST_F(InfoWindowTest, GoalsCountFromALogWhosePathHoldsAnApostrophe) {
    // 4000 s before 13:29:30 is 12:22:50, so one contact falls in hour 112 and two in hour 113.
    LogAgo({10, 20, 4000});
    QTemporaryDir dir;
    const QString path = dir.filePath("o'brien's log.db");
    // This writes a copy of the database to a new file. The path is a bound value, so its
    // apostrophe needs no doubling.
    db->Execute(QStringLiteral("vacuum into ?"), {path});
    const auto other = DBInterface::Database::Open(path, DBInterface::Database::Access::ReadOnly);
    const auto rows = Goals::CountGoalsFromLog(*other, log->ContestNR(), Goals::BandCondition(0));
    EXPECT_EQ(rows, (QVector<Goals::GoalRow>{{112, 1}, {113, 2}}));
    Goals::ReplaceGoals(*db, rows);
    EXPECT_EQ(Window().GoalForHour(), 2);
}

}  // namespace
