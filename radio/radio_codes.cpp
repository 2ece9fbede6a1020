// The command slots, their set-up and the operator's own filter commands. The values of each
// make are in radio_command_sets.cpp.

#include "radio/radio_codes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace RadioCodes {

namespace {

// Index 0 belongs to radio 1 and index 1 to any other number; go through Codes(), which does the
// mapping.
RadioCodeSet gCodes[2];

#define TOVO_SLOT(name) SlotInfo{#name, &RadioCodeSet::name}

std::shared_ptr<RadioInterface> RadioOf(int radioNr) { return gStation ? gStation->RadioFor(radioNr) : nullptr; }

// With no station or no such radio this is false, so operator numbers are then parsed as a list
// rather than as CI-V bytes.
bool IsCivRadio(int radioNr) {
    const auto radio = RadioOf(radioNr);
    return radio && radio->IsIcom();
}

int PortTypeOf(int radioNr) {
    const auto radio = RadioOf(radioNr);
    return radio ? radio->RadioType() : 0;
}

QString WithCarriageReturns(const QString& text) {
    static const QRegularExpression cr(QStringLiteral("\\{CR\\}"), QRegularExpression::CaseInsensitiveOption);
    QString replaced = text;
    replaced.replace(cr, QStringLiteral("\r"));
    return replaced;
}

// Blanks off both ends (a carriage return stays: it is part of the command).
QString TrimBlanks(const QString& text) {
    // Only the space character is tested, because QString::trimmed would also strip a carriage
    // return that ends a command.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// The six operator filter commands: setting key prefix and slot.
struct UserFilter {
    // The radio number is appended to form the settings key, for example "CW Wide - 1".
    const char* keyPrefix;
    CatCode RadioCodeSet::*slot;
};
// EditUserCode picks entries by position and the six Set...Code functions pass fixed indexes 0 to
// 5, so a reordered row would make a menu entry edit another filter.
constexpr UserFilter kUserFilters[] = {
    {"CW Wide - ", &RadioCodeSet::CWWideCode},     {"CW Narrow - ", &RadioCodeSet::CWNarrowCode},
    {"SSB Wide - ", &RadioCodeSet::SSBWideCode},   {"SSB Narrow - ", &RadioCodeSet::SSBNarrowCode},
    {"Digi Wide - ", &RadioCodeSet::DigiWideCode}, {"Digi Narrow - ", &RadioCodeSet::DigiNarrowCode},
};

void EditUserCode(int radioNr, int which) {
    const UserFilter& f = kUserFilters[which];
    CatCode& slot = Codes(radioNr).*f.slot;
    const QString answer =
        InputBox(SetCodesPrompt(), QStringLiteral("Set Codes"), CodeToText(slot, radioNr), nullptr);
    // The input box answers a cancel and an empty entry alike; both keep the stored command.
    if (answer.isEmpty()) return;
    // Parsing comes before saving. For an answer of blanks the parse empties the slot, and
    // SaveUserCode then rebuilds the set with the model's command; the other way round the
    // restored command would be wiped.
    ParseUserCode(answer, slot, radioNr);
    SaveUserCode(QString::fromLatin1(f.keyPrefix), answer, radioNr);
}

}  // namespace

// ClearRadioCodes walks this table, so a slot added to RadioCodeSet but not listed here would keep
// the previous model's command after a change of radio.
const std::vector<SlotInfo>& Slots() {
    static const std::vector<SlotInfo> all = {
        TOVO_SLOT(InitCode),         TOVO_SLOT(CloseCode),        TOVO_SLOT(PollCode),
        TOVO_SLOT(ReadModeCode),     TOVO_SLOT(ReadRITFreqCode),  TOVO_SLOT(ReadRITStateCode),
        TOVO_SLOT(ReadDataModeCode), TOVO_SLOT(ReadAFGainCode),   TOVO_SLOT(PollFollowUpCode),
        TOVO_SLOT(SSBNarrowCode),    TOVO_SLOT(SSBWideCode),      TOVO_SLOT(DigiNarrowCode),
        TOVO_SLOT(DigiWideCode),     TOVO_SLOT(LSBNarrowCode),    TOVO_SLOT(LSBWideCode),
        TOVO_SLOT(CWNarrowCode),     TOVO_SLOT(CWWideCode),       TOVO_SLOT(CWModeCode),
        TOVO_SLOT(USBModeCode),      TOVO_SLOT(LSBModeCode),      TOVO_SLOT(RTTYModeCode),
        TOVO_SLOT(RTTYRModeCode),    TOVO_SLOT(PSKModeCode),      TOVO_SLOT(PSKRModeCode),
        TOVO_SLOT(AFSKModeCode),     TOVO_SLOT(AFSKRModeCode),    TOVO_SLOT(AMModeCode),
        TOVO_SLOT(FMModeCode),       TOVO_SLOT(ClearRITCode),     TOVO_SLOT(RITOnCode),
        TOVO_SLOT(RITOffCode),       TOVO_SLOT(XITOnCode),        TOVO_SLOT(XITOffCode),
        TOVO_SLOT(TXCode),           TOVO_SLOT(RXCode),           TOVO_SLOT(RxVFOACode),
        TOVO_SLOT(TxVFOACode),       TOVO_SLOT(RxVFOBCode),       TOVO_SLOT(TxVFOBCode),
        TOVO_SLOT(SplitOnCode),      TOVO_SLOT(SplitOffCode),     TOVO_SLOT(SwapVFOsCode),
        TOVO_SLOT(DualRxOffCode),    TOVO_SLOT(DualRxOnCode),     TOVO_SLOT(VFOAtoBCode),
        TOVO_SLOT(MainBandCode),     TOVO_SLOT(SubBandCode),      TOVO_SLOT(Ant1Code),
        TOVO_SLOT(Ant1RxAntCode),    TOVO_SLOT(Ant2Code),         TOVO_SLOT(Ant2RxAntCode),
        TOVO_SLOT(Ant3Code),         TOVO_SLOT(Ant3RxAntCode),    TOVO_SLOT(Ant4Code),
        TOVO_SLOT(Ant4RxAntCode),    TOVO_SLOT(UserCatCode),      TOVO_SLOT(VoiceCodecOnCode),
        TOVO_SLOT(VoiceCodecOffCode), TOVO_SLOT(DataCodecOnCode), TOVO_SLOT(DataCodecOffCode),
        TOVO_SLOT(DiversityOffCode), TOVO_SLOT(DataTXCode),       TOVO_SLOT(ReadSplitCode),
        TOVO_SLOT(StopVoiceCode),
    };
    return all;
}

RadioCodeSet& Codes(int radioNr) { return gCodes[radioNr == 1 ? 0 : 1]; }

// Runs all the builders in turn and relies on each ignoring models that are not its own. The
// operator's filters go on after them, so that a stored command replaces the model's.
void SetUpRadioCodes(int radioType, int radioNr) {
    ClearRadioCodes(radioNr);
    SetKenwoodCodes(radioType, radioNr);
    SetYaesuCodes(radioType, radioNr);
    SetIcomCodes(radioType, radioNr);
    SetTenTecCodes(radioType, radioNr);
    SetAlincoFlexCodes(radioType, radioNr);
    LoadUserFilterCodes(radioNr);
    // ClearRadioCodes left the poll slot unset, so a slot that is still unset here shows that no
    // builder knew the model number.
    if (!Codes(radioNr).PollCode.IsUnset()) return;

    const auto radio2 = RadioOf(2);
    // Only the message is suppressed when radio 2 has interface type 3; the Kenwood fallback below
    // is applied either way.
    const bool secondVfo = radioNr >= 2 && radio2 && radio2->RadioInterfaceType() == 3;
    if (!secondVfo)
        MsgBox(QStringLiteral("Invalid RadioType number for Radio # ") + QString::number(radioNr) +
                   QStringLiteral(" stored in the *.INI file.\r\nClick OK, then reselect this radio in Configurer."),
               vbExclamation, QStringLiteral("Set Up Radio Codes"));
    SetKenwoodCodes(100, radioNr);
}

RadioCodeSet ModelCodes(int radioType, int radioNr) {
    RadioCodeSet set;
    // A default CatCode is an empty text, not unset. Without this line the check for an unknown
    // model below could never succeed and the fallback would not run.
    set.PollCode = CatCode::MakeUnset();
    // The builders note a dual-receive model for the station; a model asked about is no radio of it.
    const bool dualRx = IsSO2VDualRx;
    SetKenwoodCodes(set, radioType, radioNr);
    SetYaesuCodes(set, radioType, radioNr);
    SetIcomCodes(set, radioType, radioNr);
    SetTenTecCodes(set, radioType, radioNr);
    SetAlincoFlexCodes(set, radioType, radioNr);
    // A model without a builder is worked as a Kenwood, as the radio's own set-up does.
    if (set.PollCode.IsUnset()) SetKenwoodCodes(set, 100, radioNr);
    // Restored after the fallback as well, since that is one more builder call that may touch the
    // shared flag.
    IsSO2VDualRx = dualRx;
    return set;
}

// The result is a pointer to member, to be applied to a set as set.*slot after a check for
// nullptr. Names must match exactly, including upper case.
CatCode RadioCodeSet::*DigitalModeSlot(const QString& mode) {
    static const QHash<QString, CatCode RadioCodeSet::*> kModeSlots = {
        {QStringLiteral("RTTY"), &RadioCodeSet::RTTYModeCode}, {QStringLiteral("RTTY-R"), &RadioCodeSet::RTTYRModeCode},
        {QStringLiteral("PSK"), &RadioCodeSet::PSKModeCode},   {QStringLiteral("PSK-R"), &RadioCodeSet::PSKRModeCode},
        {QStringLiteral("AFSK"), &RadioCodeSet::AFSKModeCode}, {QStringLiteral("AFSK-R"), &RadioCodeSet::AFSKRModeCode},
    };
    return kModeSlots.value(mode, nullptr);
}

// Kept as a list of its own because a QHash has no defined order; a mode added here also needs an
// entry in DigitalModeSlot, which otherwise returns nullptr for it.
const QStringList& DigitalRadioModes() {
    static const QStringList modes = {QStringLiteral("RTTY"), QStringLiteral("RTTY-R"), QStringLiteral("PSK"),
                                      QStringLiteral("PSK-R"), QStringLiteral("AFSK"), QStringLiteral("AFSK-R")};
    return modes;
}

void ClearRadioCodes(int radioNr) {
    RadioCodeSet& set = Codes(radioNr);
    for (const SlotInfo& s : Slots()) set.*s.slot = CatCode();
    // Must follow the loop, which also covers PollCode and has just made it an empty text.
    set.PollCode = CatCode::MakeUnset();
    // The flag is shared by both radios, so clearing either one resets it until a builder sets it
    // again.
    IsSO2VDualRx = false;
}

// A missing or empty setting leaves the model's own command in place. The stored text is parsed
// anew on each set-up, so its meaning follows the radio now on that number.
void LoadUserFilterCodes(int radioNr) {
    RadioCodeSet& set = Codes(radioNr);
    for (const UserFilter& f : kUserFilters) {
        const QString value =
            CommonWithVemb::GetSetting(QString::fromLatin1(f.keyPrefix) + QString::number(radioNr), QString());
        if (!value.isEmpty()) ParseUserCode(value, set.*f.slot, radioNr);
    }
}

void SetCWWideCode(int radioNr) { EditUserCode(radioNr, 0); }
void SetCWNarrowCode(int radioNr) { EditUserCode(radioNr, 1); }
void SetSSBWideCode(int radioNr) { EditUserCode(radioNr, 2); }
void SetSSBNarrowCode(int radioNr) { EditUserCode(radioNr, 3); }
void SetDigiWideCode(int radioNr) { EditUserCode(radioNr, 4); }
void SetDigiNarrowCode(int radioNr) { EditUserCode(radioNr, 5); }

// Empty text leaves the slot as it was, while blanks alone make it an empty text command that
// sends nothing. Otherwise the choice between text and numbers depends on the blanks and the port
// type.
void ParseUserCode(const QString& text, CatCode& slot, int radioNr) {
    const QString replaced = WithCarriageReturns(text);
    if (replaced.isEmpty()) return;
    const QString trimmed = TrimBlanks(replaced);
    const QStringList tokens = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty()) {
        slot = CatCode::FromText(trimmed);
        return;
    }
    const int type = PortTypeOf(radioNr);
    // The comparison uses the untrimmed text, so "27" is sent as the two characters 2 and 7,
    // whereas " 27" with a leading blank becomes the single byte 27. Types 181 and 182 keep the
    // whole line as text, inner blanks included.
    if (replaced == tokens.first() || type == 181 || type == 182) {
        slot = CatCode::FromText(trimmed);
        return;
    }
    const bool civ = IsCivRadio(radioNr);
    QByteArray values;
    for (const QString& token : tokens) {
        bool ok = false;
        const double number = token.toDouble(&ok);
        // Fractions are rounded, so "7.6" gives 8; a word that is no number becomes -1 and fails
        // the range check.
        const long whole = ok ? std::lround(number) : -1;
        const bool fits = ok && whole >= 0 && whole <= 255;
        if (fits)
            values.append(static_cast<char>(whole));
        else if (!civ)
            values.append('\0');
    }
    // A bad token is dropped for CI-V but holds its place as a zero byte elsewhere, so later
    // values do not shift. "254 x 10" gives the bytes 254 10 for CI-V and the list 254 0 10 for
    // other makes.
    slot = civ ? CatCode::FromBytes(values) : CatCode::FromList(values);
}

// Stores the text with {CR} already turned into a real carriage return but its blanks untrimmed,
// because ParseUserCode uses a leading blank to tell a lone number from text.
void SaveUserCode(const QString& keyPrefix, const QString& text, int radioNr) {
    const QString replaced = WithCarriageReturns(text);
    const QString key = keyPrefix + QString::number(radioNr);
    if (!replaced.isEmpty() && TrimBlanks(replaced).isEmpty()) {
        // The key has to go before the rebuild, since SetUpRadioCodes reads the stored filters
        // back in and would lay the old command over the model's again.
        CommonWithVemb::DeleteSetting(key);
        SetUpRadioCodes(PortTypeOf(radioNr), radioNr);
        return;
    }
    CommonWithVemb::SaveSetting(key, replaced);
}

// The counterpart of ParseUserCode, used to fill the input box. A CI-V radio shows numbers
// whatever the kind of the slot; on other radios text is shown as text and a list as numbers,
// while a byte string or an unset slot gives an empty string.
QString CodeToText(const CatCode& value, int radioNr) {
    auto numbers = [](const QByteArray& bytes) {
        QStringList parts;
        // The cast keeps bytes above 127 positive where char is signed: 0xFE is shown as 254, not
        // -2.
        for (const char b : bytes) parts << QString::number(static_cast<quint8>(b));
        return parts.join(QLatin1Char(' '));
    };
    if (IsCivRadio(radioNr)) {
        const QString text = value.IsUnset() ? QString() : numbers(value.Data());
        // An empty CI-V slot comes back as one blank, which SaveUserCode treats as a request for
        // the default.
        return text.isEmpty() ? QStringLiteral(" ") : text;
    }
    if (value.IsText()) return TrimBlanks(value.ToText());
    if (value.IsList()) return numbers(value.Data());
    return {};
}

QString SetCodesPrompt() {
    return QStringLiteral(
        "Input the codes to set your radio as a string, or as a list of DECIMAL codes to be sent to the radio. "
        "Enter space & OK to reset to default value.");
}

// Models 320 and 399 share address 0x04, so an address cannot be turned back into a model number.
int DefaultIcomAddress(int radioType) {
    switch (radioType) {
        case 300: return 0x48;
        case 301: return 0x4E;
        case 302: return 0x5E;
        case 303: return 0x10;
        case 304: return 0x58;
        case 305: return 0x14;
        case 306: return 0x68;
        case 308: return 0x28;
        case 309: return 0x30;
        case 310: return 0x38;
        case 320: return 0x04;
        case 325: return 0x7C;
        case 330: return 0x40;
        case 331: return 0x4C;
        case 340: return 0x3C;
        case 341: return 0x44;
        case 344: return 0x56;
        case 345: return 0x66;
        case 346: return 0x80;
        case 350: return 0x1C;
        case 360: return 0x50;
        case 370: return 0x5C;
        case 373: return 0x64;
        case 374: return 0x6E;
        case 376: return 0x1E;
        case 380: return 0x2C;
        case 381: return 0x74;
        case 390: return 0x46;
        case 391: return 0x60;
        case 393: return 0x76;
        case 394: return 0x7A;
        case 395: return 0x26;
        case 396: return 0x70;
        case 397: return 0x6A;
        case 398: return 0x18;
        case 399: return 0x04;
        default: return 0;
    }
}

// Pads the absolute value to ten digits and packs two of them, counted from the right. 14025
// becomes "0000014025", so index 0 gives 0x25, index 1 gives 0x40 and index 2 gives 0x01. An index
// past 4 finds no digits and gives 0.
quint8 BCDDigitPair(qint32 value, int index) {
    // Widened before taking the absolute value, because the smallest qint32 has no positive
    // counterpart in 32 bits.
    const QString digits = QStringLiteral("%1").arg(std::llabs(static_cast<long long>(value)), 10, 10, QLatin1Char('0'));
    const int lowPos = 10 - 2 * index;  // counted from 1 at the left
    const int highPos = 9 - 2 * index;
    auto digit = [&](int pos) { return (pos >= 1 && pos <= digits.size()) ? digits[pos - 1].digitValue() : 0; };
    return static_cast<quint8>((digit(highPos) << 4) | digit(lowPos));
}

}  // namespace RadioCodes
