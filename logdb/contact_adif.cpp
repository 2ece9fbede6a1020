// The contact as an ADIF record: what the ADIF export writes per contact and what the log
// window copies to the clipboard. The program's own columns travel as APP_TOVO_ fields, so a
// record read back by the import restores them.

#include <QString>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"

namespace {

// The number of bytes the value takes in the file's single-byte code page: one per
// character, a surrogate pair being one character (written as "?").
int FileLength(const QString& value) {
    int n = 0;
    // A character outside the 16-bit range takes two QChars, and skipping its low half counts the
    // pair once: "A" followed by one emoji is three QChars but gives 2.
    for (const QChar c : value)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

QString Number(int value) { return QString::number(value); }

// kHz as MHz with five decimals and a decimal point.
QString MHz(double kHz) { return VB::FormatFixed(kHz / 1000.0, 5); }

// The empty test must come first, since at(0) needs at least one character.
bool StartsWithDigit(const QString& s) { return !s.isEmpty() && s.at(0).isDigit(); }

// The section fields of row 4, by the current contest.
QString SectionFields(const QString& contest, const Contest* c, const QString& sect) {
    // The contest names its own section field. With no contest, or a contest that names none, the
    // section is left out of the record.
    auto byContest = [&] {
        const QString field = c ? c->SectionADIFName() : QString();
        return field.isEmpty() ? QString() : Contact::ADIFParm(field, sect);
    };
    if (contest == QLatin1String("IOTA")) {
        // "EU-005": two letters, then the number with at least three digits.
        const QString rest = sect.mid(2);
        // Both fields depend on the number, so a section without one after its two letters writes
        // neither. "EU5" gives rest "5" and nr "005", hence IOTA "EU-005" and SECT "EU005".
        if (!VB::IsNumeric(rest)) return QString();
        const QString nr = VB::FormatZeros(VB::Val(rest), 3);
        return Contact::ADIFParm(QStringLiteral("IOTA"), sect.left(2) + QLatin1Char('-') + nr) +
               Contact::ADIFParm(QStringLiteral("SECT"), sect.left(2) + nr);
    }
    if (contest == QLatin1String("IARU"))
        return VB::IsNumeric(sect) ? byContest() : Contact::ADIFParm(QStringLiteral("APP_TOVO_HQ"), sect);
    if (contest == QLatin1String("RUSSIANDX"))
        return Contact::ADIFParm(VB::IsNumeric(sect) ? QStringLiteral("SRX") : QStringLiteral("STATE"), sect);
    // A numeric section is the zone here. ADIFString therefore leaves out its own CQZ field for
    // this contest, or the record could carry two.
    if (contest == QLatin1String("RUSDXRTTY"))
        return Contact::ADIFParm(VB::IsNumeric(sect) ? QStringLiteral("CQZ") : QStringLiteral("STATE"), sect);
    if (contest == QLatin1String("RDAC")) {
        // A section starting with a digit is a received number, not a district. Otherwise "SP12"
        // becomes STATE "SP" and CNTY "SP-12", while a bare "SP" gives STATE alone.
        if (StartsWithDigit(sect)) return Contact::ADIFParm(QStringLiteral("SRX"), sect);
        QString out = Contact::ADIFParm(QStringLiteral("STATE"), sect.left(2));
        if (sect.size() > 2)
            out += Contact::ADIFParm(QStringLiteral("CNTY"), sect.left(2) + QLatin1Char('-') + sect.right(2));
        return out;
    }
    return byContest();
}

// Sideband and reverse variants fold into one mode name, so which sideband was used is not kept.
// Other modes pass through unchanged.
QString AdifMode(const QString& mode) {
    if (mode == QLatin1String("USB") || mode == QLatin1String("LSB")) return QStringLiteral("SSB");
    if (mode == QLatin1String("CW-R")) return QStringLiteral("CW");
    if (mode == QLatin1String("RTTY-R")) return QStringLiteral("RTTY");
    return mode;
}

}  // namespace

// CW under MODE gives " <MODE:2>CW". Because an empty value yields nothing, ADIFString can append
// text fields without testing them first.
QString Contact::ADIFParm(const QString& Typ, const QString& aStr) {
    if (aStr.isEmpty()) return QString();
    return QStringLiteral(" <") + Typ + QLatin1Char(':') + QString::number(FileLength(aStr)) + QLatin1Char('>') +
           aStr;
}

QString Contact::ADIFString() const {
    // Without a station or current contest the name stays empty, so none of the contest-specific
    // branches below match.
    const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr;
    const QString contestName = contest ? contest->name() : QString();
    // Eight date digits, a blank and six time digits, which is why the date is left(8) and the
    // time starts at index 9. An invalid time stamp formats as "", and both fields drop out.
    const QString ts = m_Timestamp.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss"));

    QString out;
    out.reserve(512);
    out += ADIFParm(QStringLiteral("CALL"), m_CallSign);
    out += ADIFParm(QStringLiteral("QSO_DATE"), ts.left(8));
    out += ADIFParm(QStringLiteral("TIME_ON"), ts.mid(9));
    if (!m_Sect.isEmpty()) out += SectionFields(contestName, contest, m_Sect);
    out += ADIFParm(QStringLiteral("BAND"), TovoLoggerCommon::BandNameFromFreq(m_Freq));
    out += ADIFParm(QStringLiteral("STATION_CALLSIGN"), gStation ? gStation->MyCall() : QString());
    // Zero means no transmit frequency is known. It needs this test because MHz(0) is "0.00000",
    // which ADIFParm would write.
    if (m_XmitFrequency != 0) out += ADIFParm(QStringLiteral("FREQ"), MHz(m_XmitFrequency));
    out += ADIFParm(QStringLiteral("COMMENT"), m_Comment);
    out += ADIFParm(QStringLiteral("CONTEST_ID"), contest ? contest->CabrilloName() : QString());
    // Written even when zero; 14025 kHz becomes "14.02500".
    out += ADIFParm(QStringLiteral("FREQ_RX"), MHz(m_Freq));
    out += ADIFParm(QStringLiteral("PRECEDENCE"), m_Prec);
    // Tests the contest name stored in the contact, whereas the other contest tests here use the
    // current contest. A check of 0 is written as "0".
    if (m_ContestName.startsWith(QLatin1String("SS")) || m_ContestName.startsWith(QLatin1String("RR")))
        out += ADIFParm(QStringLiteral("CHECK"), Number(m_CK));
    out += ADIFParm(QStringLiteral("MODE"), AdifMode(m_Mode));
    out += ADIFParm(QStringLiteral("NAME"), m_name);
    out += ADIFParm(QStringLiteral("QTH"), m_QTH);
    // The accessors supply the mode's default report when none is stored; the members would leave
    // the field out.
    out += ADIFParm(QStringLiteral("RST_RCVD"), RCV());
    out += ADIFParm(QStringLiteral("RST_SENT"), SNT());
    if (gStation && VB::IsNumeric(gStation->SPowe())) out += ADIFParm(QStringLiteral("TX_PWR"), gStation->SPowe());
    out += ADIFParm(QStringLiteral("RX_PWR"), m_Power);
    out += ADIFParm(QStringLiteral("OPERATOR"), m_Operator);
    out += ADIFParm(QStringLiteral("GRIDSQUARE"), m_GridSquare);
    // Numbers never format as empty text, so zero has to be excluded here, as for the zone and
    // sent number below.
    if (m_NR > 0) out += ADIFParm(QStringLiteral("SRX"), Number(m_NR));
    if (m_ZN > 0 && contestName != QLatin1String("RUSDXRTTY")) out += ADIFParm(QStringLiteral("CQZ"), Number(m_ZN));
    if (m_SentNR > 0) out += ADIFParm(QStringLiteral("STX"), Number(m_SentNR));
    if (contestName == QLatin1String("UKSMG")) out += ADIFParm(QStringLiteral("APP_TOVO_DXCC"), CountryPrefix().toUpper());
    const bool allAsia = contestName == QLatin1String("ALLASIACW") || contestName == QLatin1String("ALLASIASSB");
    out += ADIFParm(allAsia ? QStringLiteral("AGE") : QStringLiteral("APP_TOVO_EXCHANGE1"), m_Exchange1);
    // Unlike the serial numbers, these numeric columns are written even at zero.
    out += ADIFParm(QStringLiteral("APP_TOVO_POINTS"), Number(m_Points));
    out += ADIFParm(QStringLiteral("APP_TOVO_RADIO_NR"), Number(m_RadioNr));
    // Trimming turns a value of blanks only into "", so its field is omitted.
    out += ADIFParm(QStringLiteral("APP_TOVO_MISCTEXT"), VB::Trim(m_MiscText));
    out += ADIFParm(QStringLiteral("APP_TOVO_CONTINENT"), VB::Trim(m_Continent));
    out += ADIFParm(QStringLiteral("APP_TOVO_CONTACTTYPE"), m_ContactType);
    out += ADIFParm(QStringLiteral("APP_TOVO_RUN1RUN2"), Number(m_Run1Run2));
    out += ADIFParm(QStringLiteral("APP_TOVO_RADIOINTERFACED"), Number(m_RadioInterfaced));
    out += ADIFParm(QStringLiteral("APP_TOVO_NETWORKEDCOMPNR"), Number(m_ContactNetworkedCompNr));
    out += ADIFParm(QStringLiteral("APP_TOVO_RoverQth"), VB::Trim(m_RoverLocation));
    out += QStringLiteral(" <EOR>");
    return out;
}
