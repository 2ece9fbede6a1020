// The receive side of a radio: each family's assembler cutting whole replies out of reads
// that split and join them, the dispatch, the band-confirmed VFO readings, the Kenwood, K3
// and Flex replies, the split rule of one rig worked as two, and the failure paths.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

// A serial control whose reads are exactly the chunks the test feeds, one per receive event.
class ReceiveChunkLine : public Platform::CommPort {
public:
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool open) override { reopened += open ? 1 : 0; }
    int InBufferCount() override { return int(pending.size()); }
    QByteArray Input() override {
        const qsizetype n = InputLen() == 0 ? pending.size() : std::min<qsizetype>(InputLen(), pending.size());
        QByteArray out = pending.left(n);
        pending.remove(0, n);
        return out;
    }
    void Output(const QByteArray& bytes) override { written += bytes; }
    int CommEvent() const override { return event; }
    QByteArray pending, written;
    int event = Platform::comEvReceive;
    int reopened = 0;
};

QByteArray ReceiveBytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += char(v);
    return out;
}

class ReceivePathTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        gEntryWindow1 = &status;
        errorLogBefore = ErrorLog();
    }
    void TearDown() override {
        gEntryWindow1 = nullptr;
        RadioLineFixture::TearDown();
    }
    // Radio nr as the given type on a chunk line, with its own-port interface type.
    std::shared_ptr<TovoPort> Bind(const std::shared_ptr<RadioInterface>& radio, int type, int interfaceType = 1) {
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(type);
        port->SetCommPort(&chunks);
        radio->SetCommPort(port);
        radio->SetRadioInterfaceType(interfaceType);
        return port;
    }
    void Feed(const std::shared_ptr<RadioInterface>& radio, const QByteArray& chunk) {
        chunks.pending += chunk;
        radio->OnComm();
    }
    QString ErrorLog() const {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString NewErrorLog() const { return ErrorLog().mid(errorLogBefore.size()); }

    ReceiveChunkLine chunks;
    TestSupport::StatusWindow status;
    QString errorLogBefore;
};

TEST_F(ReceivePathTest, EveryAssemblerJoinsSplitRepliesAndSplitsJoinedOnes) {
    const QByteArray kenwoodIF = "IF00014025000     +000000000030000000;";
    ASSERT_EQ(kenwoodIF.size(), 38);
    QByteArray ft80c(344, '\0');
    ft80c[0] = ft80c[7] = 5;  // the alignment marks of a status block
    ft80c[9] = 1;
    ft80c[17] = 2;
    QByteArray ft1000(37, 'x');
    ft1000[35] = 16;
    ft1000[36] = 0;
    QByteArray ft1000mp(37, 'y');
    ft1000mp[35] = 3;
    ft1000mp[36] = char(147);
    QByteArray ft990(37, 'z');
    ft990[35] = 9;
    ft990[36] = char(144);
    struct Case {
        int type;
        std::vector<QByteArray> reads;
        std::vector<QByteArray> replies;
        QByteArray left;
    };
    const std::vector<Case> cases = {
        {130, {"FA0001402", "5000;FB00007025000;AG0"}, {"FA00014025000;", "FB00007025000;"}, "AG0"},
        {130, {"FA0001402500;?;TB1;"}, {"TB1;"}, ""},  // a 13-character FA and an unknown code go
        {130, {kenwoodIF.left(20), kenwoodIF.mid(20)}, {kenwoodIF}, ""},
        {181, {kenwoodIF + "F", "A00014025000;"}, {kenwoodIF, "FA00014025000;"}, ""},
        {611, {"ZZFA000140250", "00;ZZAG050;ZZXX;"}, {"ZZFA00014025000;", "ZZAG050;"}, ""},
        {245, {"?;FT0;"}, {}, "FT0;"},  // the "?;" goes, FT0; waits for the next event
        {245, {"?;FT0;", ""}, {"FT0;"}, ""},
        {245, {"FA00014025000;IF00114025", "000+000000300000;"}, {"IF00114025000+000000300000;"}, ""},
        {200, {QByteArray(30, 'a'), QByteArray(60, 'b')}, {QByteArray(30, 'a') + QByteArray(10, 'b'), QByteArray(40, 'b')},
         QByteArray(10, 'b')},
        {204, {ft80c.left(200), ft80c.mid(200)}, {ft80c.left(31)}, ""},
        {205, {QByteArray(75, 'q')}, {QByteArray(75, 'q')}, ""},
        {240, {QByteArray(36, 'q')}, {QByteArray(36, 'q')}, ""},
        {210, {QByteArray(23, 'q')}, {QByteArray(23, 'q')}, ""},
        {230, {QByteArray(22, 'q')}, {QByteArray(22, 'q')}, ""},
        {220, {"abc", "de"}, {"abcde"}, ""},
        {220, {"abcdef"}, {}, ""},  // longer than a reply: emptied
        {225, {"abcd", "efg"}, {"abcdefg"}, ""},
        {233, {"abcde", "fghi"}, {"abcdefghi"}, ""},
        {280, {"ab", "cde"}, {"abcde"}, ""},
        {250, {ft990.left(20), ft990.mid(20)}, {ft990}, ""},
        {260, {ft1000.left(30), ft1000.mid(30)}, {ft1000}, ""},
        {270, {ft1000mp.left(36), ft1000mp.mid(36)}, {ft1000mp}, ""},
        {300, {ReceiveBytes({0x00, 0xFE, 0xFE, 0xE0}), ReceiveBytes({0x5E, 0x03, 0x00, 0x50, 0x02, 0x14, 0x00, 0xFD})},
         {"FEFEE05E030050021400FD"}, ""},
        {300, {ReceiveBytes({0xFE, 0xFE, 0xE0, 0x5E, 0xFD, 0xFE, 0xFE, 0xE0, 0x5E, 0x03, 0x00, 0x50, 0x02, 0x14, 0x00, 0xFD})},
         {"FEFEE05E030050021400FD"}, ""},  // a frame too short to be one is dropped
        {500, {"@AF1402", "5000\r@BF7"}, {"@AF14025000"}, "@BF7"},
        {520, {ReceiveBytes({'A', 0x00, 0x0D}), ReceiveBytes({0x00, 0x01, 0x0D})}, {ReceiveBytes({'A', 0x00, 0x0D, 0x00, 0x01, 0x0D})}, ""},
        {520, {"?M12\r?N3\r"}, {"?M12\r?N3\r", "?N3\r"}, ""},
        {600, {"xxAL3I", "1234567AL3G123"}, {"AL3I1234567"}, "AL3G123"},
    };
    for (const Case& c : cases) {
        auto radio = std::make_shared<RadioInterface>(1);
        Bind(radio, c.type);
        chunks.pending.clear();
        std::vector<QByteArray> got;
        QObject::connect(radio.get(), &RadioInterface::ReplyFramed, [&](const QByteArray& r) { got.push_back(r); });
        for (const QByteArray& read : c.reads) Feed(radio, read);
        EXPECT_EQ(got, c.replies) << "type " << c.type << " first read " << c.reads.front().toStdString();
        EXPECT_EQ(radio->ReceiveBuffer(), c.left) << "type " << c.type;
    }
    EXPECT_EQ(NewErrorLog(), "") << "malformed input is dropped without a report";
}

TEST_F(ReceivePathTest, BuffersStayWithinTheirCapAndKeepTheNewestBytes) {
    for (int type : {130, 181, 245, 200, 300, 500, 520}) {
        auto radio = std::make_shared<RadioInterface>(1);
        Bind(radio, type);
        QByteArray junk;
        for (int i = 0; i < 3000; ++i) junk += "0123456789ABCDEF";  // no terminator of any family
        for (int i = 0; i < 4; ++i) Feed(radio, junk);
        EXPECT_LE(radio->ReceiveBuffer().size(), RadioInterface::kReceiveBufferCap) << type;
        EXPECT_TRUE(type == 200 || !radio->ReceiveBuffer().isEmpty()) << type;
    }
    // The newest bytes survive: a reply completed after a flood is still read.
    auto radio = std::make_shared<RadioInterface>(1);
    Bind(radio, 181);
    int replies = 0;
    QObject::connect(radio.get(), &RadioInterface::ReplyFramed, [&](const QByteArray& r) { replies += r.endsWith("FA00014025000;"); });
    Feed(radio, QByteArray(100000, 'x') + "FA0001402");
    Feed(radio, "5000;");
    EXPECT_EQ(replies, 1);
}

TEST_F(ReceivePathTest, GarbledStreamsAreFlushedFromATimerWithoutStoppingTheProgram) {
    auto radio = std::make_shared<RadioInterface>(1);
    Bind(radio, 260);
    QByteArray bad(37, 'x');
    bad[35] = 1;
    QElapsedTimer t;
    t.start();
    Feed(radio, bad);
    EXPECT_LT(t.elapsed(), 100) << "the receive event returns at once";
    chunks.pending = "late bytes";
    Feed(radio, QByteArray());  // arrives while the flush waits: dropped with it
    EXPECT_TRUE(QTest::qWaitFor([&] { return chunks.pending.isEmpty(); }, 1000));
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_TRUE(radio->ReceiveBuffer().isEmpty());

    // An FT-80C block out of step: the status line says so for 400 ms.
    Bind(radio, 204);
    QByteArray block(344, '\0');
    block[1] = 1;
    Feed(radio, block);
    EXPECT_EQ(status.text, "Radio Data Error");
    EXPECT_TRUE(radio->ReceiveBuffer().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.text.isEmpty(); }, 1000));

    // An FT-990 reply with the wrong trailer reopens the port and logs the two codes.
    Bind(radio, 250);
    Feed(radio, QByteArray(37, 'a'));
    EXPECT_EQ(chunks.reopened, 1);
    EXPECT_TRUE(NewErrorLog().contains("84 114 97 105 108 105 110 103 32 67 104 97 114 115 32 57 55 32 45 32 57 55 "))
        << NewErrorLog().toStdString();
}

TEST_F(ReceivePathTest, ReadErrorsAreCountedOnTheStatusLineAndLoggedTenTimes) {
    auto radio = std::make_shared<RadioInterface>(1);
    Bind(radio, 130);
    chunks.event = Platform::comReadError;
    for (int i = 0; i < 12; ++i) radio->OnComm();
    EXPECT_EQ(radio->ComReadErrorCount(), 12);
    EXPECT_EQ(status.text, "**** 8020 error count = 12");
    EXPECT_TRUE(status.picture.endsWith("reddot.gif"));
    const QString log = NewErrorLog();
    EXPECT_EQ(log.count("COM port driver error detected"), 10);
    EXPECT_FALSE(log.contains("http")) << "no article to point to";
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << "no box from inside a serial event";
}

// A slow radio answers reads that were written before the operator's latest frequency: such a
// reading is where the radio was. It moves neither the radio object (the display) nor the band
// memory back; the first reading asked for after the command, and a knob turn the radio reports
// by itself, are taken as ever.
TEST_F(ReceivePathTest, AReadingAskedForBeforeTheLatestFrequencyCommandMovesNothingBack) {
    struct Case {
        const char* what;
        double from, to;
        int readsBefore;  // polls written before the command, answered after it with `from`
    };
    const Case cases[] = {
        {"another band, two stale answers (the band check alone takes the second)", 14025, 7012, 2},
        {"the same band, one stale answer", 14025, 14030, 1},
        {"keys faster than the polls: three stale answers", 21025, 14030, 3},
    };
    const auto fa = [](double kHz) {
        return "FA" + QByteArray::number(qint64(kHz * 1000)).rightJustified(11, '0') + ";";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto radio = std::make_shared<RadioInterface>(1);
        Bind(radio, 130);
        Feed(radio, fa(c.from));
        Feed(radio, fa(c.from));
        ASSERT_DOUBLE_EQ(radio->VFOAFrequency(), c.from);
        for (int i = 0; i < c.readsBefore; ++i) radio->Output(RadioCodes::CatCode::FromText("IF;FA;FB;AG0;"));
        radio->SetFrequency(c.to, false, false, false, true);
        ASSERT_DOUBLE_EQ(radio->VFOAFrequency(), c.to);
        for (int i = 0; i < c.readsBefore; ++i) {
            Feed(radio, fa(c.from));
            EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), c.to) << "stale answer " << i + 1;
        }
        // The first read written after the command: the radio is there.
        radio->Output(RadioCodes::CatCode::FromText("IF;FA;FB;AG0;"));
        Feed(radio, fa(c.to));
        EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), c.to);
        // A knob turn in the same band, reported without a read: taken.
        Feed(radio, fa(c.to + 1));
        EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), c.to + 1);
    }
}

TEST_F(ReceivePathTest, KenwoodRepliesBecomeTheRadiosState) {
    Bind(left, 130);
    QSignalSpy interrupts(left.get(), &RadioInterface::RadioInterrupt);
    QSignalSpy modeChanges(left.get(), &RadioInterface::ModeChange);
    QSignalSpy unknown(left.get(), &RadioInterface::UnknownResponse);
    left->SetVFOAFrequency(7000);
    left->SetTrvrOffset(0.5);
    // A new band is taken at its second reading; FB at once.
    Feed(left, "FA00014025120;FB00007001000;");
    EXPECT_EQ(left->VFOAFrequency(), 7000);
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 7001.5);
    Feed(left, "FA00014025120;");
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025.62);
    EXPECT_EQ(interrupts.count(), 3);

    const QByteArray cw = "IF00014025120     +010010000030010000;";  // RIT +0.1, CW, VFO A, split
    Feed(left, cw);
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_TRUE(left->IsSplit());
    EXPECT_TRUE(left->IsVFOA());
    EXPECT_DOUBLE_EQ(left->RITFrequency(), 0.1);
    EXPECT_TRUE(left->IsRITOn());
    Feed(left, cw);
    EXPECT_EQ(modeChanges.count(), 1) << "the same IF again changes nothing";
    QByteArray ritMoved = cw;
    ritMoved[21] = '2';
    Feed(left, ritMoved);
    EXPECT_EQ(modeChanges.count(), 2) << "a RIT move counts as a mode change";
    EXPECT_EQ(left->Mode(), "CW");

    // The K2 reads mode digit 6 as AFSK, other Kenwoods as RTTY.
    QByteArray six = cw;
    six[29] = '6';
    Feed(left, six);
    EXPECT_EQ(left->Mode(), "RTTY");
    Bind(left, 180);
    Feed(left, six);
    EXPECT_EQ(left->Mode(), "AFSK");

    // An OM reply with an unknown character empties the main receiver's mode.
    Bind(left, 145);
    const int before = modeChanges.count();
    Feed(left, "OM0Z;");
    EXPECT_EQ(left->Mode(), "");
    EXPECT_EQ(modeChanges.count(), before + 1);
    Feed(left, "TB1;");
    ASSERT_EQ(unknown.count(), 1);
    EXPECT_EQ(unknown.at(0).at(0).toString(), "TB1;");
    EXPECT_EQ(NewErrorLog(), "");
}

TEST_F(ReceivePathTest, AReplyWithFieldsThatCannotBeReadIsDroppedWithAReport) {
    Bind(left, 130);
    QSignalSpy interrupts(left.get(), &RadioInterface::RadioInterrupt);
    left->SetAFGain(100);
    Feed(left, "AG0x1Z;");  // the gain must be a number
    EXPECT_EQ(left->AFGain(), 100);
    left->InterpretResponse("IF0001402;");  // shorter than the fields an IF reply carries
    EXPECT_EQ(left->Mode(), "");
    EXPECT_EQ(interrupts.count(), 0) << "a dropped reply tells no follower";
    EXPECT_EQ(NewErrorLog().count("RadioInterface_InterpretResponse"), 2) << NewErrorLog().toStdString();

    // The K3 parser reports under its own name and shows the reply.
    Bind(left, 181);
    left->InterpretResponse("OM;");
    left->InterpretResponse("DV");
    EXPECT_EQ(NewErrorLog().count("InterpretK3Response"), 0) << "short or unknown replies are no error";
}

TEST_F(ReceivePathTest, K3DataSubModeAndSecondVfoModeReplies) {
    gSO2R = false;
    gSO2V = true;
    Bind(left, 181, 2);
    Bind(right, 181, 3);
    const QByteArray data = "IF00014070000     +000000000060000000;";
    QByteArray afsk = data;
    afsk[34] = '1';
    Feed(left, afsk);
    EXPECT_EQ(left->Mode(), "AFSK");
    QByteArray psk = data;
    psk[34] = '3';
    Feed(left, psk);
    EXPECT_EQ(left->Mode(), "PSK");
    // The sub receiver's mode reaches only the second VFO object.
    right->SetMode("CW");
    Feed(left, "MD$2;");
    EXPECT_EQ(left->Mode(), "PSK");
    EXPECT_EQ(right->Mode(), "USB");
}

TEST_F(ReceivePathTest, FlexRepliesAndTheirDiversityFlags) {
    Bind(left, 610);
    QSignalSpy modeChanges(left.get(), &RadioInterface::ModeChange);
    const QByteArray zzif = "ZZIF000140250000000+00050100000040000000;";  // CW, RIT on
    ASSERT_EQ(zzif.size(), 41);
    Feed(left, zzif);
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_TRUE(left->IsRITOn());
    EXPECT_EQ(modeChanges.count(), 1);
    Feed(left, "ZZSY1;ZZRS0;ZZDE1;");
    EXPECT_FALSE(left->IsDiversity()) << "diversity needs both receivers";
    Feed(left, "ZZRS1;ZZDE1;");
    EXPECT_TRUE(left->IsDiversity());
    EXPECT_TRUE(left->IsDualReceive());
}

TEST_F(ReceivePathTest, OneRigWorkedAsTwoParsesEachReplyForBothObjects) {
    gSO2R = false;
    gSO2V = true;
    Bind(left, 130, 2);
    Bind(right, 130, 3);
    Feed(left, "FB00007025000;");
    EXPECT_EQ(right->VFOBFrequency(), 7025);
    EXPECT_EQ(left->VFOBFrequency(), 7025);
    // The second VFO follows the sub receiver's OM reply, the main object the main one.
    Feed(left, "OM01;OM13;");
    EXPECT_EQ(left->Mode(), "LSB");
    EXPECT_EQ(right->Mode(), "CW");
}

TEST_F(ReceivePathTest, SplitRuleOfOneRigWorkedAsTwo) {
    struct Row {
        bool diversity, dual, s;
        int focus, active;
        bool wasSplit, wasVFOA;
        bool split, vfoA;
    };
    const std::vector<Row> rows = {
        {true, false, true, 2, 2, false, false, true, true},
        {false, true, true, 1, 1, false, false, true, true},
        {false, true, true, 1, 2, true, false, false, true},
        {false, true, true, 2, 1, true, true, false, false},
        {false, true, false, 1, 2, true, false, false, true},
        {false, true, false, 2, 2, false, true, true, false},
        {false, true, false, 2, 1, true, true, false, false},
        {false, false, true, 1, 2, false, false, true, true},
        {false, false, true, 2, 1, true, true, true, true},  // unchanged
        {false, false, true, 2, 2, true, true, false, false},
        {false, false, false, 1, 1, true, false, false, true},
        {false, false, false, 2, 1, false, false, false, false},  // unchanged
        {false, false, false, 2, 2, false, true, true, false},
    };
    for (const Row& r : rows) {
        left->SetIsDiversity(r.diversity);
        left->SetIsDualReceive(r.dual);
        station.SetFocusWindowNr(r.focus);
        station.SetActiveRadio(r.active == 1 ? left : right);
        bool split = r.wasSplit, vfoA = r.wasVFOA;
        left->ResolveSO2VSplit(r.s, vfoA, split);
        EXPECT_EQ(split, r.split) << r.diversity << r.dual << r.s << r.focus << r.active;
        EXPECT_EQ(vfoA, r.vfoA) << r.diversity << r.dual << r.s << r.focus << r.active;
    }
}

TEST_F(ReceivePathTest, VfoReadingsNeedTheirBandConfirmed) {
    EXPECT_FALSE(left->CheckVFOAFreq(14025)) << "the first reading after start";
    EXPECT_TRUE(left->CheckVFOAFreq(14025));
    EXPECT_TRUE(left->CheckVFOAFreq(14030)) << "same band";
    EXPECT_FALSE(left->CheckVFOAFreq(7025));
    EXPECT_TRUE(left->CheckVFOAFreq(7025));
    EXPECT_FALSE(left->CheckVFOAFreq(50));
    EXPECT_FALSE(left->CheckVFOAFreq(50));
    EXPECT_TRUE(left->CheckVFOBFreq(21025)) << "VFO B takes its first reading";
    EXPECT_FALSE(left->CheckVFOBFreq(28025));
    // A swap skips exactly one reply.
    left->SetIgnoreSwapsUntil(5000);
    EXPECT_TRUE(left->IsIgnoringSwap());
    EXPECT_FALSE(left->IsIgnoringSwap());
}

}  // namespace
