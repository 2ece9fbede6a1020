// What our retune, mode, PTT and split operations write, beside what hamlib's rigctl writes
// for the same act on the same model. Where hamlib uses another documented form of the
// command, the fields that carry the act (VFO letter, frequency, split) are compared.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/frequency_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/peer_skip.h"

namespace {

using TestSupport::HamlibRig;

HamlibRig::Answers TuningKenwoodAnswers(const QByteArray& id) {
    const QByteArray ifReply = "IF00014025000     +000000000020000000;";
    return {{"ID;", "ID" + id + ";"},    {"PS;", "PS1;"},           {"IF;", ifReply},        {"AI;", "AI0;"},
            {"FA;", "FA00014025000;"},   {"FB;", "FB00014025000;"}, {"MD;", "MD4;"},         {"FR;", "FR0;"},
            {"FT;", "FT0;"},             {"K2;", "K20;"},           {"K3;", "K30;"},         {"OM;", "OM ------------;"},
            {"RVM;", "RVM04.67;"},       {"MD$;", "MD$4;"},         {"BW;", "BW0240;"},      {"ZZTX;", "ZZTX0;"},
            {"ZZMD;", "ZZMD05;"}};
}

HamlibRig::Answers TuningTenTecAnswers() {
    return {{"?A\r", QByteArray::fromHex("4100D60EE80D")}, {"?B\r", QByteArray::fromHex("4200D60EE80D")},
            {"?M\r", "M00\r"},
            {"?V\r", "VER 1010-538\r"},
            {"?N\r", QByteArray::fromHex("4E000D")},
            {"?O\r", QByteArray::fromHex("4F000D")},
            {"?E\r", QByteArray("E") + QByteArray(8, '\0') + "\r"}};
}

// The VFO letter and the frequency in Hz a frequency command carries, in any of the forms the
// makes use: "FA00014025120;", "ZZFA…;", "*AF14.02512" (MHz) or "*AF14025120" (Hz), "*A" with
// four binary bytes, "AL0B14025120"; empty letter when it is none of them.
struct TuningFields {
    QChar vfo;
    qint64 hz = -1;
    bool operator==(const TuningFields&) const = default;
};

TuningFields FieldsOf(QByteArray c) {
    if (c.endsWith('\r') || c.endsWith(';')) c.chop(1);
    if (c.startsWith("ZZ")) c.remove(0, 2);
    if (c.startsWith("AL0")) c.remove(0, 3).prepend("F");
    if (c.startsWith('*') && c.size() == 6 && c[1] != 'F') {
        const quint32 hz = (quint32(quint8(c[2])) << 24) | (quint32(quint8(c[3])) << 16) | (quint32(quint8(c[4])) << 8) |
                           quint32(quint8(c[5]));
        return {QChar(c[1]), hz};
    }
    if (c.startsWith('*')) {
        // "*AF…": the letter stands before the F here.
        if (c.size() < 3 || c[2] != 'F') return {};
        const QString digits = QString::fromLatin1(c.mid(3));
        const double value = digits.toDouble();
        return {QChar(c[1]), digits.contains(QLatin1Char('.')) ? qRound64(value * 1e6) : qint64(value)};
    }
    if (c.size() > 2 && c[0] == 'F') return {QChar(c[1]), c.mid(2).toLongLong()};
    return {};
}

enum class TuningCompare { Whole, Fields, Head3 };

struct TuningRow {
    const char* label;
    int hamlibModel, ourType;
    HamlibRig::Framing framing;
    HamlibRig::Answers answers;
    QStringList command;
    // Our act on radio 1; the write of ours that is compared (0 the first).
    std::function<void(RadioInterface&)> act;
    int write;
    TuningCompare compare;
};

class HamlibTuningTest : public TestSupport::RecordedRadioFixture {
protected:
    void SetUp() override {
        RecordedRadioFixture::SetUp();
        if (const QString why = HamlibRig::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        gTransceiverTimeout[1] = gTransceiverTimeout[2] = 0;
    }
};

TEST_F(HamlibTuningTest, OurFrequencyModePttAndSplitCommandsMatchRigctl) {
    using F = HamlibRig::Framing;
    using C = TuningCompare;
    const auto tune = [](double kHz) {
        return [kHz](RadioInterface& r) {
            r.SetLastVFOAReading(kHz);
            r.SetFrequency(kHz, false, false, false, true);
        };
    };
    const auto mode = [](const char* m) { return [m](RadioInterface& r) { r.SetMode(QString::fromLatin1(m), true, false); }; };
    const auto ptt = [](bool on) {
        return [on](RadioInterface& r) {
            r.SetMode(QStringLiteral("USB"));
            if (!on) r.SetXmit(true);
            r.SetXmit(on);
        };
    };
    const auto split = [](RadioInterface& r) {
        r.SetLastVFOAReading(14025);
        r.SetSplitFrequency(14027);
    };
    const QStringList f14 = {"F", "14025120"}, f7 = {"F", "7040500"}, cw = {"M", "CW", "0"}, usb = {"M", "USB", "0"},
                      txOn = {"T", "1"}, txOff = {"T", "0"}, splitFreq = {"S", "1", "VFOB", "I", "14027000"};
    struct Rig {
        const char* name;
        int model, type;
        F framing;
        HamlibRig::Answers answers;
    };
    const Rig kenwoods[] = {{"TS-2000", 2014, 130, F::Semicolon, TuningKenwoodAnswers("019")},
                            {"TS-590", 2031, 120, F::Semicolon, TuningKenwoodAnswers("023")},
                            {"K3", 2029, 181, F::Semicolon, TuningKenwoodAnswers("017")}};
    std::vector<TuningRow> rows;
    for (const Rig& k : kenwoods) {
        const auto row = [&](const char* act, QStringList command, std::function<void(RadioInterface&)> f, int write) {
            rows.push_back({nullptr, k.model, k.type, k.framing, k.answers, std::move(command), std::move(f), write, C::Whole});
            rows.back().label = act;
        };
        row("F 14025120", f14, tune(14025.12), 0);
        row("F 7040500", f7, tune(7040.5), 0);
        row("M CW 0", cw, mode("CW"), 0);
        row("M USB 0", usb, mode("USB"), 0);
        row("T 1", txOn, ptt(true), 0);
        row("T 0", txOff, ptt(false), 1);
        row("split frequency", splitFreq, split, 0);
        row("split on VFO B", splitFreq, split, 1);
    }
    const auto kw = TuningKenwoodAnswers("019");
    const auto tt = TuningTenTecAnswers();
    const std::vector<TuningRow> more = {
        // PowerSDR: hamlib tunes with the Kenwood FA/FB form, ours with the ZZ form the
        // program accepts as well; the VFO and the frequency compare.
        {"PowerSDR F 14025120", 2048, 611, F::Semicolon, kw, f14, tune(14025.12), 0, C::Fields},
        {"PowerSDR F 7040500", 2048, 611, F::Semicolon, kw, f7, tune(7040.5), 0, C::Fields},
        {"PowerSDR M CW 0", 2048, 611, F::Semicolon, kw, cw, mode("CW"), 0, C::Whole},
        {"PowerSDR M USB 0", 2048, 611, F::Semicolon, kw, usb, mode("USB"), 0, C::Whole},
        {"PowerSDR T 1", 2048, 611, F::Semicolon, kw, txOn, ptt(true), 0, C::Whole},
        {"PowerSDR T 0", 2048, 611, F::Semicolon, kw, txOff, ptt(false), 1, C::Whole},
        {"PowerSDR split frequency", 2048, 611, F::Semicolon, kw, splitFreq, split, 0, C::Fields},
        // Orion: hamlib writes "*AF" with the frequency in Hz, ours in MHz with five decimals.
        {"TT-565 F 14025120", 16008, 500, F::CarriageReturn, tt, f14, tune(14025.12), 0, C::Fields},
        {"TT-565 F 7040500", 16008, 500, F::CarriageReturn, tt, f7, tune(7040.5), 0, C::Fields},
        {"TT-565 M CW 0", 16008, 500, F::CarriageReturn, tt, cw, mode("CW"), 0, C::Whole},
        {"TT-565 T 1", 16008, 500, F::CarriageReturn, tt, txOn, ptt(true), 0, C::Whole},
        {"TT-565 split frequency", 16008, 500, F::CarriageReturn, tt, splitFreq, split, 0, C::Fields},
        // Jupiter: hamlib leaves the carriage return off the frequency command.
        {"TT-538 F 14025120", 16002, 520, F::CarriageReturn, tt, f14, tune(14025.12), 0, C::Fields},
        {"TT-538 F 7040500", 16002, 520, F::CarriageReturn, tt, f7, tune(7040.5), 0, C::Fields},
        {"TT-538 M CW 0", 16002, 520, F::CarriageReturn, tt, cw, mode("CW"), 0, C::Head3},
        // Omni VII and Argonaut write the same seven bytes.
        {"TT-588 F 14025120", 16011, 525, F::CarriageReturn, tt, f14, tune(14025.12), 0, C::Whole},
        {"TT-588 F 7040500", 16011, 525, F::CarriageReturn, tt, f7, tune(7040.5), 0, C::Whole},
        {"TT-588 M CW 0", 16011, 525, F::CarriageReturn, tt, cw, mode("CW"), 0, C::Head3},
        {"TT-588 split frequency", 16011, 525, F::CarriageReturn, tt, splitFreq, split, 0, C::Whole},
        {"TT-588 split on", 16011, 525, F::CarriageReturn, tt, splitFreq, split, 1, C::Whole},
        {"TT-516 F 14025120", 16007, 540, F::CarriageReturn, tt, {"--vfo", "F", "VFOA", "14025120"}, tune(14025.12), 0,
         C::Whole},
        {"TT-516 split frequency", 16007, 540, F::CarriageReturn, tt, splitFreq, split, 0, C::Whole},
        {"TT-516 split on", 16007, 540, F::CarriageReturn, tt, splitFreq, split, 1, C::Whole},
        // DX-77: hamlib writes the Hz without leading zeros; the letter (B for VFO A) agrees.
        {"DX-77 F 14025120", 17001, 600, F::CarriageReturn, {}, f14, tune(14025.12), 0, C::Fields},
        {"DX-77 F 7040500", 17001, 600, F::CarriageReturn, {}, f7, tune(7040.5), 0, C::Fields},
        {"DX-77 M CW 0", 17001, 600, F::CarriageReturn, {}, cw, mode("CW"), 0, C::Whole},
        {"DX-77 split frequency", 17001, 600, F::CarriageReturn, {}, {"I", "14027000"}, split, 0, C::Whole},
    };
    rows.insert(rows.end(), more.begin(), more.end());

    for (const TuningRow& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " on hamlib model " + std::to_string(row.hamlibModel));
        recorder.writes.clear();
        auto port = Bind(left, row.ourType);
        port->SetIsPTTviaRadioSsb(true);
        left->SetIsVFOA(true);
        left->SetIsSplit(false);
        left->SetisRX(true);
        left->SetMode(QStringLiteral("USB"));
        row.act(*left);
        const QList<QByteArray> writes = Writes();
        ASSERT_GT(writes.size(), row.write);
        HamlibRig rig(row.hamlibModel, row.framing, row.answers);
        const QList<QByteArray> ourCommands = rig.Commands(writes[row.write]);
        const QByteArray ours = ourCommands.isEmpty() ? writes[row.write] : ourCommands.first();
        QByteArray written;
        if (row.compare == TuningCompare::Whole) {
            EXPECT_TRUE(rig.Writes(row.command, ours, &written))
                << "ours " << ours.toHex(' ').toStdString() << "; rigctl wrote " << written.toHex(' ').toStdString();
            continue;
        }
        // Their command: the first whose fields are those of ours (or whose head is ours).
        const auto matches = [&](const QByteArray& theirs) {
            if (row.compare == TuningCompare::Head3) return theirs.left(3) == ours.left(3);
            return FieldsOf(theirs) == FieldsOf(ours);
        };
        const auto seen = [&](const QByteArray& bytes) {
            // hamlib's Jupiter frequency command has no terminator: look inside each piece too,
            // and at what follows the last terminated command.
            QList<QByteArray> pieces = rig.Commands(bytes);
            qsizetype done = 0;
            for (const QByteArray& c : pieces) done += c.size();
            if (done < bytes.size()) pieces << bytes.mid(done);
            for (const QByteArray& c : pieces) {
                if (matches(c)) return true;
                if (c.startsWith('*') && c.size() > 6 && matches(c.left(6))) return true;
            }
            return false;
        };
        ASSERT_FALSE(FieldsOf(ours).vfo.isNull() && row.compare == TuningCompare::Fields) << ours.toStdString();
        written = rig.Run(row.command, seen);
        EXPECT_TRUE(seen(written)) << "ours " << ours.toHex(' ').toStdString() << " / " << ours.toStdString()
                                   << "; rigctl wrote " << written.toHex(' ').toStdString();
    }
}

}  // namespace
