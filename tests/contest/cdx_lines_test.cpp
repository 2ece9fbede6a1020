// General logging: entry fields, log columns, captions and the Cabrillo and printed lines.

#include <gtest/gtest.h>

#include "contests/contest_factory.h"
#include "contest/log_items.h"
#include "contests/dx/c_dx.h"
#include "tests/contest/contest_fixture.h"

namespace {

// Checks the text that general logging produces for one fixed contact: entry fields, log columns,
// the Cabrillo line and the printed line. The fixture fills in station, log and contact, each test
// picks a contest by name through Use, and the resulting CDx formats that same contact. P builds
// the expected columns: it pads or cuts the text to the width and adds one blank, so a width of 4
// turns "599" into five characters. Tests that change the contact or the log do so step by step,
// so the order of their checks matters.
QString P(const QString& text, int width) { return text.leftJustified(width, ' ', true) + ' '; }

class CDxLinesTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        SetupContests::InstallHooks();
        SetupContests::InitializeContestPlugIn(*SetupContests::CreateGeneralLoggingContest());
        auto own = std::make_shared<Country>();
        own->SetCountryPrefix("G");
        station->SetMyCountry(own);
        station->SetMyCall("G4ABC");
        station->SetGridSquare("IO91WM");
        // The exchange ends in the locator, which the VHFSERIAL line picks up; the Cabrillo test
        // later replaces it with one that has none.
        log->SetSentExchange("599 001 IO91WM");
        qso.SetCallSign("DL1AA");
        qso.SetTimestamp(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 20), Qt::UTC));
        qso.SetFreq(14025);
        qso.SetMode("CW");
        qso.SetSNT("599");
        qso.SetRCV("579");
        qso.Setname("Hans");
        qso.SetComment("hello");
        qso.SetSentNR(7);
        qso.SetNR(1234);
        qso.SetGridSquare("JO31");
        qso.SetExchange1("C");
        qso.SetMiscText("Dorking");
        qso.SetPoints(412);
    }
    // The dupe period hook is static and may hold a lambda that refers to a test's local list, so
    // it must be cleared before the next test runs.
    void TearDown() override {
        CDx::gStartDupePeriodsIfUnset = nullptr;
        SetupContests::RemoveHooks();
        ContestStateTest::TearDown();
    }

    // Keeps the contest when the name already matches, otherwise loads its row from the Contest
    // table. A name without a row goes through UseContest instead. The result is dereferenced
    // unchecked, so the name must lead to a CDx.
    CDx& Use(const QString& name) {
        if (contest->name() != name) {
            auto rs = db->OpenRecordset("select * from Contest where Name = ?", {name});
            if (rs.Eof()) {
                UseContest(name, "2.0");
            } else {
                contest->FromRow(rs);
            }
        }
        return *dynamic_cast<CDx*>(contest->contestobj().get());
    }

    // Joins name and width, as in "Freq 900", so one list comparison checks names, widths and
    // order together.
    static QStringList Columns(const LogItems& items) {
        QStringList list;
        for (const LogItem& item : items) list << item.Name() + ' ' + QString::number(item.Width());
        return list;
    }

    Contact qso;
    const QString head = "20261205 1403  14025.0 CW   G4ABC       ";
};

TEST_F(CDxLinesTest, EntryFieldsAndLogColumnsOfAFamilyAndOfAnUnknownName) {
    LogItems entry, columns;
    Use("DX").EntryWindowInfo(entry);
    Use("DX").LogInfo(columns);
    EXPECT_EQ(Columns(entry), (QStringList{"SNTText 450", "RCVText 450", "NameText 750", "CommentText 1600"}));
    EXPECT_EQ(Columns(columns), (QStringList{"TS 1500", "Callsign 1200", "Freq 900", "Mode 500", "SNT 500", "RCV 500",
                                             "CountryPrefix 500", "Name 700", "Comment 1200"}));
    EXPECT_EQ(Use("DX").FrameText(qso), "Snt    Rcv     Name      Comment");

    // A name without a family still gets the four common log columns, but no entry fields, no
    // captions and a Cabrillo line holding just the own call.
    CDx& other = Use("XYZTEST");
    LogItems noEntry, fixed;
    other.EntryWindowInfo(noEntry);
    other.LogInfo(fixed);
    EXPECT_EQ(noEntry.Count(), 0);
    EXPECT_EQ(Columns(fixed), (QStringList{"TS 1500", "Callsign 1200", "Freq 900", "Mode 500"}));
    EXPECT_EQ(other.FrameText(qso), "");
    EXPECT_EQ(other.GenericPrintStringHeader(), "");
    EXPECT_EQ(other.CabrilloString(qso), P("G4ABC", 13));
}

TEST_F(CDxLinesTest, MiniTestStartsTenMinuteDupePeriods) {
    QStringList periods;
    // Installed before the contest is loaded, so the single expected entry covers both loading and
    // EntryWindowInfo.
    CDx::gStartDupePeriodsIfUnset = [&](const QString& p) { periods << p; };
    LogItems entry;
    Use("MINITESTCW").EntryWindowInfo(entry);
    EXPECT_EQ(periods, QStringList{"0000/10"});
    EXPECT_EQ(entry.Count(), 4);
}

TEST_F(CDxLinesTest, CabrilloLines) {
    const QString own = P("G4ABC", 13);
    EXPECT_EQ(Use("DX").CabrilloString(qso),
              own + P("599", 4) + P("DL1AA", 13) + P("579", 4) + P("Hans", 10) + P("hello", 40));
    // Serial numbers are filled with zeros to three digits: 7 becomes "007", while 1234 keeps its
    // four.
    EXPECT_EQ(Use("DXSERIAL").CabrilloString(qso),
              own + P("599", 4) + P("007", 4) + P("DL1AA", 13) + P("579", 4) + P("1234", 4) + P("hello", 40));
    // The own locator at the end of the sent exchange goes into each line.
    EXPECT_EQ(Use("VHFSERIAL").CabrilloString(qso),
              own + P("599", 4) + P("007", 4) + "IO91WM  " + P("DL1AA", 13) + P("579", 4) + P("1234", 4) + P("JO31", 7));
    // The station's grid square is still set here, yet the locator column disappears entirely. It
    // comes from the sent exchange, and no blank column is left in its place.
    log->SetSentExchange("599 001");
    EXPECT_EQ(Use("VHFSERIAL").CabrilloString(qso),
              own + P("599", 4) + P("007", 4) + P("DL1AA", 13) + P("579", 4) + P("1234", 4) + P("JO31", 7));
    // Reports are one character narrower here than in the families above: width 3, not 4.
    const QString afs = own + P("599", 3) + P("007", 4) + P("DL1AA", 13) + P("579", 3) + P("1234", 4);
    EXPECT_EQ(Use("RSGBAFS-C").CabrilloString(qso), afs);
    EXPECT_EQ(Use("RSGBCLUB").CabrilloString(qso), afs + "CLUB   " + P("Dorking", 30));
    qso.SetExchange1("N");
    // With N the dashes replace the club name, although the contact still holds "Dorking".
    EXPECT_EQ(Use("RSGBCLUB").CabrilloString(qso), afs + "NONE    --------------------------");
    qso.SetExchange1("Q");
    // An unknown letter adds nothing after the serial number.
    EXPECT_EQ(Use("RSGBCLUB").CabrilloString(qso), afs);
}

TEST_F(CDxLinesTest, PrintedLines) {
    EXPECT_EQ(Use("DX").GenericPrintString(qso), head + " 599  DL1AA           579 Hans    hello       ");
    // The 412 is the points value stored in SetUp; printing does not compute it again.
    EXPECT_EQ(Use("VHFDX").GenericPrintString(qso), head + " 599  DL1AA           579 JO31     412 hello       ");
    EXPECT_EQ(Use("RSGBCLUB").GenericPrintString(qso),
              head + " 599  007  DL1AA           579  1234  CLUB   Dorking                       ");
    qso.SetExchange1("N");
    EXPECT_EQ(Use("RSGBCLUB").GenericPrintString(qso),
              head + " 599  007  DL1AA           579  1234  NONE   --------------------------");
    // The satellite column prints Exchange1, which is "N" since the change above.
    EXPECT_EQ(Use("DXSATELLIT").GenericPrintString(qso), head + "  DL1AA           JO31    N      ");
    EXPECT_EQ(Use("DXSATELLIT").GenericPrintStringHeader(),
              "Date     Time   Freq   Mode MyCall        Call            Grid    Satellite");
}

}  // namespace
