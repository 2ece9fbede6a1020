// The Yaesu radios' replies: the text replies of the FT-450 and the FT-2000 family (one
// followed through its polls on a pseudo-terminal by a scripted radio), the five-byte answers,
// the status blocks of the older models cut by the assemblers from uneven reads on a tty,
// and the spacing of the FT-1000's multi-command output.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "platform/comm_port.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

// An IF or OI reply of 27 characters.
QByteArray YaesuTextReply(const char* code, int hz, int clarifierHz, char rit, char mode, char memory = '0') {
    const QByteArray clarifier = QByteArray::number(std::abs(clarifierHz)).rightJustified(4, '0');
    return QByteArray(code) + "001" + QByteArray::number(hz).rightJustified(8, '0') + (clarifierHz < 0 ? "-" : "+") +
           clarifier + rit + '0' + mode + memory + "0000;";
}

void YaesuPut(QByteArray& block, int first, int bytes, qint64 value) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) block[first + i] = char(value & 0xFF);
}

QByteArray YaesuBytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += char(v);
    return out;
}

class YaesuRepliesTest : public TestSupport::RadioLineFixture {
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
    // Radio 1 as that model on the pty, its receive events wired as the entry window wires them.
    void Attach(int type) {
        BindLeft(type);
        QObject::disconnect(&line, &Platform::CommPort::OnComm, nullptr, nullptr);
        QObject::connect(&line, &Platform::CommPort::OnComm, left.get(), [this] { left->OnComm(); });
        Sent(100);  // the start-up commands
    }
    // Radio 1 as that model without a line: replies are handed straight to the dispatch.
    void Plain(int type, int interfaceType = 1) {
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(type);
        left->SetCommPort(port);
        left->SetRadioInterfaceType(interfaceType);
    }
    // Writes the bytes to the radio's end in reads of the given sizes and lets the events run.
    void FeedInChunks(const QByteArray& bytes, std::initializer_list<int> sizes) {
        qsizetype at = 0;
        for (int n : sizes) {
            pty.Write(bytes.mid(at, n));
            at += n;
            QTest::qWait(15);
        }
        if (at < bytes.size()) pty.Write(bytes.mid(at));
        QTest::qWait(60);
    }
    QString ErrorLog() const {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString NewErrorLog() const { return ErrorLog().mid(errorLogBefore.size()); }

    TestSupport::StatusWindow status;
    QString errorLogBefore;
};

TEST_F(YaesuRepliesTest, HexByteWritesTwoUpperCaseDigits) {
    const std::vector<std::pair<int, QString>> cases = {{0, "00"}, {5, "05"}, {0x4A, "4A"}, {255, "FF"}, {256, "00"},
                                                        {0x1A5, "A5"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(RadioInterface::HexByte(n), text) << n;
}

TEST_F(YaesuRepliesTest, AnFT2000IsFollowedThroughItsPollsByAScriptedRadio) {
    Attach(281);
    ASSERT_EQ(RadioCodes::Codes(1).PollCode.ToText(), "IF;FR;OI;FT;AG0;");
    QMap<QByteArray, QByteArray> answers = {{"IF;", YaesuTextReply("IF", 14025120, -120, '1', '3')},
                                            {"FR;", "FR0;"},
                                            {"OI;", YaesuTextReply("OI", 7040000, 0, '0', '2')},
                                            {"FT;", "FT0;"},
                                            {"AG0;", "AG0100;"}};
    // The radio: answers each command it reads; a command it does not know goes unanswered.
    QByteArray heard;
    QTimer radio;
    QObject::connect(&radio, &QTimer::timeout, [&] {
        heard += pty.Read(1, 1);
        for (qsizetype end; (end = heard.indexOf(';')) >= 0;) {
            const QByteArray command = heard.left(end + 1);
            heard.remove(0, end + 1);
            if (answers.contains(command)) pty.Write(answers.value(command));
        }
    });
    radio.start(2);
    QSignalSpy modeChanges(left.get(), &RadioInterface::ModeChange);
    int ftReplies = 0;
    QObject::connect(left.get(), &RadioInterface::ReplyFramed, [&](const QByteArray& r) { ftReplies += r.startsWith("FT"); });
    const auto poll = [&] {
        const int before = ftReplies;
        left->TimerPop();
        return QTest::qWaitFor([&] { return ftReplies > before; }, 3000);
    };
    ASSERT_TRUE(poll());
    ASSERT_TRUE(poll());  // a new band is taken at its second reading
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025.12);
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 7040);
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_DOUBLE_EQ(left->RITFrequency(), -0.12);
    EXPECT_TRUE(left->IsRITOn());
    EXPECT_TRUE(left->IsVFOA());
    EXPECT_FALSE(left->IsSplit());
    EXPECT_EQ(modeChanges.count(), 1);

    // The operator transmits on VFO B: split.
    answers["FT;"] = "FT1;";
    ASSERT_TRUE(poll());
    EXPECT_TRUE(left->IsSplit());

    // A memory channel on the main VFO: only the warning, the frequency stays.
    answers["IF;"] = YaesuTextReply("IF", 14030000, 0, '0', '3', '1');
    ASSERT_TRUE(poll());
    EXPECT_EQ(status.text, "Put radio in VFO mode");
    EXPECT_TRUE(status.picture.endsWith("reddot.gif")) << status.picture.toStdString();
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025.12);
    EXPECT_EQ(NewErrorLog(), "");
}

TEST_F(YaesuRepliesTest, TextRepliesOfTheFT2000FamilyAndTheFT450) {
    struct Step {
        int type;
        bool vfoABefore;
        QByteArray reply;
        double vfoA, vfoB;
        QString mode;
        bool split, vfoA_after;
    };
    // Each row starts from VFO A 14000 / VFO B 7000, LSB, not split, readings confirmed.
    const std::vector<Step> steps = {
        {281, true, "FT1;", 14000, 7000, "LSB", true, true},
        {281, false, "FT1;", 14000, 7000, "LSB", false, false},
        {281, true, "FR3;", 14000, 7000, "LSB", false, false},
        {245, true, "FR4;", 14000, 7000, "LSB", false, false},
        {281, true, YaesuTextReply("IF", 14010000, 50, '0', '6'), 14010, 7000, "RTTY", false, true},
        {281, true, YaesuTextReply("OI", 7010000, 0, '0', 'B'), 14000, 7010, "LSB", false, true},
        // An unlisted mode character: the frequency is taken, the mode stays.
        {281, true, YaesuTextReply("IF", 14020000, 0, '0', 'E'), 14020, 7000, "LSB", false, true},
        // The FT-450 reports the selected VFO as IF: with VFO B selected IF and OI change places.
        {202, false, YaesuTextReply("IF", 7020000, 0, '0', '2'), 14000, 7020, "LSB", false, false},
        {202, false, YaesuTextReply("OI", 14015000, 0, '0', 'B'), 14015, 7000, "FM", false, false},
        {202, true, YaesuTextReply("IF", 14015000, 0, '0', 'B'), 14015, 7000, "FM", false, true},
        {202, true, "VS1;", 14000, 7000, "LSB", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.reply.toStdString() + " type " + std::to_string(s.type));
        auto radio = std::make_shared<RadioInterface>(1);
        station.Setleftradio(radio);
        station.SetActiveRadio(radio);
        left = radio;
        Plain(s.type);
        radio->SetVFOAFrequency(14000);
        radio->SetVFOBFrequency(7000);
        radio->SetLastVFOAReading(14000);
        radio->SetLastVFOBReading(7000);
        radio->SetMode("LSB");
        radio->SetIsVFOA(s.vfoABefore);
        radio->InterpretResponse(s.reply);
        EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), s.vfoA);
        EXPECT_DOUBLE_EQ(radio->VFOBFrequency(), s.vfoB);
        EXPECT_EQ(radio->Mode(), s.mode);
        EXPECT_EQ(radio->IsSplit(), s.split);
        EXPECT_EQ(radio->IsVFOA(), s.vfoA_after);
    }
    // The FT-450's mode character B is FM on IF and FM-N on OI (seen by the second VFO).
    gSO2R = false;
    gSO2V = true;
    Plain(202, 3);
    left->SetIsVFOA(true);
    left->InterpretResponse(YaesuTextReply("OI", 7020000, 0, '0', 'B'));
    EXPECT_EQ(left->Mode(), "FM-N");
    EXPECT_EQ(NewErrorLog(), "");
}

TEST_F(YaesuRepliesTest, BadTextRepliesAreReportedAndChangeNothing) {
    Plain(281);
    left->SetVFOAFrequency(14000);
    QSignalSpy unknown(left.get(), &RadioInterface::UnknownResponse);
    QSignalSpy modeChanges(left.get(), &RadioInterface::ModeChange);
    left->InterpretResponse("IF00114025;");
    EXPECT_EQ(status.text, "Radio sent invalid CAT data!");
    left->InterpretResponse("IF001140x5000+000000300000;");
    left->InterpretResponse("ZZ1;");
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14000);
    EXPECT_EQ(modeChanges.count(), 0);
    ASSERT_EQ(unknown.count(), 1);
    const QString log = NewErrorLog();
    EXPECT_TRUE(log.contains("InterpretResponse - IF string length error: IF00114025;")) << log.toStdString();
    EXPECT_TRUE(log.contains("InterpretResponse - IF string error: IF001140x5000")) << log.toStdString();
    EXPECT_TRUE(log.contains("InterpretFT2000Response - UnknownResponseZZ1;")) << log.toStdString();

    // The FT-450 shows its own words for memory mode, without the red marker.
    Plain(202);
    left->InterpretResponse(YaesuTextReply("OI", 7000000, 0, '0', '2', '1'));
    EXPECT_EQ(status.text, "Put the FT-450 VFOB in VFO mode");
    EXPECT_EQ(status.picture, "");
}

TEST_F(YaesuRepliesTest, FiveByteAnswers) {
    struct Row {
        int type;
        QByteArray reply;
        bool vfoABefore;
        double vfoA, vfoB;
        QString mode;
        bool split, vfoA_after;
    };
    // Each row starts from VFO A 14000 / VFO B 7000, LSB, not split; the reply comes twice so
    // that a new band is confirmed.
    const std::vector<Row> rows = {
        {280, YaesuBytes({0x01, 0x40, 0x25, 0x00, 0x02}), true, 14025, 7000, "CW", false, true},
        {280, YaesuBytes({0x00, 0x70, 0x40, 0x00, 0x8C}), false, 14000, 7040, "PKT", false, false},
        {280, YaesuBytes({0x01, 0x40, 0x25, 0x00, 0x86}), true, 14025, 7000, "LSB", false, true},
        {220, YaesuBytes({0x01, 0x40, 0x25, 0x00, 0x84}), true, 14025, 14025, "AM", false, true},
        {225, YaesuBytes({0x01, 0x42, 0x50, 0x00, 0x01, 0x80, 0x00}), false, 14250, 7000, "USB", true, true},
        {225, YaesuBytes({0x01, 0x42, 0x50, 0x00, 0x06, 0x00, 0x00}), true, 14250, 7000, "FM", false, true},
        {233, YaesuBytes({0x00, 0x70, 0x30, 0x00, 0x0A, 0x00, 0x00, 0x80, 0x00}), true, 14000, 7030, "AFSK", true, false},
        {233, YaesuBytes({0x01, 0x40, 0x25, 0x00, 0x01, 0x80, 0x00, 0x40, 0x00}), true, 14025, 7000, "USB", false, true},
        // Not BCD: dropped.
        {280, YaesuBytes({0x01, 0x4A, 0x25, 0x00, 0x02}), true, 14000, 7000, "LSB", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reply.toHex(' ').toStdString() + " type " + std::to_string(r.type));
        auto radio = std::make_shared<RadioInterface>(1);
        left = radio;
        station.Setleftradio(radio);
        station.SetActiveRadio(radio);
        Plain(r.type);
        radio->SetVFOAFrequency(14000);
        radio->SetVFOBFrequency(7000);
        radio->SetMode("LSB");
        radio->SetIsVFOA(r.vfoABefore);
        radio->SetIsRITOn(true);
        radio->InterpretResponse(r.reply);
        radio->InterpretResponse(r.reply);
        EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), r.vfoA);
        EXPECT_DOUBLE_EQ(radio->VFOBFrequency(), r.vfoB);
        EXPECT_EQ(radio->Mode(), r.mode);
        EXPECT_EQ(radio->IsSplit(), r.split);
        EXPECT_EQ(radio->IsVFOA(), r.vfoA_after);
        EXPECT_FALSE(radio->IsRITOn());
    }
    // A short FT-817 answer reaches only the error log.
    Plain(280);
    left->InterpretResponse(YaesuBytes({1, 2, 3}));
    EXPECT_TRUE(NewErrorLog().contains("InterpretFT817Response Length Error: UBound(arr)= 2  Time =  "))
        << NewErrorLog().toStdString();
}

// A status block of each older model, assembled from its field layout.
struct YaesuBlockRow {
    const char* label;
    int type;
    QByteArray block;
    std::initializer_list<int> reads;
    double vfoA, vfoB;
    QString mode;
    bool split, vfoA_selected, ritOn;
    double rit;
};

QByteArray FT100Block(bool vfoB, bool split, double kHz1, int mode1, double kHz2, int mode2) {
    QByteArray b(40, '\0');
    b[0] = split ? 1 : 0;
    b[1] = vfoB ? 4 : 0;
    YaesuPut(b, 9, 4, qint64(kHz1 * 1000 / 1.25));
    b[13] = char(mode1);
    YaesuPut(b, 25, 4, qint64(kHz2 * 1000 / 1.25));
    b[29] = char(mode2);
    return b;
}

QByteArray FT80cBlock() {
    QByteArray b(344, '\0');
    b[0] = b[7] = 2;  // split, VFO A
    for (int i : {9, 10, 11, 12}) b[i] = QByteArray::fromHex("14025000").at(i - 9);
    for (int i : {17, 18, 19, 20}) b[i] = QByteArray::fromHex("07040000").at(i - 17);
    b[13] = b[24] = 4;  // CW
    return b;
}

QByteArray FT757Block(bool validA) {
    QByteArray b(75, '\0');
    b[0] = 8 | 4;  // VFO B selected, RIT on
    const QByteArray a = QByteArray::fromHex(validA ? "00254001" : "002540A1");  // 14025.00, least significant first
    for (int i = 0; i < 4; ++i) b[10 + i] = a[i];
    b[14] = 1;  // USB
    const QByteArray vb = QByteArray::fromHex("00407000");  // 7040.00
    for (int i = 0; i < 4; ++i) b[15 + i] = vb[i];
    b[19] = 2;  // CW
    const QByteArray c = QByteArray::fromHex("00427000");  // clarified 7042.00
    for (int i = 0; i < 4; ++i) b[20 + i] = c[i];
    return b;
}

QByteArray FT890Block(int length, int statusAt, int status) {
    QByteArray b(length, '\0');
    YaesuPut(b, 1, 3, 1402500);
    YaesuPut(b, 4, 2, 0x10000 - 150);  // RIT -1.5 kHz
    b[6] = 2;                          // CW
    b[8] = 0x02;                       // RIT on
    YaesuPut(b, 10, 3, 704000);
    b[statusAt] = char(status);
    return b;
}

QByteArray FT920Block(qint64 hzA) {
    QByteArray b(36, '\0');
    YaesuPut(b, 1, 4, hzA);
    YaesuPut(b, 5, 2, 0x8000 | 200);  // negative offset
    b[7] = 0x40;                      // USB
    b[8] = 1;                         // XIT on
    YaesuPut(b, 15, 4, 7040000);
    b[28] = 1;
    return b;
}

QByteArray FT1000Block(bool mp, qint64 vfoA, qint64 vfoB, int ritHigh, int ritLow, int status) {
    QByteArray b(37, '\0');
    YaesuPut(b, 1, mp ? 4 : 3, vfoA);
    YaesuPut(b, 17, mp ? 4 : 3, vfoB);
    b[mp ? 9 : 4] = 2;  // RIT on
    b[5] = char(ritHigh);
    b[6] = char(ritLow);
    b[7] = 5;  // RTTY
    b[32] = char(status);
    b[33] = 0x20;
    b[35] = char(mp ? 3 : 16);
    b[36] = char(mp ? 147 : 0);
    return b;
}

QByteArray FT990Block(qint64 tensA, qint64 tensB) {
    QByteArray b(37, '\0');
    YaesuPut(b, 1, 3, tensA);
    YaesuPut(b, 17, 3, tensB);
    b[4] = 1;  // XIT on
    YaesuPut(b, 5, 2, 250);
    b[7] = 6;  // AFSK
    b[32] = 1;
    b[35] = 9;
    b[36] = char(144);
    return b;
}

TEST_F(YaesuRepliesTest, StatusBlocksCutFromUnevenReadsBecomeTheRadiosState) {
    const std::vector<YaesuBlockRow> rows = {
        {"FT-100 VFO A", 200, FT100Block(false, true, 14025, 2, 7040, 5), {7, 20, 13}, 14025, 7040, "CW", true, true,
         false, 0},
        // With VFO B selected the halves change roles; mode 5 of block 2 reads RTTY.
        {"FT-100 VFO B", 200, FT100Block(true, false, 14025, 1, 7040, 5), {39, 1}, 7040, 14025, "RTTY", false, false,
         false, 0},
        {"FT-80C", 204, FT80cBlock(), {100, 200, 44}, 14025, 7040, "CW", true, true, false, 0},
        {"FT-757GXII", 205, FT757Block(true), {75}, 14025, 7040, "USB", false, false, true, -2},
        {"FT-757GXII invalid BCD", 205, FT757Block(false), {75}, 0, 7040, "USB", false, false, true, -2},
        {"FT-890 split", 230, FT890Block(22, 17, 0x04), {22}, 14025, 7040, "CW", true, false, true, -1.5},
        {"FT-840", 210, FT890Block(23, 18, 0), {23}, 14025, 7040, "CW", false, true, false, 0},
        {"FT-920", 240, FT920Block(14025000), {36}, 14025, 7040, "USB", true, true, false, -32.568},
        {"FT-920 on 2 m", 240, FT920Block(144200000), {36}, 144200, 7040, "", false, true, false, 0},
        {"FT-990", 250, FT990Block(1402500, 704000), {10, 10, 17}, 14025, 7040, "AFSK", true, true, false, 2.5},
        {"FT-1000", 260, FT1000Block(false, 1402500, 704000, 0xFF, 0x9C, 1), {5, 32}, 14025, 7040, "RTTY", true, true,
         true, -1},
        {"FT-1000MP", 270, FT1000Block(true, 0x01577C00, 704000 * 16, 0xFF, 0xFF, 0), {30, 7}, 14069.12, 7040,
         "RTTY", false, true, true, 0},
        {"FT-1000MP RIT", 270, FT1000Block(true, 0x01577C00, 704000 * 16, 0x00, 0x10, 0), {37}, 14069.12, 7040,
         "RTTY", false, true, true, 0.01},
    };
    for (const YaesuBlockRow& r : rows) {
        SCOPED_TRACE(r.label);
        Attach(r.type);
        left->SetMode(QString());
        left->SetIsRITOn(false);
        left->SetRITFrequency(0);
        left->SetIsSplit(false);
        left->SetIsXITOn(false);
        // The band is confirmed: the first block's frequencies are taken.
        left->SetLastVFOAReading(r.vfoA);
        left->SetLastVFOBReading(r.vfoB);
        QSignalSpy framed(left.get(), &RadioInterface::ReplyFramed);
        FeedInChunks(r.block, r.reads);
        FeedInChunks(r.block, r.reads);
        EXPECT_EQ(framed.count(), 2);
        EXPECT_NEAR(left->VFOAFrequency(), r.vfoA, 1e-6);
        EXPECT_NEAR(left->VFOBFrequency(), r.vfoB, 1e-6);
        EXPECT_EQ(left->Mode(), r.mode);
        EXPECT_EQ(left->IsSplit(), r.split);
        EXPECT_EQ(left->IsVFOA(), r.vfoA_selected);
        EXPECT_EQ(left->IsRITOn(), r.ritOn);
        EXPECT_NEAR(left->RITFrequency(), r.rit, 1e-9);
    }
    EXPECT_EQ(status.text, "FT-757 VFOA polling data invalid!!");
    EXPECT_TRUE(status.picture.endsWith("reddot.gif"));
}

TEST_F(YaesuRepliesTest, TheFT1000MPWarnsOutsideVfoModeAndClearsTheWarningAfterwards) {
    Plain(270);
    QByteArray block = FT1000Block(true, 0x01577C00, 704000 * 16, 0, 0, 0);
    block[33] = 0x10;  // memory tune
    left->InterpretResponse(block);
    EXPECT_EQ(status.text, "Not VFO mode! Radio frequency incorrect.");
    block[33] = 0x20;
    left->InterpretResponse(block);
    EXPECT_EQ(status.text, "");
}

TEST_F(YaesuRepliesTest, BlocksThatCannotBeReadAreDroppedWithoutStoppingTheRadio) {
    // Too short for its fields (an assembler of another model, a test, a future change).
    for (int type : {200, 204, 205, 210, 230, 240, 250, 260, 270, 220, 225}) {
        Plain(type);
        left->SetVFOAFrequency(3500);
        left->InterpretResponse(QByteArray(4, char(0x14)));
        EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 3500) << type;
    }
    // An FT-80C frequency with a digit above 9 drops the block.
    Plain(204);
    QByteArray block = FT80cBlock().left(31);
    block[10] = char(0x0B);
    left->InterpretResponse(block);
    left->InterpretResponse(block);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 3500);
    EXPECT_EQ(left->Mode(), "");
    EXPECT_EQ(NewErrorLog(), "");
}

// A line that counts how often it is opened again.
class YaesuReopenCountingLine : public Platform::CommPort {
public:
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool open) override { reopened += open ? 1 : 0; }
    int reopened = 0;
};

TEST_F(YaesuRepliesTest, AnFT990On60MetresKeepsItsPortAndOnlyRepeatedGarbageReopensIt) {
    YaesuReopenCountingLine counting;
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(250);
    port->SetCommPort(&counting);
    left->SetCommPort(port);
    left->SetRadioInterfaceType(1);
    for (int i = 0; i < 5; ++i) left->InterpretResponse(FT990Block(535700, 704000));  // VFO A on 5357 kHz
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 5357);
    EXPECT_EQ(counting.reopened, 0);
    // A link out of step: frequencies outside every band, dropped; the third reopens the port.
    left->InterpretResponse(FT990Block(4000000, 704000));
    left->InterpretResponse(FT990Block(4000000, 0));
    EXPECT_EQ(counting.reopened, 0);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 5357);
    left->InterpretResponse(FT990Block(0, 704000));
    EXPECT_EQ(counting.reopened, 1);
    // A good block between bad ones starts the count again.
    left->InterpretResponse(FT990Block(4000000, 704000));
    left->InterpretResponse(FT990Block(535700, 704000));
    left->InterpretResponse(FT990Block(4000000, 704000));
    left->InterpretResponse(FT990Block(4000000, 704000));
    EXPECT_EQ(counting.reopened, 1);
}

TEST_F(YaesuRepliesTest, ParseFT1000OutputSpacesItsBlocksByTheOutputGap) {
    Attach(260);
    ASSERT_EQ(left->OutputMinDelay(), 80);
    left->Output(RadioCodes::CatCode::FromList(QByteArray::fromHex("00000000020000000001")));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<qint64, QByteArray>> reads;
    while (clock.elapsed() < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const QByteArray got = pty.Read(1, 2);
        if (!got.isEmpty()) reads.push_back({clock.elapsed(), got});
    }
    QByteArray all;
    for (const auto& r : reads) all += r.second;
    ASSERT_EQ(all.toHex(), "00000000020000000001");
    // The second block arrives one gap after the first.
    qint64 firstAt = -1, secondAt = -1;
    qsizetype count = 0;
    for (const auto& [at, bytes] : reads) {
        if (count < 5 && firstAt < 0) firstAt = at;
        count += bytes.size();
        if (count > 5 && secondAt < 0) secondAt = at;
    }
    EXPECT_GE(secondAt - firstAt, 70);
    EXPECT_LT(secondAt - firstAt, 300);

    // Five bytes: one block, nothing held back.
    left->Output(RadioCodes::CatCode::FromList(QByteArray::fromHex("0000000002")));
    EXPECT_EQ(Sent(150).toHex(), "0000000002");
}

}  // namespace
