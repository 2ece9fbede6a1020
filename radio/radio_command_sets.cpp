// The CAT command sets of every make, as the builders put them into the slots. Five-byte
// Yaesu blocks and CI-V bodies are written in hexadecimal as the radios' manuals give them.

#include <QStringList>
#include <initializer_list>
#include <set>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"

namespace RadioCodes {

namespace {

// Bytes from hexadecimal pairs separated by blanks; " / " between blocks is ignored.
QByteArray Hex(const char* text) {
    // The blanks matter: "0A 00" gives two bytes, but "0A00" would be one token whose value is cut
    // to its low byte. The "/" is for the reader alone, so a code of two blocks is one run of
    // bytes with no gap.
    QByteArray bytes;
    for (const QString& token : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("/")) continue;
        // A token that is not valid hexadecimal makes toInt return 0, so a typing slip in a table
        // puts a 00 byte into the command and raises no error.
        bytes.append(static_cast<char>(token.toInt(nullptr, 16)));
    }
    return bytes;
}

CatCode T(const char* text) { return CatCode::FromText(QString::fromLatin1(text)); }
// Text commands each followed by a carriage return.
CatCode CR(std::initializer_list<const char*> commands) {
    // The commands are joined into one text, so the radio gets them as a single code: {"?AF",
    // "?RMM"} becomes "?AF\r?RMM\r". The last one has its carriage return too.
    QString text;
    for (const char* c : commands) text += QString::fromLatin1(c) + QLatin1Char('\r');
    return CatCode::FromText(text);
}
// HexText and HexList start from the same bytes and differ in the CatCode factory they go through,
// one taking text and the other a byte list. Which of them a radio type uses is chosen in the
// setters below, so keep the pairing when adding codes.
CatCode HexText(const char* hex) { return CatCode::FromText(QString::fromLatin1(Hex(hex))); }
CatCode HexList(const char* hex) { return CatCode::FromList(Hex(hex)); }

// What decides between the variants of a set.
struct Variant {
    // The radio number as the caller passed it, not limited to 1 and 2.
    int nr;
    bool reverseCW;
    bool oneRigRadio2;  // radio number 2 while the station works one radio (SO2V or SO1V)
    bool secondVfo;     // radio number 2 is the SO2V second VFO of the radio
};

// Turns the radio number and the global station settings into flags once, so that the setters need
// not read them again. The settings are read at the time of the call: if they change later, the
// codes have to be built anew.
Variant VariantFor(int radioNr) {
    // The empty braces clear the flags, so anything not set below counts as false.
    Variant v{};
    v.nr = radioNr;
    // The range test must come first, as it keeps gIsReverseCW from being indexed with a number
    // other than 1 or 2. Any other radio number counts as normal CW.
    v.reverseCW = radioNr >= 1 && radioNr <= 2 && gIsReverseCW[radioNr];
    v.oneRigRadio2 = radioNr == 2 && !gSO2R;
    // The question is about radio 2, whichever number from 2 up was passed. With no station yet,
    // or no radio 2 in it, secondVfo stays false and the codes come out for the main receiver.
    if (radioNr >= 2 && gStation) {
        const auto radio2 = gStation->RadioFor(2);
        v.secondVfo = radio2 && radio2->RadioInterfaceType() == 3;
    }
    return v;
}

// Plain membership test, used to tie groups of radio type numbers to codes. An empty list gives
// false.
bool In(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

// ================================================================ Kenwood, Elecraft

void SetElecraftCodes(RadioCodeSet& c, int type, const Variant& v) {
    // Two types come here, 181 and 182. Where they differ, the k3 branch is for 181 and the other
    // for 182.
    const bool k3 = type == 181;
    // With one rig, radio number 2 is addressed through "MD$" instead of "MD", so a mode change
    // for it does not go to the receiver that radio 1 uses.
    const QString md = v.oneRigRadio2 ? QStringLiteral("MD$") : QStringLiteral("MD");
    // Every mode command goes twice.
    auto twice = [&](const QString& modeDigit, const QString& extra = {}) {
        // The extra command is inside the repeated part. For digit 6 with "DT2;" the code is
        // "MD6;DT2;MD6;DT2;", or "MD$6;DT2;MD$6;DT2;" for radio 2 on one rig.
        const QString once = md + modeDigit + QLatin1Char(';') + extra;
        return CatCode::FromText(once + once);
    };
    c.InitCode = T("AI0;K31;IF;");
    c.PollCode = k3 ? T("FA;FB;MD$;SB;DV;AG;IF;") : T("FA;FB;MD$;SB;AG;IF;");
    c.SSBNarrowCode = T("FW0200;IS 1200;");
    c.SSBWideCode = T("FW0240;IS 1400;");
    c.DigiNarrowCode = T("FW0030;");
    c.DigiWideCode = T("FW0060;");
    c.CWNarrowCode = T("FW0025;");
    c.CWWideCode = T("FW0060;");
    c.CWModeCode = twice(v.reverseCW ? QStringLiteral("7") : QStringLiteral("3"));
    c.USBModeCode = twice(QStringLiteral("2"));
    c.LSBModeCode = twice(QStringLiteral("1"));
    // RTTY, PSK and AFSK share mode digit 6, with 9 for the reverse sideband, and are told apart
    // by the DT value alone: 2 for RTTY, 0 for PSK, 1 for AFSK. Without the DT part the radio
    // would stay in whichever data mode it had last.
    c.RTTYModeCode = twice(QStringLiteral("6"), QStringLiteral("DT2;"));
    c.RTTYRModeCode = twice(QStringLiteral("9"), QStringLiteral("DT2;"));
    c.PSKModeCode = twice(QStringLiteral("6"), QStringLiteral("DT0;"));
    c.PSKRModeCode = twice(QStringLiteral("9"), QStringLiteral("DT0;"));
    c.AFSKModeCode = twice(QStringLiteral("6"), QStringLiteral("DT1;"));
    c.AFSKRModeCode = twice(QStringLiteral("9"), QStringLiteral("DT1;"));
    c.AMModeCode = twice(QStringLiteral("5"));
    c.FMModeCode = twice(QStringLiteral("4"));
    c.ClearRITCode = T("RC;");
    c.RITOnCode = T("RT1;");
    c.RITOffCode = T("RT0;");
    c.XITOnCode = T("XT1;");
    c.XITOffCode = T("XT0;");
    c.TXCode = T("TX;");
    c.RXCode = T("RX;");
    c.TxVFOACode = T("FT0;");
    c.TxVFOBCode = T("FT1;");
    c.SwapVFOsCode = k3 ? T("SWT11;") : T("SWT24;");
    c.DualRxOffCode = T("SB0;");
    c.DualRxOnCode = T("SB1;");
    // The switch numbers belong to the type. SWT25 copies VFO A to B on type 182, while on 181 the
    // same number stands in the receive antenna codes below, so these codes must not be shared
    // between the two.
    c.VFOAtoBCode = k3 ? T("SWT13;") : T("SWT25;");
    // Type 182 gets no antenna or diversity codes here; those fields keep what c already held.
    if (k3) {
        c.Ant1Code = T("AN1;");
        c.Ant1RxAntCode = T("SWT25;");
        c.Ant2Code = T("AN2;");
        c.Ant2RxAntCode = T("SWT25;");
        c.DiversityOffCode = T("DV0;");
    }
    c.StopVoiceCode = T("RX;");
    // A global flag, not part of the code set. The setters in this file raise it under SO2V and
    // none of them lowers it, so building codes for another type later does not reset it.
    if (gSO2V) IsSO2VDualRx = true;
}

// ================================================================ Flex

void SetFlexCodes(RadioCodeSet& c, int type, const Variant& v) {
    // Type 610 is the one treated as having two receivers. The remaining types sent here share the
    // single-receiver commands, even for radio number 2.
    const bool twoRx = type == 610;
    const bool sub = twoRx && v.oneRigRadio2;  // the second receiver of the two-receiver set
    const QString md = sub ? QStringLiteral("ZZME") : QStringLiteral("ZZMD");
    // The digits go between prefix and semicolon: "04" gives "ZZMD04;", or "ZZME04;" for the
    // second receiver.
    auto mode = [&](const char* digits) { return CatCode::FromText(md + QString::fromLatin1(digits) + QLatin1Char(';')); };
    c.InitCode = T("ZZPS1;ZZAI0;ZZIF;");
    c.PollCode = twoRx ? T("ZZFB;ZZAG;ZZSY;ZZRS;ZZME;ZZSW;ZZIF;") : T("ZZFB;ZZAG;ZZMU;ZZSW;ZZIF;");
    // The second receiver has its own filter command, ZZFJ, and its numbers are not those of ZZFI:
    // narrow SSB is 06 there and 07 on the main one. Change the two sides separately.
    c.SSBNarrowCode = sub ? T("ZZFJ06;") : T("ZZFI07;");
    c.SSBWideCode = sub ? T("ZZFJ05;") : T("ZZFI05;");
    c.DigiNarrowCode = sub ? T("ZZFJ07;") : T("ZZFI07;");
    c.DigiWideCode = sub ? T("ZZFJ06;") : T("ZZFI06;");
    c.CWNarrowCode = sub ? T("ZZFJ06;") : T("ZZFI06;");
    c.CWWideCode = sub ? T("ZZFJ04;") : T("ZZFI04;");
    c.CWModeCode = mode(v.reverseCW ? "03" : "04");
    c.USBModeCode = mode("01");
    c.LSBModeCode = mode("00");
    c.AFSKModeCode = mode("09");
    c.AFSKRModeCode = mode("07");
    // 06 is AM in the radio's mode table (07 is AFSK-R).
    c.AMModeCode = mode("06");
    c.FMModeCode = mode("05");
    // The same condition as not being oneRigRadio2. Radio 2 on a shared rig gets no RIT or XIT
    // codes, so its operator cannot shift the offset that radio 1 is using.
    if (v.nr != 2 || gSO2R) {
        c.ClearRITCode = T("ZZRC;");
        c.RITOnCode = T("ZZRT1;");
        c.RITOffCode = T("ZZRT0;");
        c.XITOnCode = T("ZZXS1;");
        c.XITOffCode = T("ZZXS0;");
    }
    c.TXCode = T("ZZTX1;");
    c.RXCode = T("ZZTX0;");
    c.TxVFOACode = T("ZZSW0;");
    c.TxVFOBCode = T("ZZSW1;");
    c.SwapVFOsCode = T("ZZVS2;");
    // Type 610 switches its second receiver with ZZRS, the others use ZZMU. PollCode asks for the
    // matching one, so change both together.
    c.DualRxOffCode = twoRx ? T("ZZRS0;") : T("ZZMU0;");
    c.DualRxOnCode = twoRx ? T("ZZRS1;") : T("ZZMU1;");
    c.VFOAtoBCode = T("ZZVS0;");
    c.Ant1Code = T("ZZOA1;");
    // The receive antenna is the same ZZOA4 whichever main antenna it goes with.
    c.Ant1RxAntCode = T("ZZOA4;");
    c.Ant2Code = T("ZZOA2;");
    c.Ant2RxAntCode = T("ZZOA4;");
    c.Ant3Code = T("ZZOA3;");
    c.Ant3RxAntCode = T("ZZOA4;");
    if (twoRx) c.DiversityOffCode = T("ZZSY0;");
    if (gSO2V) IsSO2VDualRx = true;
}

// ================================================================ Yaesu

// FT-100, FT-80C, FT-757GXII, FT-840, FT-890, FT-900, FT-847 and FT-817: blocks as text.
void SetOlderYaesuCodes(RadioCodeSet& c, int type, const Variant& v) {
    // These types take their blocks as text, unlike the list types in SetListYaesuCodes.
    auto B = HexText;
    if (type == 200) {
        c.InitCode = B("00 00 00 00 00");
        c.PollCode = B("00 00 00 01 FA / 00 00 00 00 10");
        c.DigiNarrowCode = B("00 00 00 03 8C");
        c.DigiWideCode = B("00 00 00 02 8C");
        c.CWNarrowCode = B("00 00 00 03 8C");
        c.CWWideCode = B("00 00 00 02 8C");
        c.CWModeCode = v.reverseCW ? B("00 00 00 03 0C") : B("00 00 00 02 0C");
        c.AFSKModeCode = B("00 00 00 05 0C");
        c.FMModeCode = B("00 00 00 06 0C");
    } else if (type == 204 || type == 205) {
        c.InitCode = B("00 00 00 00 0E");
        c.PollCode = B("00 00 00 00 10");
        c.CWNarrowCode = B("00 00 00 03 0C");
        c.CWWideCode = B("00 00 00 02 0C");
        // For types 204, 205, 210, 230 and 235 the CW block is fixed: the reverse CW setting is
        // not looked at.
        c.CWModeCode = B("00 00 00 02 0C");
        c.FMModeCode = B("00 00 00 05 0C");
        c.RITOnCode = B("00 00 00 01 09");
        c.RITOffCode = B("00 00 00 00 09");
    } else if (In(type, {210, 230, 235})) {
        c.InitCode = B("00 00 00 00 0E");
        // Type 235 gets its two poll blocks as separate codes, PollCode and PollFollowUpCode,
        // where 210 and 230 get the same two blocks joined in one code.
        if (type == 235) {
            c.PollCode = B("00 00 00 03 10");
            c.PollFollowUpCode = B("00 00 00 00 FA");
        } else {
            c.PollCode = B("00 00 00 03 10 / 00 00 00 00 FA");
        }
        c.CWNarrowCode = B("00 00 00 03 0C");
        c.CWWideCode = B("00 00 00 02 0C");
        c.CWModeCode = B("00 00 00 03 0C");
        c.FMModeCode = B("00 00 00 06 0C");
        // Type 210 is left without RIT codes.
        if (type != 210) {
            c.ClearRITCode = B("00 00 00 FF 09");
            c.RITOnCode = B("00 00 00 01 09");
            c.RITOffCode = B("00 00 00 00 09");
        }
    }
    if (In(type, {200, 204, 205, 210, 230, 235})) {
        c.USBModeCode = B("00 00 00 01 0C");
        c.LSBModeCode = B("00 00 00 00 0C");
        c.AMModeCode = B("00 00 00 04 0C");
        // Type 205 is left without transmit and receive codes, so its TXCode and RXCode stay as
        // they were in c.
        if (type != 205) {
            c.TXCode = B("00 00 00 01 0F");
            c.RXCode = B("00 00 00 00 0F");
        }
        // Receive and transmit selection share one block on these types, so choosing a VFO for one
        // chooses it for the other as well. A different transmit VFO is reached with the split
        // codes.
        c.RxVFOACode = c.TxVFOACode = B("00 00 00 00 05");
        c.RxVFOBCode = c.TxVFOBCode = B("00 00 00 01 05");
        c.SplitOnCode = B("00 00 00 01 01");
        c.SplitOffCode = B("00 00 00 00 01");
        // This return is needed: the lines below put the mode into the first byte and would
        // overwrite the modes just set with blocks of the other layout.
        return;
    }
    // FT-847 and FT-817: the mode is the first byte, instruction 07.
    c.PollCode = B("00 00 00 00 03");
    c.CWModeCode = v.reverseCW ? B("03 00 00 00 07") : B("02 00 00 00 07");
    c.USBModeCode = B("01 00 00 00 07");
    c.LSBModeCode = B("00 00 00 00 07");
    c.AMModeCode = B("04 00 00 00 07");
    c.FMModeCode = B("08 00 00 00 07");
    c.RXCode = B("00 00 00 00 88");
    if (type == 220) {
        c.InitCode = B("00 00 00 00 00");
        c.CloseCode = B("00 00 00 00 80");
        c.SSBNarrowCode = B("00 00 00 00 07");
        c.SSBWideCode = B("00 00 00 00 07");
        c.DigiWideCode = B("02 00 00 00 07");
        // The narrow filter is the mode byte with bit 7 set: CW is 02 and narrow CW 82, reverse CW
        // 03 and narrow reverse 83. The filter code therefore sets the mode too and must follow
        // the reverse CW setting.
        c.CWNarrowCode = v.reverseCW ? B("83 00 00 00 07") : B("82 00 00 00 07");
        c.CWWideCode = v.reverseCW ? B("03 00 00 00 07") : B("02 00 00 00 07");
        c.TXCode = B("00 00 00 00 08");
    } else {  // 280 FT-817
        c.CWNarrowCode = B("03 00 00 00 07");
        c.CWWideCode = B("82 00 00 00 07");
        c.AFSKModeCode = B("0A 00 00 00 07");
        c.TXCode = B("00 00 00 01 08");
        // One block serves the four VFO selections and the swap, so the bytes do not tell the
        // radio which VFO is wanted. Whoever sends it has to know which VFO is active.
        c.RxVFOACode = c.TxVFOACode = c.RxVFOBCode = c.TxVFOBCode = B("00 00 00 00 81");
        c.SplitOnCode = B("00 00 00 00 02");
        c.SplitOffCode = B("00 00 00 00 82");
        c.SwapVFOsCode = B("00 00 00 00 81");
    }
}

// FT-857, FT-897, FT-920, FT-990 and the FT-1000 family.
void SetListYaesuCodes(RadioCodeSet& c, int type, const Variant& v) {
    // Types 225 and 233 use the layout with the mode in the first byte and return at the end of
    // this branch. They differ from one another in the poll, where 233 asks for one more block.
    if (type == 225 || type == 233) {
        auto B = HexList;
        c.PollCode = type == 233 ? B("00 00 00 00 03 / 00 68 00 00 BB / 00 8D 00 00 BB")
                                 : B("00 00 00 00 03 / 00 8D 00 00 BB");
        // As with narrow CW, bit 7 marks the narrow filter: 0A is the data mode and 8A the same
        // mode narrow.
        c.DigiNarrowCode = B("8A 00 00 00 07");
        c.DigiWideCode = B("0A 00 00 00 07");
        c.CWNarrowCode = v.reverseCW ? B("83 00 00 00 07") : B("82 00 00 00 07");
        c.CWWideCode = v.reverseCW ? B("03 00 00 00 07") : B("02 00 00 00 07");
        c.CWModeCode = v.reverseCW ? B("03 00 00 00 07") : B("02 00 00 00 07");
        c.USBModeCode = B("01 00 00 00 07");
        c.LSBModeCode = B("00 00 00 00 07");
        c.AFSKModeCode = B("0A 00 00 00 07");
        c.AMModeCode = B("04 00 00 00 07");
        c.FMModeCode = B("08 00 00 00 07");
        c.TXCode = B("00 00 00 00 08");
        c.RXCode = B("00 00 00 00 88");
        c.RxVFOACode = c.TxVFOACode = c.RxVFOBCode = c.TxVFOBCode = B("00 00 00 00 81");
        c.SplitOnCode = B("00 00 00 00 02");
        c.SplitOffCode = B("00 00 00 00 82");
        c.SwapVFOsCode = B("00 00 00 00 81");
        return;
    }
    // FT-920, FT-990, FT-1000: mode and filter blocks with the value in the fourth byte.
    const bool ft920 = type == 240;
    const bool ft990 = type == 250;
    const bool ft1000 = type == 260;
    // Both names are functions of the same type, so one pointer can hold either. Type 250 takes
    // text, the other types here take byte lists.
    auto B = ft990 ? HexText : HexList;
    // The FT-920's second VFO takes the main blocks with bit 7 of the fourth byte set.
    auto M = [&](const char* hex) {
        QByteArray bytes = Hex(hex);
        // Index 3 is the fourth byte of the first block, so M suits single blocks; in a code of
        // two blocks the second would stay unchanged. Mode 02 becomes 82 for the second VFO. The
        // cast to quint8 keeps the sign of char out of the calculation. For types other than 240 M
        // gives the same result as B.
        if (ft920 && v.secondVfo) bytes[3] = static_cast<char>(static_cast<quint8>(bytes[3]) | 0x80);
        return ft990 ? CatCode::FromText(QString::fromLatin1(bytes)) : CatCode::FromList(bytes);
    };
    if (ft920) {
        // Built with B and not M, so the poll is the same for both VFOs. The RIT, transmit, split
        // and VFO codes below are likewise left without the second VFO's bit.
        c.PollCode = B("00 00 00 03 10 / 00 00 00 01 FA");
        c.SSBNarrowCode = M("00 00 00 02 8C");
    } else if (ft990) {
        c.InitCode = HexList("00 00 00 00 05");
        c.PollCode = B("00 00 00 03 10");
        // Type 250 has its second poll block in a code of its own, where the 1000 family sends
        // both blocks in one.
        c.PollFollowUpCode = B("00 00 00 00 FA");
        c.SSBNarrowCode = B("00 00 00 01 8C");
    } else {
        c.InitCode = B("00 00 00 00 05");
        c.PollCode = B("00 00 00 03 10 / 00 00 00 00 FA");
        c.SSBNarrowCode = B("00 00 00 01 8C");
    }
    c.SSBWideCode = M("00 00 00 00 8C");
    c.DigiNarrowCode = M("00 00 00 02 8C");
    c.CWNarrowCode = M("00 00 00 02 8C");
    // Types 270 and 271 use filter value 1 as the wide one for CW and data, where the others use
    // 0.
    const bool mp = In(type, {270, 271});
    c.DigiWideCode = mp ? B("00 00 00 01 8C") : M("00 00 00 00 8C");
    c.CWWideCode = mp ? B("00 00 00 01 8C") : M("00 00 00 00 8C");
    // Types 250 and 260 use CW value 3 whatever the reverse CW setting. The others take 2, or 3
    // when reversed.
    if (ft990 || ft1000)
        c.CWModeCode = B("00 00 00 03 0C");
    else
        c.CWModeCode = v.reverseCW ? M("00 00 00 03 0C") : M("00 00 00 02 0C");
    c.USBModeCode = M("00 00 00 01 0C");
    c.LSBModeCode = M("00 00 00 00 0C");
    c.RTTYModeCode = M("00 00 00 08 0C");
    // Value 0A depends on the type: on 240 it is reverse RTTY, on the others it is AFSK and
    // reverse RTTY is 09. That is why the next line sets no AFSK code for 240.
    c.RTTYRModeCode = ft920 ? M("00 00 00 0A 0C") : B("00 00 00 09 0C");
    if (!ft920) c.AFSKModeCode = B("00 00 00 0A 0C");
    c.AMModeCode = M("00 00 00 04 0C");
    c.FMModeCode = M("00 00 00 06 0C");
    c.ClearRITCode = B("00 00 00 FF 09");
    c.RITOnCode = B("00 00 00 01 09");
    c.RITOffCode = B("00 00 00 00 09");
    // XIT uses the RIT instruction with bit 7 of the value set: RIT on is 01 and XIT on 81, RIT
    // off 00 and XIT off 80.
    c.XITOnCode = B("00 00 00 81 09");
    c.XITOffCode = B("00 00 00 80 09");
    c.TXCode = B("00 00 00 01 0F");
    c.RXCode = B("00 00 00 00 0F");
    c.SplitOnCode = B("00 00 00 01 01");
    c.SplitOffCode = B("00 00 00 00 01");
    // Types 240 and 250 must leave here, because the same block "00 00 00 01 05" selects VFO B on
    // them but is the swap on the 1000 family below. The family gets no codes for selecting a
    // single VFO.
    if (ft920 || ft990) {
        c.RxVFOACode = c.TxVFOACode = B("00 00 00 00 05");
        c.RxVFOBCode = c.TxVFOBCode = B("00 00 00 01 05");
        return;
    }
    c.SwapVFOsCode = B("00 00 00 01 05");
    c.DualRxOffCode = B("00 00 00 00 83");
    c.DualRxOnCode = B("00 00 00 01 83");
    if (gSO2V) IsSO2VDualRx = true;
}

// FT-450, FT-950, FT-2000, FTDX-3000, FTDX-5000, FTDX-9000: text commands.
void SetTextYaesuCodes(RadioCodeSet& c, int type, const Variant& v) {
    const bool subRx = In(type, {281, 285, 290});  // the sub-receiver variants for the second VFO
    // Both conditions are needed: types 202, 245 and 283 keep the main receiver's commands even
    // when radio 2 is the second VFO.
    const bool second = subRx && v.secondVfo;
    const QString md = second ? QStringLiteral("MD1") : QStringLiteral("MD0");
    auto mode = [&](const char* digit) { return CatCode::FromText(md + QString::fromLatin1(digit) + QLatin1Char(';')); };
    // Filters: {narrow SSB, wide SSB, narrow digital, wide digital, narrow CW, wide CW}.
    const char* f[6] = {};
    // Every branch must fill all six entries, which start as null pointers. A new type without its
    // own case falls into the default and gets the filters of type 290.
    switch (type) {
        case 202: f[0] = "SH010;", f[1] = "SH021;", f[2] = "SH010;", f[3] = "SH021;", f[4] = "SH010;", f[5] = "SH021;"; break;
        case 245:
            f[0] = "NA01;SH009;", f[1] = "NA00;SH012;", f[2] = "NA01;SH006;", f[3] = "NA00;SH008;", f[4] = "NA01;SH006;",
            f[5] = "NA00;SH008;";
            break;
        case 283: f[0] = "SH009;", f[1] = "SH012;", f[2] = "SH006;", f[3] = "SH012;", f[4] = "SH007;", f[5] = "SH011;"; break;
        case 281:
            // Without braces this works because the assignments are joined by commas into one
            // statement. Type 281 has just a narrow switch for its second receiver, so SSB, data
            // and CW share NA11 and NA10 there.
            if (second)
                f[0] = f[2] = f[4] = "NA11;", f[1] = f[3] = f[5] = "NA10;";
            else
                f[0] = "SH007;", f[1] = "SH012;", f[2] = "SH007;", f[3] = "SH016;", f[4] = "SH007;", f[5] = "SH016;";
            break;
        // The digit after SH names the receiver, 0 for main and 1 for the second. The filter
        // numbers for type 285 are not equal on both: wide SSB is 13 on each, and so are the
        // others, but types 281 and 290 must be checked on their own.
        case 285:
            if (second)
                f[0] = "SH107;", f[1] = "SH113;", f[2] = "SH106;", f[3] = "SH110;", f[4] = "SH108;", f[5] = "SH111;";
            else
                f[0] = "SH007;", f[1] = "SH013;", f[2] = "SH006;", f[3] = "SH010;", f[4] = "SH008;", f[5] = "SH011;";
            break;
        default:  // 290
            if (second)
                f[0] = "SH107;", f[1] = "SH112;", f[2] = "SH107;", f[3] = "SH116;", f[4] = "SH107;", f[5] = "SH116;";
            else
                f[0] = "SH007;", f[1] = "SH012;", f[2] = "SH007;", f[3] = "SH016;", f[4] = "SH007;", f[5] = "SH016;";
            break;
    }
    // Type 202 is asked for VS, its receive VFO, where the others are asked for FR. The selection
    // codes further down follow the same split.
    c.PollCode = type == 202 ? T("IF;OI;FT;VS;AG0;") : T("IF;FR;OI;FT;AG0;");
    c.SSBNarrowCode = T(f[0]);
    c.SSBWideCode = T(f[1]);
    c.DigiNarrowCode = T(f[2]);
    c.DigiWideCode = T(f[3]);
    c.CWNarrowCode = T(f[4]);
    c.CWWideCode = T(f[5]);
    c.CWModeCode = mode(v.reverseCW ? "7" : "3");
    c.USBModeCode = mode("2");
    c.LSBModeCode = mode("1");
    c.RTTYModeCode = mode("6");
    c.RTTYRModeCode = mode("9");
    c.AFSKModeCode = mode("8");
    c.AFSKRModeCode = mode("C");
    c.AMModeCode = mode("5");
    c.FMModeCode = mode("4");
    c.ClearRITCode = T("RC;");
    c.RITOnCode = T("RT1;");
    c.RITOffCode = T("RT0;");
    c.TXCode = T("TX1;");
    c.RXCode = T("TX0;");
    // Type 202 selects the receive VFO with VS instead of FR and leaves before the XIT, swap and
    // antenna codes, which therefore stay as c had them.
    if (type == 202) {
        c.RxVFOACode = T("VS0;");
        c.TxVFOACode = T("FT0;");
        c.RxVFOBCode = T("VS1;");
        c.TxVFOBCode = T("FT1;");
        c.VFOAtoBCode = T("VV;");
        c.StopVoiceCode = T("PB0;");
        return;
    }
    c.XITOnCode = T("XT1;");
    c.XITOffCode = T("XT0;");
    c.RxVFOACode = T("FR0;");
    c.TxVFOACode = T("FT2;");
    // The number for receiving on VFO B is 4 on types 245 and 283 and 3 on the others. FR2 is not
    // free for it, being the dual receive code of the types with a sub-receiver.
    c.RxVFOBCode = (type == 245 || type == 283) ? T("FR4;") : T("FR3;");
    c.TxVFOBCode = T("FT3;");
    if (type != 290) c.SwapVFOsCode = T("SV;");
    c.StopVoiceCode = type == 290 ? T("PB0;") : T("PB00;");
    if (type == 245) {
        c.Ant1Code = T("AN01;");
        c.Ant2Code = T("AN02;");
    }
    // AN05 selects the receive antenna whichever main antenna is in use, so the receive antenna
    // codes are alike for all main antennas.
    if (subRx) {
        c.DualRxOnCode = T("FR2;");
        c.Ant1Code = T("AN01;");
        c.Ant1RxAntCode = T("AN05;");
        c.Ant2Code = T("AN02;");
        c.Ant2RxAntCode = T("AN05;");
        if (type == 290) {
            c.Ant3Code = T("AN03;");
            c.Ant3RxAntCode = T("AN05;");
            c.Ant4Code = T("AN04;");
            c.Ant4RxAntCode = T("AN05;");
        }
        if (gSO2V) IsSO2VDualRx = true;
    }
}

// ================================================================ CI-V

// A CI-V frame to the radio's address: preamble, address, controller E0, body, end byte.
QByteArray Frame(int address, const char* body) {
    // The body "03" for address 0x10 becomes FE FE 10 E0 03 FD. The address is cut to its low
    // byte, and the body is parsed by Hex, so it needs blanks between its bytes.
    QByteArray frame = Hex("FE FE");
    frame.append(static_cast<char>(address));
    frame.append(static_cast<char>(0xE0));
    frame.append(Hex(body));
    frame.append(static_cast<char>(0xFD));
    return frame;
}

}  // namespace

void SetKenwoodCodes(RadioCodeSet& c, int radioType, int radioNr) {
    // An unknown type leaves c as it was, so old codes in a slot are not cleared here.
    if (!In(radioType, {0, 100, 101, 118, 120, 130, 140, 145, 180, 181, 182})) return;
    const Variant v = VariantFor(radioNr);
    if (radioType == 181 || radioType == 182) {
        SetElecraftCodes(c, radioType, v);
        return;
    }
    // The set common to the family. The switch at the end replaces what a model does differently,
    // so it has to stay after these lines.
    c.InitCode = T("FR1;IF;FR0;AI0;");
    c.PollCode = T("IF;FA;FB;");
    c.SSBNarrowCode = T("FL010007;");
    c.SSBWideCode = T("FL007007;");
    c.DigiNarrowCode = T("FL009009;");
    c.DigiWideCode = T("FL007007;");
    c.CWNarrowCode = T("FL009009;");
    c.CWWideCode = T("FL007007;");
    c.CWModeCode = v.reverseCW ? T("MD7;") : T("MD3;");
    c.USBModeCode = T("MD2;");
    c.LSBModeCode = T("MD1;");
    c.RTTYModeCode = T("MD6;");
    c.RTTYRModeCode = T("MD9;");
    c.AMModeCode = T("MD5;");
    c.FMModeCode = T("MD4;");
    c.ClearRITCode = T("RC;");
    c.RITOnCode = T("RT1;");
    c.RITOffCode = T("RT0;");
    c.XITOnCode = T("XT1;");
    c.XITOffCode = T("XT0;");
    c.TXCode = T("TX;");
    c.RXCode = T("RX;");
    c.RxVFOACode = T("FR0;");
    c.TxVFOACode = T("FT0;");
    c.RxVFOBCode = T("FR1;");
    c.TxVFOBCode = T("FT1;");
    c.Ant1Code = T("AN1;");
    c.Ant2Code = T("AN2;");
    switch (radioType) {
        case 118:
            c.PollCode = T("IF;FA;FB;AG0;");
            c.DataTXCode = T("TX1;");
            break;
        case 120:
            c.PollCode = T("IF;FA;FB;AG0;");
            c.Ant1Code = T("AN109;");
            c.Ant1RxAntCode = T("AN119;");
            c.Ant2Code = T("AN209;");
            c.Ant2RxAntCode = T("AN219;");
            // Plain TX; stays the code for normal transmit, while TX1; is used for data and for
            // turning the codec on. Both codec off codes are RX;, so turning the codec off also
            // ends the transmission.
            c.VoiceCodecOnCode = c.DataCodecOnCode = c.DataTXCode = T("TX1;");
            c.VoiceCodecOffCode = c.DataCodecOffCode = T("RX;");
            c.StopVoiceCode = T("PB0;");
            break;
        case 130:
            c.PollCode = T("IF;FA;FB;AG0;");
            c.Ant1Code = T("AN1;EX01800000;");
            c.Ant1RxAntCode = T("AN1;EX01800001;");
            c.Ant2Code = T("AN2;EX01800000;");
            c.Ant2RxAntCode = T("AN2;EX01800001;");
            break;
        case 140:
            c.RxVFOACode = c.TxVFOACode = T("FN0;");
            c.RxVFOBCode = c.TxVFOBCode = T("FN1;");
            c.SplitOnCode = T("SP1;");
            c.SplitOffCode = T("SP0;");
            // An empty CatCode takes back the antenna codes set above for the whole family.
            c.Ant1Code = c.Ant2Code = CatCode();
            break;
        case 145:
            // Under SO2V the poll also asks for OM1, the mode of the second VFO, besides OM0.
            c.PollCode = gSO2V ? T("IF;FA;FB;AG0;OM0;OM1;SB;TR;") : T("IF;FA;FB;AG0;OM0;SB;TR;");
            // SB has two uses on this type: SB0 is both receive on VFO A and dual receive off, SB1
            // both receive on VFO B and dual receive on. A change to one pair affects the meaning
            // of the other.
            c.RxVFOACode = T("SB0;");
            c.TxVFOACode = T("TB0;");
            c.RxVFOBCode = T("SB1;");
            c.TxVFOBCode = T("TB1;");
            c.DualRxOffCode = T("SB0;");
            c.DualRxOnCode = T("SB1;");
            c.DiversityOffCode = T("TR0;");
            c.Ant1Code = T("AN00109;");
            c.Ant1RxAntCode = T("AN00119;");
            c.Ant2Code = T("AN00209;");
            c.Ant2RxAntCode = T("AN00219;");
            c.VoiceCodecOnCode = c.DataCodecOnCode = c.DataTXCode = T("TX1;");
            c.VoiceCodecOffCode = c.DataCodecOffCode = T("RX;");
            c.StopVoiceCode = T("PB110;");
            if (gSO2V) IsSO2VDualRx = true;
            break;
        case 180:
            c.InitCode = T("AI0;K22;FR0;IF;");
            // The filter codes bring their own K22 with them, so they do not depend on InitCode
            // having been the last to set it.
            c.SSBNarrowCode = c.DigiNarrowCode = c.CWNarrowCode = T("K22;FW00004;");
            c.SSBWideCode = c.DigiWideCode = c.CWWideCode = T("K22;FW00001;");
            // Digits 6 and 9 are offered as AFSK on this type, so the RTTY codes from the common
            // set are emptied.
            c.RTTYModeCode = c.RTTYRModeCode = CatCode();
            c.AFSKModeCode = T("MD6;");
            c.AFSKRModeCode = T("MD9;");
            c.VFOAtoBCode = T("K22;SW10;");
            break;
        default: break;
    }
}

// Sends the type to one of three setters according to how its commands are built. The lists do not
// overlap, and a type in none of them leaves c alone. The setters end in plain else or default
// branches, so adding a type to a list means checking where it lands there.
void SetYaesuCodes(RadioCodeSet& c, int radioType, int radioNr) {
    const Variant v = VariantFor(radioNr);
    if (In(radioType, {200, 204, 205, 210, 220, 230, 235, 280}))
        SetOlderYaesuCodes(c, radioType, v);
    else if (In(radioType, {225, 233, 240, 250, 260, 270, 271}))
        SetListYaesuCodes(c, radioType, v);
    else if (In(radioType, {202, 245, 281, 283, 285, 290}))
        SetTextYaesuCodes(c, radioType, v);
}

void SetIcomCodes(RadioCodeSet& c, int radioType, int radioNr) {
    // Type 399 passes this test on purpose of the layering: SetTenTecCodes writes its changes over
    // the generic set made here.
    if (radioType < 300 || radioType > 399) return;
    const Variant v = VariantFor(radioNr);
    // Any radio number other than 1 uses the second address. The address is built into the frames
    // now, so a later change to IcomAddress has no effect until the codes are set again.
    const int address = IcomAddress[radioNr == 1 ? 1 : 2];
    auto F = [&](const char* body) { return CatCode::FromBytes(Frame(address, body)); };
    auto F2 = [&](const char* first, const char* second) {
        // Two complete frames, each with its own preamble and end byte, sent as one code.
        return CatCode::FromBytes(Frame(address, first) + Frame(address, second));
    };
    const int t = radioType;

    // The generic set.
    c.InitCode = F("0F 00");
    c.PollCode = F("03");
    c.ReadModeCode = F("04");
    // The last byte of these bodies is the filter: 1 for wide and 2 for narrow. As the mode is in
    // the same command, a filter code also sets the mode, here USB, and LSB needs its own pair.
    c.SSBNarrowCode = F("06 01 02");
    c.SSBWideCode = F("06 01 01");
    c.DigiNarrowCode = F("06 04 02");
    c.DigiWideCode = F("06 04 01");
    c.LSBNarrowCode = F("06 00 02");
    c.LSBWideCode = F("06 00 01");
    c.CWNarrowCode = F("06 03 02");
    c.CWWideCode = F("06 03 01");
    c.CWModeCode = F("06 03 01");
    c.USBModeCode = F("06 01 01");
    c.LSBModeCode = F("06 00 01");
    c.RTTYModeCode = F("06 04 01");
    c.RTTYRModeCode = F("06 08 01");
    c.AMModeCode = F("06 02 01");
    c.FMModeCode = F("06 05 01");
    c.ClearRITCode = F("0D 00 00 00");
    c.TXCode = F("1C 00 01");
    c.RXCode = F("1C 00 00");
    c.RxVFOACode = c.TxVFOACode = F("07 00");
    c.RxVFOBCode = c.TxVFOBCode = F("07 01");
    c.SplitOnCode = F("0F 01");
    // InitCode has the same body, so initializing the radio also turns split off.
    c.SplitOffCode = F("0F 00");
    c.VFOAtoBCode = F("07 A0");

    // Changes shared by several models.
    if (In(t, {325, 344, 345, 346, 370, 373, 374, 381, 393, 394, 396, 397}) && v.reverseCW) {
        // Reverse CW is mode 07 instead of 03. The models in this list have it, and the plain mode
        // code gets the wide filter, as in the generic set.
        c.CWNarrowCode = F("06 07 02");
        c.CWWideCode = c.CWModeCode = F("06 07 01");
    }
    // For these models the CW codes are emptied under reverse CW, so no code puts them into normal
    // CW against the setting.
    if (In(t, {331, 360, 391}) && v.reverseCW) c.CWNarrowCode = c.CWWideCode = c.CWModeCode = CatCode();
    if (In(t, {325, 345, 346, 373, 374, 381, 394, 397, 393})) {
        const bool b04 = t == 393;
        c.ReadDataModeCode = b04 ? F("1A 04") : F("1A 06");
        // Mode first, then the data setting. USB and LSB turn data off explicitly, or the radio
        // would stay in data mode after AFSK. AFSK is LSB with data on, and its reverse is USB
        // with data on.
        c.USBModeCode = F2("06 01 01", b04 ? "1A 04 00" : "1A 06 00");
        c.LSBModeCode = F2("06 00 01", b04 ? "1A 04 00" : "1A 06 00");
        c.AFSKModeCode = F2("06 00 01", b04 ? "1A 04 01" : "1A 06 01");
        c.AFSKRModeCode = F2("06 01 01", b04 ? "1A 04 01" : "1A 06 01");
    }
    if (In(t, {320, 344, 345, 346, 381, 393, 396})) {
        c.AMModeCode = F("06 02");
        c.FMModeCode = F("06 05");
    }
    if (In(t, {381, 394, 397})) {
        c.PSKModeCode = F("06 12 01");
        c.PSKRModeCode = F("06 13 01");
    }
    if (In(t, {360, 370, 373, 374, 394, 397})) {
        // The main and sub band codes take the place of the generic VFO A and B selection on these
        // models, and the copy code changes from A0 to B1 with them.
        c.RxVFOACode = c.TxVFOACode = c.MainBandCode = F("07 D0");
        c.RxVFOBCode = c.TxVFOBCode = c.SubBandCode = F("07 D1");
        c.SwapVFOsCode = F("07 B0");
        c.DualRxOffCode = F("07 C0");
        c.DualRxOnCode = F("07 C1");
        c.VFOAtoBCode = F("07 B1");
        if (gSO2V) IsSO2VDualRx = true;
    }
    if (In(t, {344, 345, 346, 381, 390, 395, 396})) c.SwapVFOsCode = F("07 B0");
    // These models take one byte after command 12, the antenna number. The next group takes a
    // second byte for the receive antenna: "12 01 01" is antenna 2 with it, "12 01 00" without.
    if (In(t, {344, 345, 346, 390})) {
        c.Ant1Code = F("12 00");
        c.Ant2Code = F("12 01");
    }
    if (In(t, {360, 370, 373, 374, 394, 381, 397})) {
        c.Ant1Code = F("12 00 00");
        c.Ant1RxAntCode = F("12 00 01");
        c.Ant2Code = F("12 01 00");
        c.Ant2RxAntCode = F("12 01 01");
    }
    if (In(t, {381, 397})) {
        c.Ant3Code = F("12 02 00");
        c.Ant3RxAntCode = F("12 02 01");
        c.Ant4Code = F("12 03 00");
        c.Ant4RxAntCode = F("12 03 01");
    }
    // The bare command without a value asks for the split state, while "0F 00" and "0F 01" set it.
    if (In(t, {325, 346, 381, 394, 397})) c.ReadSplitCode = F("0F");
    if (In(t, {346, 360, 370, 373, 374, 394, 397})) c.ReadAFGainCode = F("14 01");
    // Takes away the generic RIT code. Type 397 is not listed, as it gets its own clear code
    // further down.
    if (In(t, {320, 325, 331, 344, 345, 346, 360, 370, 373, 374, 381, 390, 391, 393, 394, 395, 396}))
        c.ClearRITCode = CatCode();
    // The codec codes follow one pattern: value 3 turns it on, and off is 2 for voice but 1 for
    // data. The setting numbers in front of the value belong to the single model and cannot be
    // carried over.
    switch (t) {
        case 325:
            c.VoiceCodecOnCode = F("1A 05 00 56 03");
            c.VoiceCodecOffCode = F("1A 05 00 56 02");
            c.DataCodecOnCode = F("1A 05 00 57 03");
            c.DataCodecOffCode = F("1A 05 00 57 01");
            break;
        case 346:
            c.VoiceCodecOnCode = F("1A 05 00 38 03");
            c.VoiceCodecOffCode = F("1A 05 00 38 02");
            c.DataCodecOnCode = F("1A 05 00 39 03");
            c.DataCodecOffCode = F("1A 05 00 39 01");
            break;
        case 394:
            c.VoiceCodecOnCode = F("1A 05 00 30 03");
            c.VoiceCodecOffCode = F("1A 05 00 30 02");
            c.DataCodecOnCode = F("1A 05 00 31 03");
            c.DataCodecOffCode = F("1A 05 00 31 01");
            break;
        case 393:
            c.VoiceCodecOnCode = F("1A 03 23 03");
            c.VoiceCodecOffCode = F("1A 03 23 02");
            c.DataCodecOnCode = F("1A 03 24 03");
            c.DataCodecOffCode = F("1A 03 24 01");
            break;
        default: break;
    }

    // Changes of single models.
    switch (t) {
        // This switch comes last, so a model's own codes win over the generic set and the shared
        // changes. Type 320 has its filter codes emptied and its modes sent without a filter byte.
        case 320:
            c.InitCode = c.SSBNarrowCode = c.SSBWideCode = c.DigiNarrowCode = c.DigiWideCode = c.LSBNarrowCode =
                c.LSBWideCode = c.CWNarrowCode = c.CWWideCode = CatCode();
            c.RTTYModeCode = c.RTTYRModeCode = c.TXCode = c.RXCode = CatCode();
            c.SplitOnCode = c.SplitOffCode = c.VFOAtoBCode = CatCode();
            // The mode codes carry no filter byte on this type, and the filter codes are emptied
            // above.
            c.CWModeCode = F("06 03");
            c.USBModeCode = F("06 01");
            c.LSBModeCode = F("06 00");
            break;
        case 325:
            c.FMModeCode = F("06 04");
            c.MainBandCode = F("07 B0");
            break;
        case 331:
        case 391:
            c.RTTYModeCode = c.RTTYRModeCode = c.AMModeCode = CatCode();
            c.FMModeCode = F("06 04");
            c.MainBandCode = F("07 B0");
            break;
        case 390:
            c.InitCode = c.RTTYRModeCode = c.TxVFOACode = c.TxVFOBCode = CatCode();
            // Both receive selections are the exchange command, the same body as this type's
            // SwapVFOsCode, so sending one does not say which VFO will be active.
            c.RxVFOACode = c.RxVFOBCode = F("07 B0");
            c.DualRxOffCode = F("07 C0");
            c.DualRxOnCode = F("07 C1");
            c.VFOAtoBCode = F("07 B1");
            break;
        case 393: c.VFOAtoBCode = CatCode(); break;
        case 395:
            c.InitCode = c.RTTYRModeCode = CatCode();
            c.DualRxOffCode = F("07 C0");
            c.DualRxOnCode = F("07 C1");
            c.VFOAtoBCode = F("07 B1");
            c.MainBandCode = F("07 D0");
            c.SubBandCode = F("07 D1");
            if (gSO2V) IsSO2VDualRx = true;
            break;
        case 397:
            // The same command reads or sets depending on its length: "21 00" asks for the offset
            // and "21 00 00 00 00" sets it to zero; "21 01" asks for the state and "21 01 01"
            // turns RIT on.
            c.ReadRITFreqCode = F("21 00");
            c.ReadRITStateCode = F("21 01");
            c.ClearRITCode = F("21 00 00 00 00");
            c.RITOnCode = F("21 01 01");
            c.RITOffCode = F("21 01 00");
            c.XITOnCode = F("21 02 01");
            c.XITOffCode = F("21 02 00");
            break;
        default: break;
    }
}

void SetTenTecCodes(RadioCodeSet& c, int radioType, int radioNr) {
    if (!In(radioType, {399, 500, 510, 520, 525, 540})) return;
    const Variant v = VariantFor(radioNr);
    // SetIcomCodes must have filled the same slot first, for the same radio number. Poll, split
    // and VFO codes are not set here, and calling the two the other way round would overwrite
    // these changes.
    if (radioType == 399) {  // Omni VI: over the generic CI-V set
        const int address = IcomAddress[radioNr == 1 ? 1 : 2];
        auto F = [&](const char* body) { return CatCode::FromBytes(Frame(address, body)); };
        c.SSBNarrowCode = F("06 01 03");
        c.SSBWideCode = F("06 01 02");
        c.DigiNarrowCode = F("06 04 05");
        c.DigiWideCode = F("06 04 04");
        c.LSBNarrowCode = F("06 00 03");
        c.LSBWideCode = F("06 00 02");
        c.CWNarrowCode = F("06 03 05");
        c.CWWideCode = F("06 03 04");
        c.CWModeCode = F("06 03");
        c.USBModeCode = F("06 01");
        c.LSBModeCode = F("06 00");
        c.RTTYModeCode = F("06 04");
        c.AMModeCode = F("06 02");
        c.FMModeCode = F("06 05");
        // Transmit and receive are command 10 with 1 and 2, in place of the generic command 1C.
        c.TXCode = F("10 01");
        c.RXCode = F("10 02");
        return;
    }
    if (radioType == 500) {  // Orion: main receiver, or the sub receiver for the second VFO
        const bool sub = v.secondVfo;
        // Picks one of two whole commands, so the main and sub versions stand side by side: narrow
        // SSB is "*RMF1990" for the main receiver and "*RSF1990" for the sub.
        auto R = [&](const char* main, const char* subRx) { return CR({sub ? subRx : main}); };
        c.InitCode = CR({"?V"});
        c.PollCode = CR({"?AF", "?RMM", "?BF", "?RMR", "?AF", "?RSM", "?BF", "?RSR", "?AF", "?KV", "?BF", "?UC", "?UM"});
        c.SSBNarrowCode = c.LSBNarrowCode = R("*RMF1990", "*RSF1990");
        c.SSBWideCode = c.LSBWideCode = R("*RMF2800", "*RSF2800");
        c.DigiNarrowCode = c.CWNarrowCode = R("*RMF250", "*RSF250");
        c.DigiWideCode = c.CWWideCode = R("*RMF400", "*RSF400");
        // The CW mode code also sets the wide CW bandwidth. Reverse CW on the main receiver gives
        // "*RMM3\r*RMF400\r".
        if (sub)
            c.CWModeCode = CR({v.reverseCW ? "*RSM3" : "*RSM2", "*RSF400"});
        else
            c.CWModeCode = CR({v.reverseCW ? "*RMM3" : "*RMM2", "*RMF400"});
        c.USBModeCode = R("*RMM0", "*RSM0");
        c.LSBModeCode = R("*RMM1", "*RSM1");
        c.RTTYModeCode = R("*RMM6", "*RSM6");
        c.AMModeCode = R("*RMM4", "*RSM4");
        c.FMModeCode = R("*RMM5", "*RSM5");
        c.ClearRITCode = R("*RMR1", "*RSR1");
        c.RITOnCode = R("*RMR1", "*RSR1");
        // RIT off is "0" on both receivers.
        c.RITOffCode = R("*RMR0", "*RSR0");
        c.XITOnCode = R("*RMX1", "*RSX1");
        c.XITOffCode = R("*RMX0", "*RSX0");
        c.TXCode = CR({"*TK"});
        c.RXCode = CR({"*TU"});
        c.RxVFOACode = c.TxVFOACode = CR({"*KVABA"});
        c.RxVFOBCode = c.TxVFOBCode = CR({"*KVABB"});
        c.SplitOnCode = CR({"*KVAAB"});
        c.SplitOffCode = CR({"*KVAAA"});
        c.SwapVFOsCode = CR({"*KWA199", "*KWB200", "*KRA200", "*KRB199"});
        c.DualRxOffCode = CR({"*UCMMM"});
        c.DualRxOnCode = CR({"*UCMSB"});
        c.Ant1Code = CR({"*KABNN"});
        c.Ant1RxAntCode = CR({"*KABNM"});
        c.Ant2Code = CR({"*KANBN"});
        c.Ant2RxAntCode = CR({"*KANBM"});
        c.DiversityOffCode = CR({"*KVABB"});
        if (gSO2V) IsSO2VDualRx = true;
        return;
    }
    if (radioType == 510) {  // Eagle
        c.PollCode = CR({"?AF", "?BF", "?KV", "?RMM"});
        c.CWModeCode = CR({v.reverseCW ? "*RMM3" : "*RMM2"});
        c.USBModeCode = CR({"*RMM0"});
        c.LSBModeCode = CR({"*RMM1"});
        c.AMModeCode = CR({"*RMM4"});
        c.FMModeCode = CR({"*RMM5"});
        c.TXCode = CR({"*TK"});
        c.RXCode = CR({"*TU"});
        // Receive stays on the same code for both VFOs; just the transmit side changes. TxVFOBCode
        // is therefore equal to SplitOnCode, and the other three to SplitOffCode.
        c.RxVFOACode = c.TxVFOACode = c.RxVFOBCode = CR({"*KVAAA"});
        c.TxVFOBCode = CR({"*KVAAB"});
        c.SplitOnCode = CR({"*KVAAB"});
        c.SplitOffCode = CR({"*KVAAA"});
        return;
    }
    // Jupiter (520), Omni VII (525), Argonaut (540): byte lists, text polls.
    const bool jupiter = radioType == 520;
    const bool omni7 = radioType == 525;
    auto L = HexList;
    // The lists are written out as bytes and must end in 0D themselves, the carriage return that
    // CR would add. For type 540 the init code is the same as the close code.
    c.InitCode = (radioType == 540) ? L("2A 58 0D") : L("58 58 0D");
    c.CloseCode = L("2A 58 0D");
    // Types 520 and 540 are asked with "?O" and 525 with "?N". The split codes below use the same
    // letters, 4F and 4E, so poll and split belong together.
    c.PollCode = omni7 ? CR({"?A", "?B", "?M", "?N", "?U"}) : CR({"?A", "?B", "?M", "?O"});
    c.SSBNarrowCode = jupiter ? L("2A 57 14 0D") : omni7 ? L("2A 57 12 0D") : L("2A 57 1A 0D");
    c.SSBWideCode = jupiter ? L("2A 57 0F 0D") : omni7 ? L("2A 57 57 0D") : L("2A 57 22 0D");
    c.DigiNarrowCode = c.CWNarrowCode = jupiter ? L("2A 57 21 0D") : omni7 ? L("2A 57 23 0D") : L("2A 57 08 0D");
    c.DigiWideCode = c.CWWideCode = jupiter ? L("2A 57 1C 0D") : omni7 ? L("2A 57 1F 0D") : L("2A 57 14 0D");
    // Type 525 is the one here that honours reverse CW; the other two get the same CW code either
    // way. In the mode blocks the digit byte stands twice.
    c.CWModeCode = (omni7 && v.reverseCW) ? L("2A 4D 35 35 0D") : L("2A 4D 33 33 0D");
    c.USBModeCode = L("2A 4D 31 31 0D");
    c.LSBModeCode = L("2A 4D 32 32 0D");
    if (omni7) c.RTTYModeCode = L("2A 4D 36 36 0D");
    c.AMModeCode = L("2A 4D 30 30 0D");
    c.FMModeCode = L("2A 4D 34 34 0D");
    c.SplitOnCode = omni7 ? L("2A 4E 01 0D") : L("2A 4F 01 0D");
    c.SplitOffCode = omni7 ? L("2A 4E 00 0D") : L("2A 4F 00 0D");
}

void SetAlincoFlexCodes(RadioCodeSet& c, int radioType, int radioNr) {
    const Variant v = VariantFor(radioNr);
    // Types 610 to 625 are passed on whole. What follows is for type 600, and other types leave c
    // untouched.
    if (radioType >= 610 && radioType <= 625) {
        SetFlexCodes(c, radioType, v);
        return;
    }
    if (radioType != 600) return;
    c.InitCode = CR({"AL1A1"});
    c.PollCode = CR({"AL3H", "AL3I", "AL3G"});
    c.CWNarrowCode = CR({"AL2J00"});
    c.CWWideCode = CR({"AL2J01"});
    c.CWModeCode = CR({v.reverseCW ? "AL2G2" : "AL2G3"});
    c.USBModeCode = CR({"AL2G1"});
    c.LSBModeCode = CR({"AL2G0"});
    c.AMModeCode = CR({"AL2G4"});
    c.FMModeCode = CR({"AL2G5"});
    // The same command as InitCode, so initializing the radio also selects VFO A.
    c.RxVFOACode = c.TxVFOACode = CR({"AL1A1"});
    c.RxVFOBCode = c.TxVFOBCode = CR({"AL1A2"});
    c.SplitOnCode = CR({"AL2F1"});
    c.SplitOffCode = CR({"AL2F0"});
}

// These overloads write into the slot that Codes gives for the radio number. The ones above fill
// any set the caller hands in and use the number just for the variant and the CI-V address.
void SetKenwoodCodes(int radioType, int radioNr) { SetKenwoodCodes(Codes(radioNr), radioType, radioNr); }
void SetYaesuCodes(int radioType, int radioNr) { SetYaesuCodes(Codes(radioNr), radioType, radioNr); }
void SetIcomCodes(int radioType, int radioNr) { SetIcomCodes(Codes(radioNr), radioType, radioNr); }
void SetTenTecCodes(int radioType, int radioNr) { SetTenTecCodes(Codes(radioNr), radioType, radioNr); }
void SetAlincoFlexCodes(int radioType, int radioNr) { SetAlincoFlexCodes(Codes(radioNr), radioType, radioNr); }

}  // namespace RadioCodes
