// The score document sent to outside programs and the running-score file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "contest/score_document.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "logdb/country.h"
#include "network/globals.h"
#include "radio/cw/cw_timing.h"
#include "tests/contest/score_fixture.h"

namespace {

using ScoreTest::Row;

// Stands in for the broadcaster and keeps the documents it is handed, so a test can count and
// compare them. Clearing on makes it report score broadcasting as switched off.
struct RecordingBroadcast : BroadcastServices {
    bool on = true;
    QStringList sent;
    bool IsBroadcastRadio() const override { return false; }
    bool IsBroadcastScore() const override { return on; }
    void BroadcastScore(const QString& document) override { sent << document; }
};

// Sets up a station and log whose values all have a known place in the document, with the clock
// pinned. Tests insert contacts, build gScore from them and then compare the text it produces.
class ScoreDocumentTest : public ScoreTest::ScoreStateTest {
protected:
    void SetUp() override {
        ScoreStateTest::SetUp();
        // The document's timestamp comes from this clock, so the expected text can hold a fixed
        // 2026-12-05 13:05:09.
        CW::SetUtcNowSource([] { return QDateTime(QDate(2026, 12, 5), QTime(13, 5, 9), Qt::UTC); });
        station->SetMyCall("DL1ABC");
        // Holds the characters & < > and the double quote, which must come out as entities for the
        // document to stay well-formed.
        station->SetClub("Rag & Bone <Radio> \"Club\"");
        station->SetCQZone(14);
        station->SetIARUZone(28);
        station->SetGridSquare("JO31");
        auto country = std::make_shared<Country>();
        country->SetCountryPrefix("DL");
        station->SetMyCountry(country);
        log->SetOperators("DL1ABC DL2XYZ");
        log->SetPowerCategory("HIGH");
        log->SetTransmitterCategory("ONE");
        log->SetOperatorCategory("MULTI-OP");
        log->SetBandCategory("ALL");
        log->SetModeCategory("CW");
        // A blank overlay is not dropped: the document carries it as overlay=" ".
        log->SetOverlayCategory(" ");
        gScoreTotalsOnly = false;
        gRunningScorePath.clear();
    }
    void TearDown() override {
        // In the broadcasting test this points to a local of the test body, which is already
        // destroyed when TearDown runs, so it is cleared before anything else.
        gTovoInterface = nullptr;
        gScoreTotalsOnly = false;
        gRunningScorePath.clear();
        // An empty source takes the pinned clock away again, so that later tests do not run at the
        // fixed time.
        CW::SetUtcNowSource({});
        ScoreStateTest::TearDown();
    }

    // xmllint's verdict on a document; empty when it is well-formed.
    QString Lint(const QString& document) {
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        // A missing tool gives a text too, so the tests fail with this reason instead of passing
        // unchecked.
        if (xmllint.isEmpty()) return "xmllint is not installed (package libxml2-utils)";
        QFile f(DataFile("doc.xml"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(document.toUtf8());
        // Closing flushes the text to disk before the other process reads it.
        f.close();
        QProcess p;
        // The document names an external DTD; --nonet keeps xmllint from fetching anything over
        // the network, and --noout suppresses the copy of the document it would print.
        p.start(xmllint, {"--noout", "--nonet", f.fileName()});
        p.waitForFinished(10000);
        // The exit code is appended so that a failure gives a non-empty text even when xmllint
        // wrote nothing to its error output.
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError()) + " exit " + QString::number(p.exitCode());
    }
};

TEST_F(ScoreDocumentTest, DocumentIsWellFormedAndCarriesTheScore) {
    // Two kinds count here, so the third kind's multipliers stay out of the score checked at the
    // end.
    rules->nummults = 2;
    InsertMixedLog();
    Insert({"2026-12-06 10:00:00", 432, "CW", 2, 0, 0, 0, QString()});
    // A default-constructed QLocale holds the current default, which is put back once the document
    // is made.
    const QLocale saved;
    // German writes a decimal comma. A band text formatted by the default locale would come out as
    // 0,7 and fail the check below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    gScore = ScoreFramework::BuildScore();
    const QString doc = gScore->XMLDescription();
    QLocale::setDefault(saved);

    EXPECT_EQ(Lint(doc), "");
    // The document ends its lines with CR LF; tabs and order are part of the comparison by line
    // number.
    const QStringList lines = doc.split("\r\n");
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
    EXPECT_TRUE(lines[1].startsWith("<!DOCTYPE dynamicresults SYSTEM \""));
    EXPECT_EQ(lines[2], "<dynamicresults>");
    EXPECT_EQ(lines[3], "\t<contest>TEST-CONTEST</contest>");
    EXPECT_EQ(lines[4], "\t<call>DL1ABC</call>");
    EXPECT_EQ(lines[5], "\t<ops>DL1ABC DL2XYZ</ops>");
    EXPECT_EQ(lines[6],
              "\t<class power=\"HIGH\" transmitter=\"ONE\" ops=\"MULTI-OP\" bands=\"ALL\" mode=\"CW\" overlay=\" \"></class>");
    EXPECT_EQ(lines[7], "\t<club>Rag &amp; Bone &lt;Radio&gt; &quot;Club&quot;</club>");
    EXPECT_EQ(lines[8], "\t<qth>");
    EXPECT_EQ(lines[9], "\t\t<dxcccountry>DL</dxcccountry>");
    EXPECT_EQ(lines[10], "\t\t<cqzone>14</cqzone>");
    EXPECT_EQ(lines[11], "\t\t<iaruzone>28</iaruzone>");
    EXPECT_EQ(lines[12], "\t\t<grid4>JO31</grid4>");  // no section, no state, no grid6
    EXPECT_EQ(lines[13], "\t</qth>");
    EXPECT_EQ(lines[14], "\t<breakdown>");
    // 3.5 LSB: the second row; then 432 MHz in metres with a decimal point whatever the locale.
    EXPECT_TRUE(doc.contains("\t\t<qso band=\"80\" mode=\"PH\">1</qso>\r\n"
                             "\t\t<mult band=\"80\" mode=\"PH\" type=\"country\">1</mult>\r\n"
                             "\t\t<mult band=\"80\" mode=\"PH\" type=\"zone\">1</mult>\r\n"
                             "\t\t<point band=\"80\" mode=\"PH\">1</point>\r\n"));
    EXPECT_TRUE(doc.contains("\t\t<qso band=\"0.7\" mode=\"CW\">1</qso>\r\n"));
    EXPECT_TRUE(doc.contains("\t\t<qso band=\"2\" mode=\"PH\">1</qso>\r\n"));  // 144 FM
    EXPECT_TRUE(doc.contains("\t\t<qso band=\"total\" mode=\"ALL\">8</qso>\r\n"));
    // Eight contacts bring 15 + 2 = 17 points. The first kind has 5 multipliers and the second 3,
    // so the score is 17 * (5 + 3) = 136; the third kind's 3 are left out.
    EXPECT_TRUE(doc.endsWith("\t</breakdown>\r\n\t<score>136</score>\r\n"
                             "\t<timestamp>2026-12-05 13:05:09</timestamp>\r\n</dynamicresults>\r\n"));
    // Seven band and mode pairs (160, 80, 40, 2 and 0.7 metres once, 20 metres for CW and PH) plus
    // the total line. That the log also has eight contacts is a coincidence.
    EXPECT_EQ(doc.count("<qso "), 8);
}

TEST_F(ScoreDocumentTest, TotalsOnlyQsoPartyAndNoMultipliers) {
    rules->nummults = 0;
    InsertMixedLog();
    // Leaves only the total lines in the breakdown, without any per-band lines.
    gScoreTotalsOnly = true;
    contest->Setname("QSOPARTY");
    contest->SetCabrilloName("QSO-PARTY");
    // The party's subtype is put before the Cabrillo name, giving OH-QSO-PARTY.
    log->SetSubType("OH");
    station->SetGridSquare("JO31A");  // neither four nor six characters
    station->SetARRLSection("OH");
    station->SetState("OH");
    gScore = ScoreFramework::BuildScore();
    const QString doc = gScore->XMLDescription();
    EXPECT_EQ(Lint(doc), "");
    EXPECT_TRUE(doc.contains("\t<contest>OH-QSO-PARTY</contest>\r\n"));
    EXPECT_TRUE(doc.contains("\t\t<arrlsection>OH</arrlsection>\r\n\t\t<stprvoth>OH</stprvoth>\r\n\t</qth>"));
    EXPECT_FALSE(doc.contains("<grid"));
    EXPECT_FALSE(doc.contains("<mult"));
    // With no multiplier kinds the totals are just contacts and points: 3 + 3 + 2 + 1 + 3 + 2 + 1
    // = 15 from the seven that count.
    EXPECT_TRUE(doc.contains("\t<breakdown>\r\n"
                             "\t\t<qso band=\"total\" mode=\"ALL\">7</qso>\r\n"
                             "\t\t<point band=\"total\" mode=\"ALL\">15</point>\r\n"
                             "\t</breakdown>\r\n"));
}

TEST_F(ScoreDocumentTest, AttributeTexts) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Bands are given in MHz and come out in metres. The value 999999 is no frequency: it marks
    // the total row.
    const struct {
        double band;
        const char* text;
    } bands[] = {{1.8, "160"}, {3.5, "80"}, {14, "20"}, {28, "10"}, {50, "6"},     {144, "2"},
                 {222, "1.25"}, {432, "0.7"}, {1296, "0.23"}, {47000, "0.0064"}, {999999, "total"}};
    for (const auto& b : bands) {
        ScoreRow row;
        row.SetBand(b.band);
        EXPECT_EQ(row.BandText(), b.text) << b.band;
    }
    QLocale::setDefault(saved);

    // Sidebands and FM share PH and RCW goes with CW. A mode with no class of its own gives ALL,
    // which holds for PSK63 although PSK31 is DIGI.
    const struct {
        const char* mode;
        const char* cls;
    } modes[] = {{"CW", "CW"},       {"RCW", "CW"},     {"USB", "PH"},     {"FM", "PH"},  {"RTTY-R", "RTTY"},
                 {"PSK31", "DIGI"}, {"PSK63", "ALL"}, {"Both", "ALL"}};
    for (const auto& m : modes) {
        ScoreRow row;
        row.SetMode(m.mode);
        EXPECT_EQ(row.ModeClass(), m.cls) << m.mode;
    }

    // MultType reads the current contest's multiplier names: CountryPrefix and ZN have fixed
    // words, another name is passed on in capitals, and a number beyond the three kinds gives an
    // empty text.
    contest->SetMultiplier3Name("Wpxprefix");
    EXPECT_EQ(ScoreRow::MultType(1), "country");
    EXPECT_EQ(ScoreRow::MultType(2), "zone");
    EXPECT_EQ(ScoreRow::MultType(3), "WPXPREFIX");
    EXPECT_EQ(ScoreRow::MultType(4), "");
    // The contest name takes precedence here: the first kind is still named CountryPrefix, yet
    // IARU gives zone.
    contest->Setname("IARU");
    EXPECT_EQ(ScoreRow::MultType(1), "zone");
}

TEST_F(ScoreDocumentTest, RunningScoreGoesToTheBroadcasterAndTheFile) {
    RecordingBroadcast bc;
    gTovoInterface = &bc;
    rules->nummults = 1;
    InsertMixedLog();

    TovoLoggerCommon::PrintScoreSummaryIfNecessary();  // no table yet: nothing
    EXPECT_TRUE(bc.sent.isEmpty());

    gScore = ScoreFramework::BuildScore();
    TovoLoggerCommon::PrintScoreSummaryIfNecessary();
    ASSERT_EQ(bc.sent.size(), 1);
    // The second call to XMLDescription can match the text already sent because the pinned clock
    // gives both the same timestamp.
    EXPECT_EQ(bc.sent[0], gScore->XMLDescription());
    // The path is still empty, so broadcasting alone must not create a file.
    EXPECT_FALSE(QFile::exists(DataFile("running.txt")));

    gRunningScorePath = DataFile("running.txt");
    // With the broadcaster off and a path set, only the file is written; the two outputs do not
    // depend on each other.
    bc.on = false;
    TovoLoggerCommon::PrintScoreSummaryIfNecessary();
    EXPECT_EQ(bc.sent.size(), 1);
    QFile f(gRunningScorePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file gets the plain-text table, not the XML document, closed by one line end.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), gScore->PrintDescription() + "\r\n");
}

}  // namespace
