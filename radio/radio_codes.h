#pragma once
// The ready-made CAT commands of each radio number. Every operation on a transceiver (poll,
// set a mode, split, PTT, antenna, RIT ...) looks its command up here by radio number; an
// empty slot means the model has no such command and the operation sends nothing. A radio's
// set is rebuilt from its model number whenever the radio object is initialised: cleared,
// filled by the builder of its make, and overlaid with the operator's own filter commands.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace RadioCodes {

// One slot's value. Text goes out one byte per character; a byte string (CI-V frames) and a
// list of numbers 0-255 (older Yaesu blocks, Ten-Tec byte commands) go out as raw bytes, but
// the writers treat lists apart, so the kind is kept. Unset marks a poll slot that no builder
// has filled.
class CatCode {
public:
    enum Kind { Text, Bytes, List, Unset };

    CatCode() = default;
    static CatCode FromText(const QString& text) { return CatCode(Text, text.toLatin1()); }
    static CatCode FromBytes(const QByteArray& bytes) { return CatCode(Bytes, bytes); }
    static CatCode FromList(const QByteArray& values) { return CatCode(List, values); }
    static CatCode MakeUnset() { return CatCode(Unset, {}); }

    Kind kind() const { return m_kind; }
    bool IsText() const { return m_kind == Text; }
    bool IsList() const { return m_kind == List; }
    bool IsUnset() const { return m_kind == Unset; }
    // The bytes that go on the line.
    const QByteArray& Data() const { return m_data; }
    QString ToText() const { return QString::fromLatin1(m_data); }
    // Something to send: a non-empty text, byte string or list.
    bool HasCommand() const { return m_kind != Unset && !m_data.isEmpty(); }
    bool operator==(const CatCode& other) const = default;

private:
    CatCode(Kind kind, QByteArray data) : m_kind(kind), m_data(std::move(data)) {}
    Kind m_kind = Text;
    QByteArray m_data;
};

// The command slots of one radio number, in their fixed order.
struct RadioCodeSet {
    CatCode InitCode, CloseCode, PollCode, ReadModeCode, ReadRITFreqCode, ReadRITStateCode, ReadDataModeCode,
        ReadAFGainCode, PollFollowUpCode, SSBNarrowCode, SSBWideCode, DigiNarrowCode, DigiWideCode, LSBNarrowCode,
        LSBWideCode, CWNarrowCode, CWWideCode, CWModeCode, USBModeCode, LSBModeCode, RTTYModeCode, RTTYRModeCode,
        PSKModeCode, PSKRModeCode, AFSKModeCode, AFSKRModeCode, AMModeCode, FMModeCode, ClearRITCode, RITOnCode,
        RITOffCode, XITOnCode, XITOffCode, TXCode, RXCode, RxVFOACode, TxVFOACode, RxVFOBCode, TxVFOBCode,
        SplitOnCode, SplitOffCode, SwapVFOsCode, DualRxOffCode, DualRxOnCode, VFOAtoBCode, MainBandCode, SubBandCode,
        Ant1Code, Ant1RxAntCode, Ant2Code, Ant2RxAntCode, Ant3Code, Ant3RxAntCode, Ant4Code, Ant4RxAntCode,
        UserCatCode, VoiceCodecOnCode, VoiceCodecOffCode, DataCodecOnCode, DataCodecOffCode, DiversityOffCode,
        DataTXCode, ReadSplitCode, StopVoiceCode;
};

struct SlotInfo {
    const char* name;
    CatCode RadioCodeSet::*slot;
};
// Every slot with its name, in the fixed order.
const std::vector<SlotInfo>& Slots();

// The set of radio number 1 or 2 (any other number gives radio 2's).
RadioCodeSet& Codes(int radioNr);

// The CI-V address byte per radio number (index 0 unused), copied from the port before a set
// is built; every CI-V frame of the set carries it.
inline int IcomAddress[3] = {0, 0, 0};
// The station works one radio's two receivers as radio 1 and radio 2 (SO2V on a model with a
// usable sub receiver). The last set-up decides it.
inline bool IsSO2VDualRx = false;

// Rebuilds every slot of the radio number from the model number.
void SetUpRadioCodes(int radioType, int radioNr);
// Empties every slot of the radio number; the poll slot becomes unset.
void ClearRadioCodes(int radioNr);

// One builder per make; each fills the slots for its own models and leaves any other alone.
void SetKenwoodCodes(int radioType, int radioNr);
void SetYaesuCodes(int radioType, int radioNr);
void SetIcomCodes(int radioType, int radioNr);
void SetTenTecCodes(int radioType, int radioNr);
void SetAlincoFlexCodes(int radioType, int radioNr);
// The same builders into a set of the caller's.
void SetKenwoodCodes(RadioCodeSet& c, int radioType, int radioNr);
void SetYaesuCodes(RadioCodeSet& c, int radioType, int radioNr);
void SetIcomCodes(RadioCodeSet& c, int radioType, int radioNr);
void SetTenTecCodes(RadioCodeSet& c, int radioType, int radioNr);
void SetAlincoFlexCodes(RadioCodeSet& c, int radioType, int radioNr);

// The slots a model would have as that radio number, built apart from the radios' own sets:
// asking what a model offers (the configuration dialog does, while the radios keep polling)
// never changes what a running radio sends. The operator's filter commands are not laid over.
RadioCodeSet ModelCodes(int radioType, int radioNr);

// The mode-command slot of "RTTY", "RTTY-R", "PSK", "PSK-R", "AFSK" or "AFSK-R"; nullptr for
// any other mode.
CatCode RadioCodeSet::*DigitalModeSlot(const QString& mode);
// Those six modes in list order.
const QStringList& DigitalRadioModes();

// ---- the operator's filter commands ----
// Lays the stored filter commands over the filter slots.
void LoadUserFilterCodes(int radioNr);
// The six edit entry points of the band map's "Set transceiver filter codes" menu.
void SetCWWideCode(int radioNr);
void SetCWNarrowCode(int radioNr);
void SetSSBWideCode(int radioNr);
void SetSSBNarrowCode(int radioNr);
void SetDigiWideCode(int radioNr);
void SetDigiNarrowCode(int radioNr);
// Operator text into a slot value: a single word (or anything for a K3/KX3) stays text,
// blank-separated decimal numbers become bytes (CI-V) or a list (other makes).
void ParseUserCode(const QString& text, CatCode& slot, int radioNr);
// Stores the operator's text under the key prefix + radio number; a text of blanks only
// deletes the key and restores the model's own command.
void SaveUserCode(const QString& keyPrefix, const QString& text, int radioNr);
// The slot's value as the operator edits it.
QString CodeToText(const CatCode& value, int radioNr);
QString SetCodesPrompt();

// The standard CI-V address of a model; 0 for a model without one.
int DefaultIcomAddress(int radioType);
// One decimal digit pair of the value as a packed BCD byte: index 0 the tens and units,
// index 1 the thousands and hundreds, and so on.
quint8 BCDDigitPair(qint32 value, int index);

}  // namespace RadioCodes
