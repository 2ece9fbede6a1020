// Taking a contact from a radio, logging, editing, deleting, rescoring and spotting it.

#include <gtest/gtest.h>

#include <QPushButton>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "logdb/contact_logging.h"
#include "logdb/edit_contact.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/modal_dialog.h"

namespace {

using ContactTest::ContactLogTest;
using Platform::MsgBoxRecorder;

// Runs a contact's logging operations against the fixture's log database and checks what they
// leave behind: rows in ZUZOR, recorded message boxes, journal entries, signals and hook calls.
// The rules class here is handed to the contest, so a test that sets its points or spot text
// steers how the contact is scored or spotted. Answers to prompts are queued before the call that
// asks for them. Tests also set process-wide pointers, flags and the clock, which TearDown puts
// back so that the next test starts without them.
class PointRules : public ContactTest::TestRules {
public:
    // Read anew at each scoring, so changing it in mid-test acts as a change of rules for contacts
    // scored afterwards.
    int points = 3;
    QString spotText;
    int ComputePoints(Contact&) override { return points; }
    QString SpotInfo(Contact&) override { return spotText; }
};

class ContactLoggingTest : public ContactLogTest {
protected:
    void SetUp() override {
        // contest and station belong to the base fixture, so its SetUp runs before they get the
        // rules and the signal handler.
        ContactLogTest::SetUp();
        pointRules = std::make_shared<PointRules>();
        contest->Setcontestobj(pointRules);
        MsgBoxRecorder::Clear();
        // Call and frequency are joined into one string, DL1AAA@14025 for example, so a test can
        // compare the whole list of deletions at once.
        QObject::connect(station.get(), &Station::ContactDeleted,
                         [this](const QString& call, double kHz) { deleted << call + QLatin1Char('@') + QString::number(kHz); });
    }
    void TearDown() override {
        gMultiOpMode = false;
        gMyNetworkedNr = 0;
        // Points at a network object on a test's own stack, and the spot hook below captures a
        // local vector by reference, so neither may outlast its test.
        gMultiOpManager = nullptr;
        ContactLoggingHooks::AddSpotRow = nullptr;
        CW::SetUtcNowSource(nullptr);
        MsgBoxRecorder::Clear();
        ContactLogTest::TearDown();
    }
    // Deleted contacts stay in ZUZOR under ContestNR -1, so a condition without a ContestNR counts
    // them too.
    int Rows(const QString& where, const QVariantList& params = {}) {
        return Count(QStringLiteral("select count(*) from ZUZOR where ") + where, params);
    }

    std::shared_ptr<PointRules> pointRules;
    QStringList deleted;
};

TEST_F(ContactLoggingTest, TakesTimeFrequenciesModeAndNumbersFromTheRadio) {
    CW::SetUtcNowSource([] { return At("2026-03-07 12:34:56"); });
    gMyNetworkedNr = 4;
    log->SetStationCategory(QStringLiteral("ROVER"));
    station->SetRoverQTH(QStringLiteral("FN20"));
    auto radio = std::make_shared<RadioInterface>(2);
    radio->SetVFOAFrequency(7012.5);
    radio->SetVFOBFrequency(7015);
    // With split on, VFO B is the transmit side: 7012.5 is expected in Freq and 7015 in
    // XmitFrequency.
    radio->SetIsSplit(true);
    radio->SetMode(QStringLiteral("CW"));
    station->Setrightradio(radio);

    Contact c;
    // Differs from the 3 that the rules give, so a kept value and a recomputed one can be told
    // apart.
    c.SetPoints(9);
    c.UpdateContactInfoOn(2);  // no call yet: the points stay
    EXPECT_EQ(c.Timestamp(), At("2026-03-07 12:34:56"));
    EXPECT_DOUBLE_EQ(c.Freq(), 7012.5);
    EXPECT_DOUBLE_EQ(c.XmitFrequency(), 7015);
    EXPECT_DOUBLE_EQ(c.Band(), 7);
    EXPECT_EQ(c.RadioNr(), 2);
    EXPECT_EQ(c.ContactNetworkedCompNr(), 4);
    EXPECT_EQ(c.ContestName(), QStringLiteral("TEST"));
    EXPECT_EQ(c.ContestNR(), 1);
    EXPECT_EQ(c.StationPrefix(), QStringLiteral("DL1OWN"));
    EXPECT_EQ(c.RoverLocation(), QStringLiteral("FN20"));
    EXPECT_EQ(c.Points(), 9);

    c.SetCallSign(QStringLiteral("K1ABC"));
    c.UpdateContactInfoOn(2);
    // With a call set, the same update also scores the contact, and the 9 gives way to 3.
    EXPECT_EQ(c.Points(), 3);
}

TEST_F(ContactLoggingTest, LogContactStoresTheRowAndMakesItCurrent) {
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    // Opened before I1XYZ is logged. Reading that call from it afterwards shows that LogContact
    // leaves the caller's recordset on the new row.
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1 order by TS"));
    auto c = Make(QStringLiteral("I1XYZ"), QStringLiteral("2026-03-07 10:05:00"));
    c->LogContact(rs);

    EXPECT_EQ(Rows(QStringLiteral("Call = 'I1XYZ' and TS = '2026-03-07 10:05:00' and ContestNR = 1")), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("Call")).toString(), QStringLiteral("I1XYZ"));
    // One entry for the contact stored by Logged and one for LogContact.
    ASSERT_EQ(journal.size(), 2);
    EXPECT_TRUE(journal.last().startsWith(QStringLiteral("QSO%")));
    EXPECT_EQ(loggedEvents.last(), QStringLiteral("I1XYZ"));
}

TEST_F(ContactLoggingTest, DeleteMovesToDeletedContactsThenPurges) {
    auto c = Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    // Same call a minute later: the deletion has to pick its row by time stamp as well, and this
    // one must survive to the end.
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:01:00"));

    MsgBoxRecorder::QueueAnswer(vbNo);
    EXPECT_FALSE(c->DeleteContact());
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1")), 2);

    MsgBoxRecorder::QueueAnswer(vbYes);
    EXPECT_TRUE(c->DeleteContact());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.startsWith(
        QStringLiteral("Are you sure you want to move to DELETEDQS this contact with DL1AAA at ")));
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, QStringLiteral("Confirm Contact Delete"));
    // The row is moved, not removed: its number becomes -1 while its time stamp stays the same.
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1 and TS = '2026-03-07 10:00:00'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1")), 1);
    EXPECT_EQ(deleted, QStringList{QStringLiteral("DL1AAA@14025")});

    // The object now stands for the row already moved. For ContestNR -1 the same method asks about
    // permanent deletion and removes the row, which leaves only the DL1AAA of 10:01.
    c->SetContestNR(-1);
    MsgBoxRecorder::QueueAnswer(vbYes);
    EXPECT_TRUE(c->DeleteContact());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.startsWith(
        QStringLiteral("Are you sure you want to PERMANENTLY delete this contact with DL1AAA")));
    EXPECT_EQ(Rows(QStringLiteral("Call = 'DL1AAA'")), 1);
}

// The network as a deleted contact reaches it.
class DeleteRecorder : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    void DeleteQSO(Contact& c) override { told << c.CallSign(); }
    int MyStationNr() const override { return stationNr; }
    QStringList told;
    int stationNr = 0;
};

TEST_F(ContactLoggingTest, NetworkedDeleteOfAnotherStationsContactIsRefused) {
    DeleteRecorder network;
    QStringList& told = network.told;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    auto c = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    // DeleteContact compares this number with MyStationNr: station 1 is refused, station 3 gets as
    // far as the prompt.
    c->SetContactNetworkedCompNr(3);
    Log(*c);

    network.stationNr = 1;
    // No answer is queued, because the refusal comes before any question; the one box recorded is
    // the notice itself.
    EXPECT_FALSE(c->DeleteContact());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              QStringLiteral("You may not delete contacts logged by another station while in Networked-computer "
                             "mode.  Ask station # 3 to delete it."));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Delete not performed!"));
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1")), 1);
    EXPECT_TRUE(told.isEmpty());

    network.stationNr = 3;
    MsgBoxRecorder::QueueAnswer(vbYes);
    EXPECT_TRUE(c->DeleteContact());
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1")), 1);
    // The network hears of the deletion once, from the call that was carried out and not from the
    // refused one.
    EXPECT_EQ(told, QStringList{QStringLiteral("DL1AAA")});
}

TEST_F(ContactLoggingTest, DeleteByNetworkFindsTheRowByTheLoggingComputer) {
    auto c = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    c->SetContactNetworkedCompNr(5);
    c->SetRadioNr(2);
    Log(*c);
    // Call, time and radio number stay the same for both deletions, so the computer number alone
    // decides whether the row is found.
    c->SetContactNetworkedCompNr(6);
    c->DeleteContactNoPrompt(true);  // another computer's number: not this row
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1")), 1);
    c->SetContactNetworkedCompNr(5);
    c->DeleteContactNoPrompt(true);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1")), 1);
}

TEST_F(ContactLoggingTest, RescoreMarksOnlyRealChanges) {
    for (const char* ts : {"2026-03-07 10:00:00", "2026-03-07 10:01:00"}) {  // the second is a dupe
        auto c = Make(QStringLiteral("DL1AAA"), QLatin1String(ts));
        // Zone and points are stored as scoring would leave them, so that a rescore under
        // unchanged rules has nothing to correct.
        c->SetZN(14);
        c->ComputePoints();
        Log(*c);
    }
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1 order by TS"));
    rs.MoveFirst();
    Contact c;
    c.FromRow(rs, false);
    c.Rescore();
    EXPECT_FALSE(c.IsChanged());

    rs.MoveNext();
    c.FromRow(rs, false);
    // The row is already stored as a dupe. Finding the 10:00 contact again gives the same D and 0
    // points, not the rules' 3, so nothing counts as changed.
    c.Rescore();
    EXPECT_FALSE(c.IsChanged());
    EXPECT_EQ(c.ContactType(), QStringLiteral("D"));
    EXPECT_EQ(c.Points(), 0);

    // New rules: more points per contact.
    pointRules->points = 5;
    // The 10:00 row is used because it is no dupe: its 3 points become 5, while the dupe would
    // stay at 0.
    rs.MoveFirst();
    c.FromRow(rs, false);
    c.Rescore();
    EXPECT_TRUE(c.IsChanged());
    EXPECT_EQ(c.Points(), 5);

    // A stored country prefix that the country data no longer gives.
    db->Execute(QStringLiteral("update ZUZOR set CountryPrefix = 'XX' where TS = '2026-03-07 10:00:00'"));
    // Fetches the XX written behind the recordset's back. No MoveFirst follows, so Requery is
    // relied on to leave it on the 10:00 row. Points return to the stored 3, which leaves the
    // prefix as the only difference.
    rs.Requery();
    pointRules->points = 3;
    c.FromRow(rs, false);
    c.Rescore();
    EXPECT_TRUE(c.IsChanged());
    EXPECT_EQ(c.CountryPrefix(), QStringLiteral("DL"));
}

TEST_F(ContactLoggingTest, SpotContactHandsTheOwnSpotToTheSpotList) {
    std::vector<ContactLoggingHooks::SpotRow> spots;
    ContactLoggingHooks::AddSpotRow = [&](const ContactLoggingHooks::SpotRow& s, Contact&) { spots.push_back(s); };
    auto c = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"), 14025, QStringLiteral("CW"));
    // Set apart from the 14025 of the contact, so that xmitKHz shows which of the two frequencies
    // was handed over.
    c->SetXmitFrequency(14027);
    // False adds " Self Spotted" to the comment and true leaves it out. The suffix keeps its
    // leading space even when the rules give no spot text, as the first spot shows.
    c->SpotContact(false);
    pointRules->spotText = QStringLiteral("Zone 14");
    c->SpotContact(true);
    c->SpotContact(false);
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_EQ(spots[0].comment, QStringLiteral(" Self Spotted"));
    EXPECT_EQ(spots[1].comment, QStringLiteral("Zone 14"));
    EXPECT_EQ(spots[2].comment, QStringLiteral("Zone 14 Self Spotted"));
    EXPECT_EQ(spots[1].timeText, QStringLiteral("2026-03-07 10:00:00"));
    EXPECT_EQ(spots[1].spotter, QStringLiteral("DL1OWN"));
    EXPECT_DOUBLE_EQ(spots[1].xmitKHz, 14027);
    EXPECT_TRUE(spots[1].isWorked && spots[1].flag1 && !spots[1].flag2);
}

TEST_F(ContactLoggingTest, EditRowLoadsTheRowAndKeepsTheRecordset) {
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1"));
    rs.MoveFirst();
    Contact c;
    bool savedFlag = false;
    // Must be set up before EditRow, which does not return until the modal dialog is closed; the
    // click on ExitBtn closes it.
    TestSupport::OnModalDialog<EditContact>([&](EditContact* dialog) {
        EXPECT_EQ(dialog->Contact(), &c);
        savedFlag = dialog->SaveContact();
        dialog->ExitBtn->click();
    });
    c.EditRow(rs);
    EXPECT_EQ(c.CallSign(), QStringLiteral("DL1AAA"));
    // The contact keeps a pointer to the caller's recordset, not a copy, so rs has to live as long
    // as the contact uses it.
    EXPECT_EQ(c.rs(), &rs);
    EXPECT_TRUE(savedFlag);

    // The recordset still works after the dialog: the edit is written through it and read back
    // from the table by a separate query.
    c.Edit();
    c.SetComment(QStringLiteral("edited"));
    EXPECT_TRUE(c.ToRow(&rs, true, false, true));
    EXPECT_EQ(Column(QStringLiteral("Comment"), QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00")).toString(),
              QStringLiteral("edited"));
}

}  // namespace
