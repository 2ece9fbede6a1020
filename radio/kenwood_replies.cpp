// The replies of the Kenwood-style radios: Kenwood and the Elecraft K2 (two-letter codes),
// the Elecraft K3 and KX3 (the same codes, read as bytes), and the Flex radios (four-letter
// "ZZ" codes). Each reply becomes the radio object's state; the dispatcher raises the radio
// event afterwards.
//
// Fields are addressed by column from 1 at the first letter of the code. A field that lies
// beyond the end of the reply is an error: the reply is dropped with a report.

#include <QString>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "radio/radio_interface.h"
#include "radio/reply_fields.h"

namespace {

using RadioReplyFields::Column;
using RadioReplyFields::Columns;
using RadioReplyFields::Number;

// The mode of a Kenwood IF reply's digit; empty for a digit that leaves the mode as it is.
QString KenwoodIFMode(QChar digit, bool k2) {
    // Digits 6 and 9 are the only ones that depend on the rig: with k2 set they give AFSK and
    // AFSK-R, otherwise RTTY and RTTY-R.
    switch (digit.unicode()) {
        case '1': return QStringLiteral("LSB");
        case '2': return QStringLiteral("USB");
        case '3': return QStringLiteral("CW");
        case '4': return QStringLiteral("FM");
        case '5': return QStringLiteral("AM");
        case '6': return k2 ? QStringLiteral("AFSK") : QStringLiteral("RTTY");
        case '7': return QStringLiteral("CW-R");
        case '8': return QStringLiteral("TUNE");
        case '9': return k2 ? QStringLiteral("AFSK-R") : QStringLiteral("RTTY-R");
        default: return QString();
    }
}

// The mode of an OM reply's character; unlisted characters give the empty text.
QString KenwoodOMMode(QChar c) {
    // The letters come in groups: C, G and K all give AFSK, and D, H and L its reverse. Unlike the
    // IF digit, 8 is not listed here.
    switch (c.unicode()) {
        case '1': return QStringLiteral("LSB");
        case '2': return QStringLiteral("USB");
        case '3': return QStringLiteral("CW");
        case '4': return QStringLiteral("FM");
        case '5': return QStringLiteral("AM");
        case '6': return QStringLiteral("RTTY");
        case '7': return QStringLiteral("CW-R");
        case '9': return QStringLiteral("RTTY-R");
        case 'A': return QStringLiteral("PSK");
        case 'B': return QStringLiteral("PSK-R");
        case 'C': case 'G': case 'K': return QStringLiteral("AFSK");
        case 'D': case 'H': case 'L': return QStringLiteral("AFSK-R");
        default: return QString();
    }
}

// The K3's mode character with its data sub-mode (1-4); empty: unchanged.
QString K3Mode(QChar c, int dataSubMode) {
    // Only 6 and 9 look at the sub-mode: 2 gives AFSK, 3 gives RTTY, and every other value falls
    // to PSK, so 6 with sub-mode 3 is RTTY and 9 with sub-mode 3 is RTTY-R.
    switch (c.unicode()) {
        case '1': return QStringLiteral("LSB");
        case '2': return QStringLiteral("USB");
        case '3': return QStringLiteral("CW");
        case '4': return QStringLiteral("FM");
        case '5': return QStringLiteral("AM");
        case '7': return QStringLiteral("CW-R");
        case '6':
            return dataSubMode == 2 ? QStringLiteral("AFSK") : dataSubMode == 3 ? QStringLiteral("RTTY")
                                                                                 : QStringLiteral("PSK");
        case '9':
            return dataSubMode == 2 ? QStringLiteral("AFSK-R") : dataSubMode == 3 ? QStringLiteral("RTTY-R")
                                                                                   : QStringLiteral("PSK-R");
        default: return QString();
    }
}

// Looks up the two mode digits of a ZZIF or ZZME reply. Digits outside the table, such as 08, give
// the empty text, which both callers take as "keep the present mode".
QString FlexMode(const QString& digits) {
    static const struct {
        const char* digits;
        const char* mode;
    } table[] = {{"00", "LSB"}, {"01", "USB"}, {"02", "USB"},    {"03", "CW-R"}, {"04", "CW"},
                 {"05", "FM"},  {"06", "AM"},  {"07", "AFSK-R"}, {"09", "AFSK"}};
    for (const auto& row : table)
        if (digits == QLatin1String(row.digits)) return QString::fromLatin1(row.mode);
    return QString();
}

// True when neither the SO2R nor the SO1V flag is set. The split and VFO rules of all three radio
// families branch on it.
bool KenwoodRepliesIsSO2V() { return !gSO2R && !gSO1V; }

}  // namespace

// ================================================================ Kenwood and K2

void RadioInterface::InterpretKenwoodResponse(const QString& reply) {
    const QString code = reply.left(2);
    if (code == QLatin1String("IF")) {
        KenwoodIFResponse(reply);
        IsRadioTimeout(m_radioNr, false, false);
    } else if (code == QLatin1String("FA")) {
        // A reply marked stale must not overwrite the frequency; only the FA and FB branches test
        // the mark, so the other replies still take effect.
        if (m_staleReply) return;
        // Columns 3 to 13 hold eleven digits in Hz: FA00014025000 gives 14025000 / 1000 = 14025
        // kHz, before Offsets() is added.
        const double kHz = Number(reply, 3, 13) / 1000 + Offsets();
        if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz);
    } else if (code == QLatin1String("FB")) {
        if (m_staleReply) return;
        SetVFOBFrequency(Number(reply, 3, 13) / 1000 + Offsets());
        const qint64 now = gStation ? gStation->Milliseconds() : 0;
        // The radio's VFO is followed only once the ignore period is over. Without a station the
        // clock reads 0, so a limit of 0 or later holds this off.
        if (m_ignoreSwapsUntil < now) FollowRadioVFO();
    } else if (code == QLatin1String("AG")) {
        // The gain must be a number: anything else is a garbled reply.
        SetAFGain(int(VB::CDbl(Columns(reply, 4, 6))));
    } else if (code == QLatin1String("TR")) {
        m_isDiversity = Column(reply, 3) == QLatin1Char('1');
    } else if (code == QLatin1String("SB")) {
        m_isDualReceive = Column(reply, 3) == QLatin1Char('1');
    } else if (code == QLatin1String("OM")) {
        const QString mode = KenwoodOMMode(Column(reply, 4));
        const bool main = Column(reply, 3) == QLatin1Char('0');
        // Column 3 tells which receiver the mode belongs to: 0 is stored by objects of every
        // interface type but 3, anything else by type 3 alone.
        const bool store = main ? m_interfaceType != 3 : m_interfaceType == 3;
        if (store) {
            const QString before = Mode();
            SetMode(mode);
            if (mode != before) emit ModeChange();
        }
    } else {
        emit UnknownResponse(reply);
    }
}

// Takes split, VFO, RIT and XIT from one reply, then the mode if this object is the one that the
// reply's VFO concerns. The split and VFO must be settled first, because the interface type tests
// further down read m_isVFOA.
void RadioInterface::KenwoodIFResponse(const QString& reply) {
    const int type = RadioType();
    const bool s = Column(reply, 33) == QLatin1Char('1');
    if (type != 145) {
        m_isSplit = s;
        m_isVFOA = Column(reply, 31) == QLatin1Char('0');
    } else if (KenwoodRepliesIsSO2V()) {
        // Both members are passed by reference, and one case of the rule leaves them as they were.
        ResolveSO2VSplit(s, m_isVFOA, m_isSplit);
    } else {
        m_isVFOA = true;
        m_isSplit = s;
    }
    // The offset is in Hz and is kept in kHz: 00250 becomes 0.25.
    m_ritFrequency = Number(reply, 19, 23) / 1000;
    m_isRITOn = Column(reply, 24) == QLatin1Char('1');
    m_isXITOn = Column(reply, 25) == QLatin1Char('1');
    // Type 145 stops here: it takes no mode from this reply, raises no ModeChange and leaves
    // m_lastIFReply alone.
    if (type == 145) return;
    // Type 2 takes the mode only while the reply is for VFO A, and type 3 only while it is not;
    // other types take both. A reply turned away here is not remembered either, so the next
    // comparison is with the last one accepted.
    if (m_interfaceType == 2 && !m_isVFOA) return;
    if (m_interfaceType == 3 && m_isVFOA) return;

    const QString mode = KenwoodIFMode(Column(reply, 30), type == 180);
    if (!mode.isEmpty()) {
        SetMode(mode);
        if (m_interfaceType == 2 && type == 180)
            if (const auto other = OtherRadio()) other->SetMode(mode);
    }
    // A change of RIT, XIT, mode, VFO or split is a mode change to the followers.
    const QString tail = reply.mid(18);
    // mid(18) starts at column 19, past the frequency digits, so tuning alone raises no event. The
    // stored reply may be replaced only after this comparison.
    if (tail != m_lastIFReply.mid(18)) emit ModeChange();
    m_lastIFReply = reply;
}

// ================================================================ K3 and KX3

void RadioInterface::InterpretK3Response(const QByteArray& reply) {
    // An error from a field is logged with the bytes received and goes no further than this
    // method. Members that were set before the error keep their new values.
    try {
        InterpretK3ResponseBody(reply);
    } catch (...) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("InterpretK3Response Error received = ") +
                                      FormatString(QVariant(reply)));
        CommonWithVemb::ErrorHandler(QStringLiteral("RadioInterface"), QStringLiteral("RadioInterface.InterpretK3Response"));
    }
}

void RadioInterface::InterpretK3ResponseBody(const QByteArray& bytes) {
    if (bytes.size() < 3) return;
    // Latin-1 turns each byte into exactly one character, so the byte count n can be checked
    // against column numbers. The branches that read fields test n first, and a reply that is too
    // short is ignored instead of raising a column error.
    const QString reply = QString::fromLatin1(bytes);
    const QString code = reply.left(2);
    const qsizetype n = bytes.size();
    const auto setMode = [&](QChar c) {
        const QString mode = K3Mode(c, m_k3DataSubMode);
        if (mode.isEmpty()) return;
        const QString before = Mode();
        SetMode(mode);
        if (mode != before) emit ModeChange();
    };
    if (code == QLatin1String("DV")) {
        if (n >= 4) m_isDiversity = Column(reply, 3) == QLatin1Char('1');
    } else if (code == QLatin1String("IF")) {
        if (n < 38) return;
        // This must come before the mode is set below, because setMode reads the sub-mode. Column
        // 35 counts from 0 and K3Mode from 1: a 1 there is stored as 2, so mode character 6
        // becomes AFSK. The value also serves later MD replies.
        m_k3DataSubMode = int(Number(reply, 35, 35)) + 1;
        IsRadioTimeout(m_radioNr, false, false);
        m_ritFrequency = Number(reply, 19, 23) / 1000;
        m_isRITOn = Column(reply, 24) == QLatin1Char('1');
        m_isXITOn = Column(reply, 25) == QLatin1Char('1');
        const bool s = Column(reply, 33) == QLatin1Char('1');
        if (KenwoodRepliesIsSO2V()) {
            ResolveSO2VSplit(s, m_isVFOA, m_isSplit);
        } else {
            m_isSplit = s;
            m_isVFOA = true;
        }
        // Type 3 objects skip this mode and take theirs from the MD reply with a $ in column 3.
        if (m_interfaceType != 3) setMode(Column(reply, 30));
    } else if (code == QLatin1String("MD")) {
        // The $ moves the mode character to column 4: MD$3 sets CW. An MD reply without it changes
        // nothing.
        if (n >= 5 && m_interfaceType == 3 && Column(reply, 3) == QLatin1Char('$')) setMode(Column(reply, 4));
    } else if (code == QLatin1String("FA") || code == QLatin1String("FB")) {
        if (n < 14 || m_staleReply) return;
        const QString digits = Columns(reply, 3, 13);
        // A garbled frequency is skipped; the next poll brings another.
        if (!VB::IsNumeric(digits)) return;
        const double kHz = VB::Val(digits) / 1000 + Offsets();
        if (code == QLatin1String("FA")) {
            if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz);
        } else if (CheckVFOBFreq(kHz)) {
            SetVFOBFrequency(kHz);
        }
    } else if (code == QLatin1String("SB")) {
        if (n >= 4) m_isDualReceive = Column(reply, 3) == QLatin1Char('1');
    } else if (code == QLatin1String("MG")) {
        if (n >= 6) {
            const int level = int(Number(reply, 3, 5));
            // A level of 0 is not passed on, so the present microphone level stays.
            if (level > 0) SetMicLevel(level);
        }
    } else if (code == QLatin1String("AG")) {
        if (n >= 6) SetAFGain(int(Number(reply, 3, 5)));
    } else if (code == QLatin1String("IC")) {
    } else {
        // IC replies end in the empty branch above, so they are accepted without being reported as
        // unknown.
        emit UnknownResponse(QStringLiteral("InterpretK3Response"));
    }
}

// ================================================================ Flex

void RadioInterface::InterpretFlexResponse(const QString& reply) {
    const QString code = reply.left(4);
    // Compares with the mode seen at the last call, not with the mode before this reply, so a
    // change made from elsewhere in between is also announced.
    const auto compareMode = [&] {
        if (Mode() != m_flexLastMode) emit ModeChange();
        m_flexLastMode = Mode();
    };
    // ZZIF and ZZFA carry the frequency in the same columns, 5 to 15, in Hz.
    const auto setVfoA = [&] {
        const double kHz = Number(reply, 5, 15) / 1000 + Offsets();
        if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz);
    };
    if (code == QLatin1String("ZZIF")) {
        IsRadioTimeout(m_radioNr, false, false);
        m_ritFrequency = Number(reply, 20, 25) / 1000;
        m_isRITOn = Column(reply, 26) == QLatin1Char('1');
        m_isXITOn = Column(reply, 27) == QLatin1Char('1');
        const bool s = Column(reply, 36) == QLatin1Char('1');
        if (!KenwoodRepliesIsSO2V()) {
            m_isSplit = s;
            m_isVFOA = true;
        } else {
            const bool activeIsOne = gStation && gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == 1;
            const int focus = gStation ? gStation->FocusWindowNr() : 1;
            // With dual receive on, no split reported, window 2 in focus and radio 1 not active,
            // the common rule would give split every time. Here the last ZZSW reply decides
            // instead.
            if (!m_isDiversity && m_isDualReceive && !s && focus == 2 && !activeIsOne) {
                m_isSplit = !m_flexSW;
                m_isVFOA = false;
            } else {
                ResolveSO2VSplit(s, m_isVFOA, m_isSplit);
            }
        }
        setVfoA();
        // A type 3 object has taken the frequency and the RIT state by now, but its mode comes
        // from ZZME.
        if (m_interfaceType == 3) return;
        const QString mode = FlexMode(Columns(reply, 32, 33));
        if (!mode.isEmpty()) {
            SetMode(mode);
            // For type 611 outside SO2R the other radio object is given the same mode.
            if (RadioType() == 611 && !gSO2R)
                if (const auto other = OtherRadio()) other->SetMode(mode);
        }
        compareMode();
    } else if (code == QLatin1String("ZZME")) {
        if (m_interfaceType != 3) return;
        const QString mode = FlexMode(Columns(reply, 5, 6));
        if (!mode.isEmpty()) SetMode(mode);
        compareMode();
    } else if (code == QLatin1String("ZZFA")) {
        setVfoA();
    } else if (code == QLatin1String("ZZFB")) {
        SetVFOBFrequency(Number(reply, 5, 15) / 1000 + Offsets());
    } else if (code == QLatin1String("ZZAG")) {
        SetAFGain(int(Number(reply, 5, 7)));
    } else if (code == QLatin1String("ZZMG")) {
        SetMicLevel(int(Number(reply, 5, 7)));
    } else if (code == QLatin1String("ZZSY")) {
        m_flexSY = Column(reply, 5) == QLatin1Char('1');
    } else if (code == QLatin1String("ZZSW")) {
        m_flexSW = Column(reply, 5) == QLatin1Char('1');
    } else if (code == QLatin1String("ZZRS") || code == QLatin1String("ZZMU")) {
        // ZZRS and ZZMU write the same flag, so whichever arrived last decides both it and dual
        // receive.
        m_flexRS = Column(reply, 5) == QLatin1Char('1');
        m_isDualReceive = m_flexRS;
    } else if (code == QLatin1String("ZZDE")) {
        // The value in this reply is not read. Diversity is worked out from the last ZZSY and ZZRS
        // or ZZMU replies, so those have to arrive before ZZDE for the result to be current.
        m_isDiversity = m_flexSY && m_flexRS;
    } else {
        emit UnknownResponse(reply);
    }
}

// ================================================================ SO2V split rule

void RadioInterface::ResolveSO2VSplit(bool s, bool& isVFOA, bool& isSplit) const {
    // Diversity is tested first and overrides the focus; then comes the focus window, then dual
    // receive. With no station or no active radio, activeIsOne is false, and without a station the
    // focus counts as window 1.
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    const bool activeIsOne = active && active->RadioNr() == 1;
    const int focus = gStation ? gStation->FocusWindowNr() : 1;
    if (m_isDiversity) {
        isSplit = s;
        isVFOA = true;
        return;
    }
    if (focus != 2) {
        isVFOA = true;
        // With dual receive on, the reported split counts only while radio 1 is active; without
        // it, s is taken as it is.
        isSplit = s && (m_isDualReceive ? activeIsOne : true);
        return;
    }
    if (m_isDualReceive) {
        isVFOA = false;
        // A reported split means no split for window 2. With s false the result depends on the
        // active radio: false for radio 1, true otherwise.
        isSplit = s ? false : !activeIsOne;
        return;
    }
    // Neither diversity nor dual receive, focus on window 2: with radio 1 active the rig's
    // report says nothing about this object.
    if (activeIsOne) return;
    // From window 2 the report is read the other way round: s false gives split, s true gives
    // none.
    isVFOA = false;
    isSplit = !s;
}
