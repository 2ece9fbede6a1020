// The station dialog: the section against the call's country, the longitude's sign, the
// rover location, grid and position kept in step, and the close checks.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "station/station.h"
#include "config/station_dialog.h"
#include "logdb/country.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// Drives the station dialog over a started program and judges it by three things: the dialog's
// result, the message boxes recorded, and the Station row read back by SQL. SetUp starts the
// program once for each test and empties the box record, so what a test finds there comes from its
// own dialog. Most tests build a filled dialog with Dialog(), change a field, call the OK or
// Cancel handler and look at the box titles, which tell which check spoke. Stored values are read
// from the database and not from the dialog, so a refusal also has to leave the row alone.
class StationDialogTest : public DialogTest::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        WriteDataFile("I am QQ0QQQ.txt", "");
        PrepareCountries();
        ASSERT_NE(Start(), nullptr);
        // The file has to be in place while Start() runs and is gone before the test body, so the
        // dialogs built by the tests work without it.
        QFile::remove(DataFile("I am QQ0QQQ.txt"));
        MsgBoxRecorder::Clear();
    }
    static QString PrefixOf(const QString& call) {
        Country c;
        c.FindCountry(call);
        return c.CountryPrefix();
    }
    // A dialog with a call, section and position typed in.
    std::unique_ptr<StationDialog> Dialog(const QString& call, const QString& section, const QString& lat = "42",
                                          const QString& lon = "71") {
        auto d = std::make_unique<StationDialog>();
        d->CallSign->setText(call);
        d->ARRLSection->setText(section);
        d->Latitude->setText(lat);
        d->Longitude->setText(lon);
        return d;
    }
};

TEST_F(StationDialogTest, TheSectionMustFitTheCallsCountry) {
    // These three asserts check the country data first. If a call resolved to another prefix, the
    // cases below would fail for a reason that has nothing to do with sections.
    ASSERT_EQ(PrefixOf("K1ABC"), "K");
    ASSERT_EQ(PrefixOf("KL7ABC"), "KL");
    ASSERT_EQ(PrefixOf("VE3ABC"), "VE");
    const QString mismatch = "Invalid Callsign or ARRL Section";
    struct Case {
        const char* call;
        const char* section;
        const char* lon;
        QString refusal;  // title of the refusing box, "" when stored
        bool notice;      // the consistency notice is shown
    };
    // Longitudes count west as positive, so each case has the sign of its country: 71 for K1ABC,
    // -10 for DL1ABC. PAC with K1ABC is the one case that is stored and still brings the notice.
    const Case cases[] = {
        {"K1ABC", "EMA", "71", "", false},
        {"K1ABC", "MA", "71", "Invalid ARRL Section", false},
        {"K1ABC", "PAC", "71", "", true},
        {"K1ABC", "ONS", "71", mismatch, false},
        {"VE3ABC", "ONS", "79", "", false},
        {"KL7ABC", "DX", "150", mismatch, false},
        {"DL1ABC", "DX", "-10", "", false},
        {"DL1ABC", "XYZ", "-10", "Invalid ARRL Section Entry", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.section);
        MsgBoxRecorder::Clear();
        auto d = Dialog(c.call, c.section, "45", c.lon);
        d->OKBtn_Click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(d->result(), QDialog::Accepted) << Boxes().join("|").toStdString();
            EXPECT_EQ(Sql("select Call from Station").toString(), c.call);
            EXPECT_EQ(Sql("select ARRLSection from Station").toString(), c.section);
        } else {
            EXPECT_NE(d->result(), QDialog::Accepted);
            ASSERT_FALSE(Titles().isEmpty());
            EXPECT_EQ(Titles().first(), c.refusal);
        }
        // Compared for every case, the refused ones too, so a notice shown beside a refusal also
        // fails.
        EXPECT_EQ(Titles().contains("Call Prefix Inconsistency Detected"), c.notice);
    }
}

TEST_F(StationDialogTest, AnEastLongitudeTypedPositiveIsOfferedTheMinusSign) {
    ASSERT_EQ(PrefixOf("SP9ABC"), "SP");
    // The answer must be queued before OK, because the question is asked while OKBtn_Click runs.
    MsgBoxRecorder::QueueAnswer(vbYes);
    auto d = Dialog("SP9ABC", "DX", "50", "20");
    d->OKBtn_Click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Boxes().first(), "East longitude needs to be entered as a Negative number!\r\n\r\nFix?");
    EXPECT_DOUBLE_EQ(Sql("select Longitude from Station").toDouble(), -20);
}

TEST_F(StationDialogTest, ARoverLocationHoldsOnePlace) {
    auto d = Dialog("K1ABC", "EMA");
    QTest::keyClicks(d->RoverQTH, "mid/wor");
    EXPECT_EQ(d->RoverQTH->text(), "MID/WOR");
    d->OKBtn_Click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Titles(), QStringList{"RoverQTH Input Error"});
    // The refusal empties the field, which is why "mid" can be typed below without clearing it
    // first.
    EXPECT_TRUE(d->RoverQTH->text().isEmpty());
    MsgBoxRecorder::Clear();
    QTest::keyClicks(d->RoverQTH, "mid");
    d->OKBtn_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Sql("select RoverQTH from Station").toString(), "MID");
}

TEST_F(StationDialogTest, GridAndPositionFollowEachOther) {
    StationDialog d;
    d.GridSquare->clear();
    QTest::keyClicks(d.GridSquare, "jo62");
    EXPECT_EQ(d.GridSquare->text(), "JO62");
    // JO62 gives the middle of its square: 50 + 2 + 0.5 = 52.5 north and 0 + 12 + 1 = 13 east,
    // written -13 because east is negative here.
    EXPECT_DOUBLE_EQ(d.Latitude->text().toDouble(), 52.5);
    EXPECT_DOUBLE_EQ(d.Longitude->text().toDouble(), -13);
    EXPECT_FALSE(d.IsGridTyped);
    d.Latitude->setText("42.36");
    d.Longitude->setText("71.06");
    // West 71.06 is 108.94 from the date line: F (100), 4 (8), and 0.94 * 12 = 11.28 gives L.
    // North 42.36 is 132.36 from the pole: N (130), 2, and 0.36 * 24 = 8.64 gives I.
    EXPECT_EQ(d.GridSquare->text(), "FN42LI");
}

TEST_F(StationDialogTest, ThePlaceholderCallAndABlankCallAreRefused) {
    auto d = Dialog("QQ0QQQ", "EMA");
    d->OKBtn_Click();
    EXPECT_EQ(Titles(), QStringList{"Incorrect User/Callsign"});
    // Call and section are both cleared by the refusal, so the second OK on the same dialog meets
    // the blank-call check.
    EXPECT_TRUE(d->CallSign->text().isEmpty());
    EXPECT_TRUE(d->ARRLSection->text().isEmpty());
    MsgBoxRecorder::Clear();
    d->OKBtn_Click();
    EXPECT_EQ(Boxes(), QStringList{"The Callsign is blank, enter your callsign."});

    // Cancel on the placeholder: the close check clears the call in memory only.
    MsgBoxRecorder::Clear();
    d->CancelBtn_Click();
    EXPECT_EQ(Titles(), QStringList{"Incorrect User/Callsign"});
    EXPECT_TRUE(gStation->MyCall().isEmpty());
    EXPECT_EQ(Sql("select Call from Station").toString(), "QQ0QQQ");
    MsgBoxRecorder::Clear();
    // The call in memory is now empty while the row still holds QQ0QQQ. The new dialog reports a
    // missing call, not the placeholder.
    StationDialog again;
    again.CancelBtn_Click();
    EXPECT_EQ(Titles(), QStringList{"Missing User Callsign"});
}

// The own call goes into every contact and Cabrillo line: the dialog takes one as long as the
// log's call columns (15 characters) and refuses a longer one, saying how long it may be.
TEST_F(StationDialogTest, AnOwnCallLongerThanTheLogTakesIsRefused) {
    // Exactly 15 characters with both slashes counted; the call refused below has 18.
    auto longest = Dialog("VP2V/DL1XYZ/QRP", "DX", "45", "-10");
    longest->OKBtn_Click();
    EXPECT_EQ(longest->result(), QDialog::Accepted) << Boxes().join("|").toStdString();
    EXPECT_EQ(Sql("select Call from Station").toString(), "VP2V/DL1XYZ/QRP");
    MsgBoxRecorder::Clear();
    auto tooLong = Dialog("VP2V/DL1XYZABC/QRP", "DX", "45", "-10");
    tooLong->OKBtn_Click();
    EXPECT_NE(tooLong->result(), QDialog::Accepted);
    ASSERT_FALSE(Titles().isEmpty());
    EXPECT_EQ(Titles().first(), "Callsign Too Long");
    EXPECT_TRUE(Boxes().first().contains("at most 15 characters")) << Boxes().first().toStdString();
    EXPECT_EQ(Sql("select Call from Station").toString(), "VP2V/DL1XYZ/QRP");
}

}  // namespace
