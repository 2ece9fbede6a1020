// The sent exchange a new log proposes, for every contest the program registers, as the
// contest's own station sends it: a zone where the exchange is a zone, a placeholder where
// only the operator knows the value (a word no list takes for a real one: never a power, a
// member number, a year or a region's code), what that side sends from abroad (its country in
// the ARRL 160 m contest), "001" where a serial number goes out (and then each
// contact's own number, never the text "001", reaches the sponsor).

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/contest_factory.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Own stations in Germany, the United States (Connecticut) and Japan.
const char* const kProposingStations[] = {"DL1ABC cq=14 itu=28 state= grid=JO62", "W1AW cq=5 itu=8 state=CT grid=FN31",
                                 "JA1ABC cq=25 itu=45 state= grid=PM95"};

// Contest | Germany | United States | Japan ("~" a blank, "-" nothing proposed).
const char* const kProposals = R"(
9ACW       | 001               | 001             | 001
AGCW       | 001~NM/AGCW_nr    | 001~NM/AGCW_nr  | 001~NM/AGCW_nr
ALLASIACW  | age               | age             | age
ALLASIASSB | age               | age             | age
ANARTSRTTY | 14                | 5               | 25
ANATOLRTTY | 001               | 001             | 001
APSCW      | 001               | 001             | 001
APSSSB     | 001               | 001             | 001
ARCI       | -                 | -               | -
ARIDX      | 001               | 001             | 001
ARRL-SCR   | I                 | I~CT            | I
ARRL10M    | 001               | CT              | 001
ARRL160    | DL                | CT              | JA
ARRLDXCW   | Power             | CT              | Power
ARRLDXSSB  | Power             | CT              | Power
ARRLRTTY   | 001               | CT              | 001
ARRLUHFAUG | JO62              | FN31            | PM95
ARRLVHFJAN | JO62              | FN31            | PM95
ARRLVHFJUN | JO62              | FN31            | PM95
ARRLVHFSEP | JO62              | FN31            | PM95
ASRUCHAMP  | 00~001            | 00~001          | 00~001
BALTIC     | 001               | 001             | 001
BAR75RTTYS | 001               | 001             | 001
BARTGRTTYS | 001               | 001             | 001
BARTGSRTTY | 001               | 001             | 001
BFRRCHCW   | 001~District      | 001~District    | 001~District
BFRRCHSSB  | 001~District      | 001~District    | 001~District
BREVANT    | JO62              | FN31            | PM95
BSCI       | 28                | 8               | 45
CISDXCW    | DXDA_Nr           | DXDA_Nr         | DXDA_Nr
CISDXQPSK  | DXDA_Nr           | DXDA_Nr         | DXDA_Nr
CISDXRTTY  | DXDA_Nr           | DXDA_Nr         | DXDA_Nr
CISDXSSB   | DXDA_Nr           | DXDA_Nr         | DXDA_Nr
CLARA      | JOHN~DL~1         | JOHN~K~1        | JOHN~JA~1
CME        | 001               | 001             | 001
CNCW       | -                 | -               | -
CQ160CW    | 14                | CT              | 25
CQ160SSB   | 14                | CT              | 25
CQM        | 001               | 001             | 001
CQMMDX     | EU                | NA              | AS
CQSASSB    | 001               | 001             | 001
CQWPXCW    | 001               | 001             | 001
CQWPXRTTY  | 001               | 001             | 001
CQWPXSSB   | 001               | 001             | 001
CQWWCW     | 14                | 5               | 25
CQWWRTTY   | 14                | 05~CT           | 25
CQWWSSB    | 14                | 5               | 25
CQWWVHF    | JO62              | FN31            | PM95
CVADXCW    | DX                | DX              | DX
CVADXSSB   | DX                | DX              | DX
CWJFMM     | EU                | NA              | AS
CWOPS      | Name~Exch         | Name~Exch       | Name~Exch
CWOPSOPEN  | 001~Name          | 001~Name        | 001~Name
DARC10M    | -                 | -               | -
DARC10MDIG | -                 | -               | -
DDFM50     | 001~JO62          | 001~FN31        | 001~PM95
DIGCW      | MemberNr          | MemberNr        | MemberNr
DIGSSB     | MemberNr          | MemberNr        | MemberNr
DLDCRTTY   | 001               | 001             | 001
DLDXRTTY   | 001               | 001             | 001
DMCRTTY    | 001               | 001             | 001
DRCGWWRTTY | 14                | 5               | 25
DRESKRTTY  | #~14              | #~5             | #~25
DRUZHBA    | 001               | 001             | 001
DX         | 001               | 001             | 001
DXPEDITION | 001               | 001             | 001
DXSATELLIT | 001               | 001             | 001
DXSERIAL   | 001               | 001             | 001
EAPSK      | 001               | 001             | 001
EARTTY     | 001               | 001             | 001
EPCPSK63QP | -                 | -               | -
EPCRUDX    | 001~JO62          | 001~FN31        | 001~PM95
EPCWWDX    | 001               | 001             | 001
EQSO       | 00000             | 00000           | 00000
EUHFC      | year(2)           | year(2)         | year(2)
EUPSKDX    | your~EU~area~code | 001             | 001
EUSCW      | OpName            | OpName          | OpName
EUSSSB     | OpName            | OpName          | OpName
FD         | Class~DX          | Class~CT        | Class~DX
FDREG1     | 001               | 001             | 001
FOCBWQP    | Name~Exch         | Name~Exch       | Name~Exch
FOCCW      | MemberNr          | MemberNr        | MemberNr
GACW       | 14                | 5               | 25
HADX       | -                 | -               | -
HBC        | 001~HB0000        | 001~HB0000      | 001~HB0000
HELVETIA   | 001               | 001             | 001
HOLYLAND   | -                 | -               | -
HSCCW      | NM~or~HSC~nr      | NM~or~HSC~nr    | NM~or~HSC~nr
IARU       | 28                | 8               | 45
IOTA       | 001               | 001             | 001
JADOMESTIC | Section           | Section         | Section
JARTSWWRTY | age               | age             | age
JIDXCW     | 14                | 5               | Prefecture
JIDXSSB    | 14                | 5               | Prefecture
JTDX       | 14                | 5               | 25
JTDXRTTY   | 14                | 5               | 25
KINGEACW   | 001               | 001             | 001
KINGEASSB  | 001               | 001             | 001
KPC        | 001               | 001             | 001
KVP        | year(2)           | year(2)         | year(2)
LOTWCW     | DL                | CT              | JA
LOTWRTTY   | DL                | CT              | JA
LOTWSSB    | DL                | CT              | JA
LZDOMESTIC | 001               | 001             | 001
LZDX       | 28                | 8               | 45
LZFIELD60  | 001               | 001             | 001
LZOPEN     | 001               | 001             | 001
MAKRORTTY  | JO62              | FN31            | PM95
MINITESTCW | 001               | 001             | 001
NALVOCUP   | 28                | 8               | 45
NAQPCW     | John              | John~CT         | John
NAQPRTTY   | John              | John~CT         | John
NAQPSSB    | John              | John~CT         | John
NAURYZDX   | 28                | 8               | 45
NAVAL      | 001               | 001             | 001
NRAU10M    | JO62              | FN31            | PM95
NRAUCW     | 001~XX            | 001~XX          | 001~XX
NRAUSSB    | 001~XX            | 001~XX          | 001~XX
NRAUVHF    | JO62              | FN31            | PM95
NRRLFYLKE  | Fylke             | Fylke           | Fylke
NRRLNFD    | 001               | 001             | 001
NRRLVINTER | 001               | 001             | 001
OBRU       | 001~LatNLonO      | 001~LatNLonO    | 001~LatNLonO
OCEANIACW  | 001               | 001             | 001
OCEANIASSB | 001               | 001             | 001
OKDXRTTY   | 14                | 5               | 25
OKOMDX     | 001               | 001             | 001
PABEKERCW  | QSL~regio         | QSL~regio       | QSL~regio
PABEKERSSB | QSL~regio         | QSL~regio       | QSL~regio
PACC       | 001               | 001             | 001
PORTUGAL   | 001               | 001             | 001
QCWAQSO    | Year~JOHN~DL      | Year~JOHN~CT    | Year~JOHN~JA
QSOPARTY   | DL                | CT              | JA
RAC        | 001               | 001             | 001
RCCCUP     | 28                | 8               | 45
RDAC       | 001               | 001             | 001
REFCW      | 001               | 001             | 001
REFSSB     | 001               | 001             | 001
REGIOVHF   | 001               | 001             | 001
RFCCW      | 001~JO62          | 001~FN31        | 001~PM95
RFCDIGI    | 001~JO62          | 001~FN31        | 001~PM95
RFCHAMPCW  | Zone              | Zone            | Zone
RFCHAMPSSB | Zone              | Zone            | Zone
RFCSSB     | 001~JO62          | 001~FN31        | 001~PM95
ROPOCO     | -                 | -               | -
RRCW       | JOHN~CK~DX        | JOHN~CK~CT      | JOHN~CK~DX
RRRTTY     | JOHN~CK~DX        | JOHN~CK~CT      | JOHN~CK~DX
RRSSB      | JOHN~CK~DX        | JOHN~CK~CT      | JOHN~CK~DX
RRTC       | 28                | 8               | 45
RRTCT      | AAA               | AAA             | AAA
RSGB160CW  | 001               | 001             | 001
RSGB1ST160 | 001               | 001             | 001
RSGB2128   | 001               | 001             | 001
RSGB2ND160 | 001               | 001             | 001
RSGB80MCC  | 001               | 001             | 001
RSGBAFS-C  | 001               | 001             | 001
RSGBAFS-S  | 001               | 001             | 001
RSGBBERU   | 001               | 001             | 001
RSGBCLUB   | 001               | 001             | 001
RSGBJUBILE | 001               | 001             | 001
RSGBLP     | 001~Power         | 001~Power       | 001~Power
RUCUPRTTY  | 001               | 001             | 001
RUSDXPSK   | 001               | 001             | 001
RUSDXRTTY  | 14                | 5               | 25
RUSSIANDX  | 001               | 001             | 001
RUSYLOM    | 73                | 73              | 73
SACCW      | 001               | 001             | 001
SACSSB     | 001               | 001             | 001
SARTGNYRTY | 001~JOHN          | 001~JOHN        | 001~JOHN
SARTGRTTY  | 001               | 001             | 001
SCCRTTY    | -                 | -               | -
SPDX       | 001               | 001             | 001
SPDXRTTY   | 001               | 001             | 001
SPRINTCW   | 001~JOHN          | 001~JOHN~CT     | 001~JOHN
SPRINTLADD | 001~JOHN          | 001~JOHN~CT     | 001~JOHN
SPRINTNS   | 001~JOHN          | 001~JOHN~CT     | 001~JOHN
SPRINTRTTY | 001~JOHN          | 001~JOHN~CT     | 001~JOHN
SPRINTSSB  | 001~JOHN          | 001~JOHN~CT     | 001~JOHN
SSCW       | A~CK~DX           | A~CK~CT         | A~CK~DX
SSSSB      | A~CK~DX           | A~CK~CT         | A~CK~DX
SYLRA      | 73                | 73              | 73
TARAGRID   | JO62              | FN31            | PM95
TARAPSK    | -                 | -               | -
TARARTTY   | -                 | -               | -
TRCDX      | 28                | 8               | 45
UA2QP      | 001               | 001             | 001
UBACW      | 001               | 001             | 001
UBAON      | 001               | 001             | 001
UBASPRING  | 001               | 001             | 001
UBASSB     | 001               | 001             | 001
UBAWINTER  | 001               | 001             | 001
UKDXCW     | -                 | -               | -
UKDXRTTY   | -                 | -               | -
UKDXSSB    | -                 | -               | -
UKRAINDIGI | 001               | 001             | 001
UKRAINDX   | 001               | 001             | 001
UKRAINRTTY | 001               | 001             | 001
UKRCHCW    | DL~001            | CT~001          | JA~001
UKRCHRTTY  | DL~001            | CT~001          | JA~001
UKRCHSSB   | DL~001            | CT~001          | JA~001
UKRCUPLP   | DL~001            | CT~001          | JA~001
UKRRTTYOPN | DL~001            | CT~001          | JA~001
UKSMG      | JO62              | FN31            | PM95
UNDX       | 001               | 001             | 001
VESKCUP    | JO62              | FN31            | PM95
VHFCFO     | 001               | 001             | 001
VHFDX      | 001               | 001             | 001
VHFHELV26  | 001               | 001             | 001
VHFHGOB    | 001               | 001             | 001
VHFNAC     | 001               | 001             | 001
VHFREG1    | 001               | 001             | 001
VHFSERIAL  | 001               | 001             | 001
VHFVESKCUP | 001               | 001             | 001
WAECW      | 001               | 001             | 001
WAERTTY    | 001               | 001             | 001
WAESSB     | 001               | 001             | 001
WAG        | DOK               | 001             | 001
WRTC       | 28                | 8               | 45
WWIH       | 14                | 5               | 25
WWPMC      | PMC~abbr.~or~CQ   | PMC~abbr.~or~CQ | PMC~abbr.~or~CQ
XERTTY     | -                 | -               | -
XMAS       | DOK               | -               | -
YOHFDX     | 001               | 001             | 001
YUDX       | 001               | 001             | 001
YV         | 001               | 001             | 001
)";

// Asks contests what sent exchange they propose, through the contest, log, station and database of
// the harness. RegisteredContests gives the names, Proposal loads one contest for one own station,
// and SentForContact37 works on whatever contest and station the last Proposal left behind. So
// SentForContact37 belongs directly after the Proposal whose text it is given; another Proposal in
// between would have the text judged by the wrong rules.
class ProposedExchangeTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        // The harness comes first, since the rest of this set-up and the helpers below work on its
        // members. The contests must be registered before a test body runs, because
        // RegisteredContests reads their names from the database.
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
        // The table expects only the first word of this name: in capitals for SPRINTCW ("001
        // JOHN"), as written for NAQPCW ("John"). Changing the name here means changing every row
        // that holds it.
        station->Setname(QStringLiteral("John Smith"));
    }

    // Reads the names from the Contest table rather than from a list in the test, so a newly
    // registered contest is noticed by the table test without anyone adding it here. The sort only
    // fixes the order in which failures are reported, as the expectations are looked up by name.
    QStringList RegisteredContests() {
        QStringList names;
        auto rs = db->OpenRecordset(QStringLiteral("select Name from Contest order by Name"));
        // An empty Contest table ends the loop at once and gives an empty list; the count
        // comparison in the table test then fails, instead of the test passing with nothing
        // checked.
        for (; !rs.Eof(); rs.MoveNext()) names << rs.Field(QStringLiteral("Name")).toString();
        return names;
    }

    // Gives the exchange the named contest proposes to the station described in me, in the form
    // SetMe reads. Contest, station and section are set anew on each call, so the result does not
    // lean on the case before, and all three stay in force for the caller afterwards.
    QString Proposal(const QString& name, const QString& me) {
        LoadContest(name);
        SetMe(me);
        // The section is not part of the me text, so it follows from the first letter of the call:
        // W1AW gets CT, while DL1ABC, JA1ABC and the home stations of the last test get DX. A call
        // beginning with K or N would get DX too, so a further American station needs this test
        // widened. Setting it on both branches keeps the CT of W1AW from reaching JA1ABC, which
        // comes next in the table test.
        station->SetARRLSection(me.startsWith(QLatin1Char('W')) ? QStringLiteral("CT") : QStringLiteral("DX"));
        // Blanks at either end are dropped, as they are from the table's cells, so a proposal that
        // differs only there still matches. Blanks between the parts stay and are compared: "A CK
        // DX" must have exactly one between each.
        return contest->contestobj()->DefaultContestExchange(*log).trimmed();
    }

    // What the sponsor reads as sent for contact number 37 of a log with that sent exchange: the
    // Cabrillo line's tail where the contest writes its own, else the sent-exchange field.
    QString SentForContact37(const QString& sentExchange) {
        // The text goes into the log, as if the operator had accepted the proposal unchanged; that
        // is the state in which a contest could pass the literal "001" on instead of the contact's
        // number.
        log->SetSentExchange(sentExchange);
        auto c = Make(QStringLiteral("K1XYZ"), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
        // Neither number can be mistaken for the text looked for: 37 padded with zeros gives 037
        // or 0037, and the received 5 gives 005 or 0005, none of which holds "001". A "001" in the
        // result therefore does not come from these numbers.
        c->SetSentNR(37);
        c->SetNR(5);
        IContest& rules = *contest->contestobj();
        // Format 99 marks the contests that write their own Cabrillo text, so that text is what
        // has to be examined; for any other format the sent-exchange field is asked for. The
        // contact is a 20 m CW one whatever the contest, which is enough here because only the
        // text is looked at, not points or validity.
        return rules.CabrilloFormat() == 99 ? rules.CabrilloString(*c) : rules.SentExch(*c);
    }
};

// Turns the table into a map from contest name to its three expected texts, then walks the
// registered contests and compares each for the three own stations. The columns and
// kProposingStations are tied by position only: column 0 belongs to station 0, so reordering one
// without the other compares the wrong countries.
TEST_F(ProposedExchangeTest, EveryContestProposesWhatItsOwnStationSends) {
    QMap<QString, QStringList> expected;
    // The raw string begins and ends with a line break, so splitting it yields an empty piece at
    // each end. Kept, they would add an entry with an empty name and put the count below out by
    // one.
    for (const QString& line : QString::fromLatin1(kProposals).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList cells = line.split(QLatin1Char('|'));
        for (QString& cell : cells) {
            // The column padding is trimmed before "~" becomes a blank, so "001~JOHN~CT" with its
            // padding ends as "001 JOHN CT", and a blank written as "~" at the edge of a cell
            // would survive the trimming.
            cell = cell.trimmed().replace(QLatin1Char('~'), QLatin1Char(' '));
            // Only a cell that is "-" and nothing else means an empty proposal; the hyphen inside
            // ARRL-SCR is left alone.
            if (cell == QLatin1String("-")) cell.clear();
        }
        // Insert takes both arguments by reference, so whichever is evaluated first, the list it
        // stores has already lost the name and index 0 is Germany. A name given twice keeps only
        // its later row, and the count below then comes out short.
        expected.insert(cells.takeFirst(), cells);
    }
    const QStringList names = RegisteredContests();
    // Finds rows whose contest is not registered, which the loop never looks at. It does not stop
    // the test, so when a contest lacks its row the loop still gets to name it. One spare and one
    // lacking row cancel out in this count, and then only the loop's check fails.
    EXPECT_EQ(names.size(), expected.size());
    for (const QString& name : names) {
        // A missing row ends the whole test here, so the contests later in the alphabet are not
        // examined in that run. It also guards the lookup below, where the map's index operator
        // would quietly add an empty entry for an unknown name.
        ASSERT_TRUE(expected.contains(name)) << name.toStdString() << " has no row in the table";
        for (int i = 0; i < 3; ++i) {
            const QString me = QString::fromLatin1(kProposingStations[i]);
            const QString proposal = Proposal(name, me);
            // A row with too few cells gives an empty text for the lacking column instead of
            // reading past the end, so it is treated as if "-" stood there.
            EXPECT_EQ(proposal.toStdString(), expected[name].value(i).toStdString()) << name.toStdString() << " for " << me.toStdString();
            // A proposed "001" stands for each contact's serial number.
            if (proposal.contains(QLatin1String("001")))
                EXPECT_FALSE(SentForContact37(proposal).contains(QLatin1String("001")))
                    << name.toStdString() << " for " << me.toStdString() << " sends the text 001";
        }
    }
}

// The home side of contests whose home stations send a value only the operator knows.
TEST_F(ProposedExchangeTest, HomeStationsAreAskedForTheirRegion) {
    // One home station and the text its contest should propose; me carries only call and zones, so
    // no state or grid is given for these stations.
    struct Case {
        const char* contest;
        const char* me;
        const char* proposal;
    };
    // Most of these differ from what the table expects for stations abroad: EARTTY goes from "001"
    // to "Province", HELVETIA from "001" to "001 Canton", and UKRCHCW from "DL 001" to "Oblast
    // 001", the region taking the place of the country before the number. JARTSWWRTY and BFRRCHCW
    // expect the same text on both sides, so their rows fail if the home side starts to be treated
    // differently.
    const Case cases[] = {
        {"EARTTY", "EA1ABC cq=14 itu=37", "Province"},   {"EAPSK", "EA8ABC cq=33 itu=36", "Province"},
        {"ARIDX", "I1ABC cq=15 itu=28", "Province"},     {"HELVETIA", "HB9ABC cq=14 itu=28", "001 Canton"},
        {"JARTSWWRTY", "JA1ABC cq=25 itu=45", "age"},    {"UKRCHCW", "UR5EAA cq=16 itu=29", "Oblast 001"},
        {"UKRRTTYOPN", "UR5EAA cq=16 itu=29", "Oblast 001"}, {"BFRRCHCW", "EW1AA cq=16 itu=29", "001 District"},
    };
    // Each pass loads its own contest and station, so the order of the cases does not matter, and
    // a mismatch is reported with the contest's name while the remaining cases still run.
    for (const Case& c : cases) {
        EXPECT_EQ(Proposal(QString::fromLatin1(c.contest), QString::fromLatin1(c.me)).toStdString(), c.proposal)
            << c.contest;
    }
}

}  // namespace
