/*
 * Turns the rows of one table into two lookups: antenna data by code and, per band, the list of
 * codes serving it. Load fills both in one pass over rows ordered by code; the other methods only
 * read them. Until a load has found rows, the lists hold nothing but -1, and NextAntennaForBand
 * then answers -1 for a band it knows.
 */
#include "radio/antenna_map.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/number_utils.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"

namespace {

// The WARC bands' values do not lie inside their bands: 10 MHz is below 30 m's edge, 18 and
// 24 MHz below 17 m's and 12 m's.
double BandEntryKHz(double mhz) {
    if (mhz == 10) return 10101;
    if (mhz == 18) return 18068;
    if (mhz == 24) return 24890;
    return mhz * 1000;
}

}  // namespace

AntennaMap::AntennaMap() {
    // A free place must be -1 because 0 is a valid antenna code.
    for (auto& list : m_bands) list.fill(-1);
}

void AntennaMap::init() {
    CommonWithVemb::Guard(QStringLiteral("AntennaMap"), "AntennaMap.init", [&] { Load(); });
}

void AntennaMap::Load() {
    // Both tables are emptied before the check for an open log, so a reload neither appends to old
    // lists nor keeps antennas of a closed log.
    for (auto& list : m_bands) list.fill(-1);
    m_antennas.fill(Antenna{});
    if (!DBInterface::gLogDatabase) return;
    auto rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("Select * from Antennas order by code"),
                                                       DBInterface::RecordsetKind::Snapshot);
    // Where the decimal mark is a comma the band values keep theirs, and blanks alone part them.
    const bool commaDecimal = SharedCode::DecimalSeparator() == QLatin1String(",");
    static const QRegularExpression blanks(QStringLiteral(" +"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const int code = rs.Field(QStringLiteral("code")).toInt();
        // The code indexes m_antennas below, so one outside 0-15 ends the load at this row.
        if (!IsCode(code)) throw SubscriptOutOfRangeError();
        QString bands = rs.Field(QStringLiteral("Bands")).toString();
        // With a decimal point, "3.5,7" becomes "3.5 7"; with a decimal comma, "3,5 7" keeps its
        // comma and still gives two entries.
        if (!commaDecimal) bands.replace(QLatin1Char(','), QLatin1Char(' '));
        bands.replace(blanks, QStringLiteral(" "));
        Antenna& antenna = m_antennas[code];
        antenna.name = rs.Field(QStringLiteral("Antenna")).toString();
        antenna.ports = rs.Field(QStringLiteral("Ports")).toString();
        antenna.offset = VB::Val(rs.Field(QStringLiteral("Offset")).toString());
        antenna.bidirectional = rs.Field(QStringLiteral("Bidirectional")).toInt() != 0;
        for (const QString& entry : bands.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            AddToBand(TovoLoggerCommon::BandIndexFromFreq(BandEntryKHz(SharedCode::LocaleVal(entry))), code);
    }
    rs.Close();
}

void AntennaMap::AddToBand(int bandIndex, int code) {
    if (bandIndex < 0 || bandIndex >= kBandLists) return;
    for (int& place : m_bands[bandIndex]) {
        if (place == -1) {
            place = code;
            return;
        }
    }
}

// Steps round the band's list: with 2, 5, 9 stored, 2 gives 5, 9 gives 2, and an antenna not
// listed, such as 7, gives 2.
int AntennaMap::NextAntennaForBand(int antenna, double kHz) const {
    const int band = TovoLoggerCommon::BandIndexFromFreq(kHz);
    if (band <= 0 || band >= kBandLists) return 0;
    const auto& list = m_bands[band];
    // Asking for -1 finds the first free place, so it too gives the band's first antenna.
    for (int k = 0; k < kBandPlaces; ++k) {
        if (list[k] != antenna) continue;
        // The test for the last place comes first, so list[k + 1] is not read past the end.
        if (k == kBandPlaces - 1 || list[k + 1] == -1) return list[0];
        return list[k + 1];
    }
    return list[0];
}

QString AntennaMap::AntennaNameFor(int code) const {
    if (code < 0) return QStringLiteral("No Antenna Defined");
    return IsCode(code) ? m_antennas[code].name : QString();
}

QString AntennaMap::PortFor(int code) const {
    // No antenna comes back as the text "-1", which setRotorForms skips as a rotor name.
    if (code < 0) return QString::number(code);
    return IsCode(code) ? m_antennas[code].ports : QString();
}

QString AntennaMap::OffsetFor(int code) const {
    if (!IsCode(code)) return QStringLiteral("0");
    return QString::number(m_antennas[code].offset);
}

bool AntennaMap::BidirectionalFor(int code) const { return IsCode(code) && m_antennas[code].bidirectional; }
