/*
 * Reads the lines of a DX cluster, sorts them into spots, older spots, propagation news and
 * messages, and turns spots into rows for the spot store. ProcessClusterLine is the way in for a
 * line; live spots go through ProcessDxSpotLine and listed ones through UpdateOldSpot, and both
 * end in AddRow, which logged contacts and network contacts use as well. AddRow checks age and
 * filter, fills in the spot from log and call history, then stores it and may pass it to the
 * network. The state kept between lines is gLastWwvHeader, so lines must come in the order
 * received. InstallSpotRoad connects the hooks and RemoveSpotRoad takes them away.
 */
#include "network/packet.h"

#include <QDateTime>
#include <cmath>
#include <memory>
#include <vector>
#include <QStringList>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/mode.h"
#include "logdb/region_positions.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_logging.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/exchange_lookups.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "logdb/spot_rows.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"

namespace {

// The previous line when it was a propagation table header.
QString gLastWwvHeader;

QString PacketMyCall() { return gStation ? gStation->MyCall() : QString(); }

// A cluster figure: digits with a "." as decimal mark, nothing else.
bool ReadNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// The call of a cluster line as a spot takes it: upper-cased, when the call-sign check takes
// its main part (the longest of its "/" parts), special-event shapes included, and the whole
// is at most 15 call characters; empty when the line names no call.
QString SpotCall(const QString& call) {
    const QString upper = call.trimmed().toUpper();
    if (upper.isEmpty() || upper.size() > 15 || !TovoLoggerCommon::IsCallCharacters(upper)) return {};
    QString main;
    // For "f/dl1abc/p" the part checked is "DL1ABC", while the whole "F/DL1ABC/P" is returned. Of
    // two parts of equal length the first is kept.
    for (const QString& part : upper.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part.size() > main.size()) main = part;
    return TovoLoggerCommon::IsCallOfAnyShape(main) ? upper : QString();
}

// A spot's frequency lies inside a band of the band plan.
bool IsSpotFrequency(double kHz) { return std::isfinite(kHz) && kHz > 0 && TovoLoggerCommon::IsInsideBand(kHz); }

QString FirstWord(const QString& text) { return text.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty); }

QString LastWord(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.last();
}

// The QSX of a spot line: an offset from f, or a frequency within f's MHz given as kHz.
double SplitFrequency(const QString& line, const QString& comment, double f) {
    double q = Packet::ParseQSXOffset(line);
    if (!comment.toUpper().contains(QLatin1String("QSX"))) {
        if (q != 0) q = f + q;
    } else if (q < 1000 && q != 0) {
        q = double(qint64(f) / 1000 * 1000) + q;
    }
    return q;
}

QDateTime ParseTimeText(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm"}) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid()) {
            // Cluster times are UTC, but the text is parsed as local time; the label is changed
            // here and the clock figures stay.
            dt.setTimeSpec(Qt::UTC);
            return dt;
        }
    }
    return {};
}

// Whole hour boundaries from a to b.
qint64 HourBoundaries(const QDateTime& a, const QDateTime& b) {
    auto hours = [](const QDateTime& t) {
        const qint64 s = t.toSecsSinceEpoch();
        // Division truncates towards zero, so times before the epoch need the shift to round down:
        // -1 second gives -3600 / 3600 = -1 and not 0.
        return s >= 0 ? s / 3600 : (s - 3599) / 3600;
    };
    return hours(b) - hours(a);
}

// The spotted station's position, where the exchange tells more than the country.
void PlaceSpot(PacketSpot& spot) {
    // Neither value can be a real latitude or longitude, so they stand for "not found". Both must
    // have been replaced by the end, or the position of the country stays in force.
    double lat = 180, lon = 360;
    QString grid = spot.GridSquare();
    const QString prefix = spot.CountryPrefix();
    const QString sect = spot.Sect();
    // A valid grid square wins over everything else, being the finest information. The branches by
    // prefix are reached only without one.
    if (!grid.isEmpty() && TovoLoggerCommon::IsValidGridSquare(grid, int(grid.size()))) {
        lat = TovoLoggerCommon::LatFromGridSquare(grid);
        lon = TovoLoggerCommon::LongFromGridSquare(grid);
    } else if (prefix == QLatin1String("K") || prefix == QLatin1String("VE")) {
        if (!sect.isEmpty() && !VB::IsNumeric(sect)) {
            TovoLoggerCommon::PositionFromSect(sect, &lat, &lon);
        }
    } else if (prefix == QLatin1String("UA") || prefix == QLatin1String("UA9")) {
        // The section given in the exchange comes first and the guess from the call is only the
        // fallback; two characters are enough for the lookup.
        const QString oblast = (sect.isEmpty() ? TovoLoggerCommon::OblastFromCall(spot.CallSign()) : sect).left(2);
        if (!oblast.isEmpty()) {
            lat = TovoLoggerCommon::LatFromOblast(oblast);
            lon = TovoLoggerCommon::LongFromOblast(oblast);
        }
    } else if (prefix == QLatin1String("VK")) {
        const QString state = TovoLoggerCommon::VKStateFromCall(spot.CallSign());
        if (!state.isEmpty()) {
            lat = TovoLoggerCommon::LatFromVKState(state);
            lon = TovoLoggerCommon::LongFromVKState(state);
        }
    }
    if (lat != 180 && lon != 360) {
        // The place is written into the spot's country, which AddRow asks afterwards for bearing,
        // sunrise and sunset.
        spot.Country().SetLatitude(lat);
        spot.Country().SetLongitude(lon);
    }
}

// The country prefix of the spot's call: its country's, else its WPX prefix without the
// digit, else "XX".
void SetSpotCountryPrefix(PacketSpot& spot) {
    // The WPX prefix must be set before it can serve as fallback. For a call without a known
    // country, "DL1" is shortened to "DL".
    spot.SetWPXPrefix();
    QString prefix = spot.Country().CountryPrefix();
    if (prefix.isEmpty()) prefix = spot.WPXPrefix().left(std::max<qsizetype>(0, spot.WPXPrefix().size() - 1));
    if (prefix.isEmpty()) prefix = QStringLiteral("XX");
    spot.SetCountryPrefix(prefix);
}

// The zone of the spot's country as the contest counts zones.
void SetSpotZone(PacketSpot& spot, const Contest* contest) {
    // Without a contest CQ zones are used; a zone type other than "CQ" takes the IARU zone.
    const bool cq = !contest || contest->ZoneType() == QLatin1String("CQ");
    spot.SetZN(cq ? spot.Country().CQZone() : spot.Country().IARUZone());
}

}  // namespace

namespace TovoLoggerCommon {

void ParseDxDeLine(const QString& line, QString& comment, QString& spotter, QString& frequencyText, QString& call) {
    comment.clear();
    spotter.clear();
    frequencyText.clear();
    call.clear();
    const QString head = line.left(39);
    const qsizetype p = head.indexOf(QLatin1Char(':'), 6);
    // A line without the spotter's colon has no fields to take.
    if (p < 6) return;
    spotter = head.mid(6, p - 6);
    frequencyText = FirstWord(line.mid(p + 1, 35));
    call = LastWord(head.mid(p + 1));
    comment = line.mid(39, 31).trimmed();
}

}  // namespace TovoLoggerCommon

namespace Packet {

// Forgets a pending table header, so the next line is not taken for the figures belonging to it.
void ResetLineState() { gLastWwvHeader.clear(); }

QString PacketTimeoutSetting() { return CommonWithVemb::GetSetting(QStringLiteral("Packet Timeout"), QStringLiteral("60")); }

// Changes the caller's text: "14025.0" becomes "140250". Pass a copy if the original is still
// needed.
bool IsNumericWithoutSeparators(QString& text) {
    text.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    return VB::IsNumeric(text);
}

bool IsWwvHeaderLine(const QString& line) {
    QString t = line.trimmed();
    // Runs of blanks are shortened in steps, since the split below keeps empty words and would
    // shift the positions tested. Seven blanks become four, then two, then one.
    t.replace(QStringLiteral("    "), QStringLiteral(" "));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList words = t.split(QLatin1Char(' '));
    return words.size() >= 5 && words[0] == QLatin1String("Date") && words[1] == QLatin1String("Hour") &&
           words[2] == QLatin1String("SFI");
}

// The first matching test decides, so the order of the blocks matters. The return value tells the
// caller which sort of line it was, and the text itself goes out through the station's signals.
int ProcessClusterLine(const QString& line) {
    if (line.left(2).toUpper() == QLatin1String("DX")) {
        const bool spot = ProcessDxSpotLine(line);
        gLastWwvHeader.clear();
        return spot ? kDxSpotLine : kOtherLine;
    }
    // The old header is saved before this line replaces it, so a header counts for the very next
    // line only, even when that line turns out to be something else.
    const QString previousHeader = gLastWwvHeader;
    gLastWwvHeader = IsWwvHeaderLine(line) ? line : QString();

    QString first = FirstWord(line);
    const double firstValue = VB::Val(first);
    // A row from a list of older spots starts with its frequency and has a dash of its date at
    // column 24. The column is tested first, so the separators are stripped from the first word
    // only when a dash stands there.
    if (firstValue >= 1000000 || (line.size() >= 25 && line[24] == QLatin1Char('-') && IsNumericWithoutSeparators(first))) {
        UpdateOldSpot(line);
        return kOtherLine;
    }
    if (line.startsWith(QLatin1String("WWV:")) || line.startsWith(QLatin1String("WCY:")) ||
        line.contains(QLatin1String("WWV de"))) {
        if (gStation) emit gStation->WWVArrived(line);
        return kPropagationLine;
    }
    const QString upper = line.toUpper();
    // A message has a sender after " DE " and a colon. A line ending in ">" and a line break is
    // not counted as one.
    const bool talkLike = upper.contains(QLatin1String(" DE ")) && line.contains(QLatin1Char(':')) &&
                          line.right(3) != QLatin1String(">\r\n");
    const QString myCall = PacketMyCall().toUpper();
    // An empty own call must give -1: searching for an empty text finds it at position 0, and
    // every talk line would then count as addressed to this station. Position 1 is accepted too,
    // for one character in front of the call.
    const qsizetype own = myCall.isEmpty() ? -1 : upper.indexOf(myCall);
    if ((own == 0 || own == 1) && talkLike) {
        if (gStation) emit gStation->MessageArrived(line, 16711680u);
        return kMessageLine;
    }
    if (!upper.startsWith(QLatin1String("TO ALL")) && talkLike) {
        if (gStation) emit gStation->MessageArrived(line, 0u);
        return kMessageLine;
    }
    // This line follows a table header and matched none of the tests above, so it is shown as the
    // figures of that table. The result is still kOtherLine.
    if (!previousHeader.isEmpty()) {
        if (gStation) emit gStation->WWVArrived(QStringLiteral("SFI/A/K: ") + line);
    }
    return kOtherLine;
}

// True means the line is dealt with as a spot line, even when no row was added, as with a short
// line or the station's own call. False hands it back as text to read.
bool ProcessDxSpotLine(const QString& line) {
    // The length also guards the direct reads of columns 38 and 39 below, which would otherwise go
    // past the end of a short line.
    if (line.size() < 72) return true;
    QString comment, spotter, frequencyText, call;
    TovoLoggerCommon::ParseDxDeLine(line, comment, spotter, frequencyText, call);
    // A call running on into the comment's columns was cut: it is no call.
    if (!line.at(38).isSpace() && !line.at(39).isSpace()) return false;
    // Only a call the call-sign check takes, on a frequency of the band plan, makes a spot;
    // any other line is text to read.
    call = SpotCall(call);
    double f = 0;
    if (call.isEmpty() || !ReadNumber(frequencyText, f) || !IsSpotFrequency(f)) return false;

    const double q = SpotLineQSX(line, comment, spotter, f);
    if (call != PacketMyCall()) {
        // The spot gets the time of arrival, not the time printed in the line. AddRow may rewrite
        // the variable, so it cannot be a temporary.
        QString timeText = TovoLoggerCommon::FormatDateTime(CW::UtcNow());
        AddRow(call, timeText, f, comment + QStringLiteral(" "), q, spotter, false, false, nullptr);
        return true;
    }
    if (!gStation) return true;
    // The station's own call makes no row. The operator is told of it only when a radio would
    // transmit on that frequency, and the loop ends at the first match, so two radios there give
    // one message.
    for (const auto& radio : {gStation->leftradio(), gStation->rightradio()}) {
        if (radio && TovoLoggerCommon::IsOnFrequency(f, radio->TXFreq())) {
            emit gStation->MessageArrived(call + QStringLiteral(" spotted on ") + frequencyText + QStringLiteral(" by ") +
                                              spotter + QStringLiteral(" - ") + comment,
                                          255u);
            return true;
        }
    }
    return true;
}

double SpotLineQSX(const QString& line, const QString& comment, const QString& spotter, double kHz) {
    // Skimmers ("#") report no splits.
    if (spotter.endsWith(QLatin1Char('#')) || comment.isEmpty()) return 0;
    const double q = SplitFrequency(line, comment, kHz);
    // A number that was no split often lands off the band: "UP 900" on 14025 gives 14925, above
    // the 20 metre band, and is dropped as 0.
    if (q != 0 && (q > TovoLoggerCommon::SubBandHighEdge(kHz, QString()) ||
                   q < TovoLoggerCommon::SubBandLowEdge(kHz, QString())))
        return 0;
    return q;
}

// Longer keywords must be tried before their short forms. If " U" came before " UP", "UP 2" would
// leave "P" as the next word, which is no number, and the offset would be lost. The first keyword
// present decides, even when no number follows it. Downward offsets are negative, and a QSX figure
// comes back as written.
double ParseQSXOffset(const QString& text) {
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1String("QSX"))) return ParseFreq(upper, QStringLiteral("QSX"));
    if (upper.contains(QLatin1String(" UP"))) return ParseFreq(upper, QStringLiteral(" UP"));
    if (upper.contains(QLatin1String(" DOWN"))) return -ParseFreq(upper, QStringLiteral(" DOWN"));
    if (upper.contains(QLatin1String(" DN"))) return -ParseFreq(upper, QStringLiteral(" DN"));
    if (upper.contains(QLatin1String(" U"))) return ParseFreq(upper, QStringLiteral(" U"));
    if (upper.contains(QLatin1String(" D"))) return -ParseFreq(upper, QStringLiteral(" D"));
    return 0;
}

double ParseFreq(const QString& text, const QString& keyword) {
    const qsizetype at = text.indexOf(keyword);
    if (at < 0) return 0;
    // The number may follow directly or after blanks, so "UP2" and "UP 2" both give 2.
    const QString word = FirstWord(text.mid(at + keyword.size()));
    double v = 0;
    if (!ReadNumber(word, v)) return 0;
    // The direction comes from the keyword alone, so a sign written in front of the number is
    // dropped.
    v = std::abs(v);
    // A longer decimal figure that falls in a band once multiplied by 1000 is taken as MHz:
    // "14.205" gives 14205. "2.5" is too short and "205.5" ends in ".5", so both stay kHz.
    if (word.size() > 4 && word.contains(QLatin1Char('.')) && !word.endsWith(QLatin1String(".5")) &&
        TovoLoggerCommon::WavelengthFromFreq(1000 * v) > 0)
        return 1000 * v;
    return v;
}

void UpdateOldSpot(const QString& line) {
    if (line.size() < 72) return;
    const QString spotterWord = LastWord(line);
    QString spotter = spotterWord.toUpper();
    const qsizetype lt = spotter.indexOf(QLatin1Char('<'));
    const qsizetype gt = spotter.indexOf(QLatin1Char('>'), lt + 1);
    // The spotter is the last word and may stand in angle brackets: "<DL1ABC>" becomes "DL1ABC".
    // Without a proper pair the word is used whole.
    if (lt >= 0 && gt > lt) spotter = spotter.mid(lt + 1, gt - lt - 1);
    QString comment = line.mid(39).trimmed();
    // The length of the word as it stood in the line is cut off, brackets included, because the
    // comment runs up to the end of the line and holds it too.
    comment = comment.left(std::max<qsizetype>(0, comment.size() - spotterWord.size())).trimmed();

    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Frequency, call, date and time are read as the first four words, so fewer cannot make a
    // spot.
    if (words.size() < 4) return;
    double f = 0;
    if (!ReadNumber(words[0], f) || !IsSpotFrequency(f)) return;
    const QString call = SpotCall(words[1]);
    if (call.isEmpty()) return;
    QStringList date = words[2].split(QLatin1Char('-'));
    const QString time = words[3];
    if (date.size() < 3 || call == PacketMyCall()) return;
    if (VB::Val(date[0]) > 32 && date.size() > 3) {
        const QString year = date[0];
        date[0] = date[3];
        date[2] = year;
    }
    // ParseTimeText asks for two digits in day and month, so day "5" becomes "05".
    if (date[0].size() < 2) date[0] = QStringLiteral("0") + date[0];
    static const QStringList kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // "Mar" is found at index 2 and becomes "03". A month not in the list, such as one already
    // given in digits, is kept as it is.
    const qsizetype month = kMonths.indexOf(date[1].toUpper());
    if (month >= 0) date[1] = QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
    // "1207Z" becomes "12:07"; whatever follows the four digits is left off.
    const QString timeText = time.left(2) + QStringLiteral(":") + time.mid(2, 2);

    double q = 0;
    if (!spotter.endsWith(QLatin1Char('#'))) {
        q = ParseQSXOffset(line);
        if (!line.contains(QLatin1String("QSX"))) {
            if (q != 0) q = f + q;
        } else if (q < 1000 && q != 0) {
            q = double(qint64(f) / 1000 * 1000) + q;
        }
    }
    // The pieces are put together in the form ParseTimeText reads. If one of them was bad, AddRow
    // finds no valid time and drops the spot.
    QString stamp = date[2] + QStringLiteral("-") + date[1] + QStringLiteral("-") + date[0] + QStringLiteral(" ") +
                    timeText;
    AddRow(call, stamp, f, comment + QStringLiteral(" "), q, spotter, false, false, nullptr);
}

// The common end of the road for live, listed, worked and network spots. timeText is both input
// and output: it may come back moved by a day. A contact, when given, supplies the exchange data;
// otherwise log, call history and country are the sources.
void AddRow(const QString& call, QString& timeText, double f, const QString& comment, double qsx,
            const QString& spotter, bool isWorked, bool sendToNetwork, Contact* contact) {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("Packet AddRow"), TovoLoggerCommon::kTracePerformance);
    const bool ok = CommonWithVemb::Guard(QStringLiteral("Packet"), "AddRow", [&] {
        // The returns in here leave only the lambda. A spot turned away by one of them is neither
        // stored nor sent to the network, as both steps come last.
        if (call.trimmed().isEmpty()) return;
        QDateTime time = ParseTimeText(timeText);
        if (!time.isValid()) return;
        const QDateTime now = CW::UtcNow();
        // The timeout counts in minutes: with 60, a spot of 12:00 is still taken at 13:00:00 and
        // dropped one second later.
        if (now > time.addSecs(qint64(gPacketTimeout) * 60)) return;
        // A time more than one hour boundary ahead belongs to the day before: at 00:10 a spot
        // marked 23:50 of the same date is moved back a day. One boundary is allowed for clocks
        // that differ a little. The text is changed along with it, so the network gets the
        // corrected time.
        if (HourBoundaries(now, time) > 1) {
            time = time.addDays(-1);
            timeText = TovoLoggerCommon::FormatDateTime(time);
        }

        auto spot = std::make_shared<PacketSpot>();
        const QString cutCall = call.trimmed().left(15);
        spot->SetCallSign(cutCall);
        // The prefix has to be set before the next call reads it, so that its fallback to the WPX
        // prefix is not used for these entries.
        if (cutCall.startsWith(QLatin1String("Busy"))) spot->Country().SetCountryPrefix(QStringLiteral("K"));
        SetSpotCountryPrefix(*spot);

        // Filtering comes before the lookups in log and call history, so a refused spot costs none
        // of that work.
        if (gSpotFilter && !gSpotFilter->IsUseableSpot(cutCall.toUpper(), f, qsx, spotter, comment)) return;

        // A spot slightly ahead of this clock passed the test above; its time is held at now so
        // that no spot lies in the future.
        spot->SetTimestamp(std::min(time, now));
        spot->SetFreq(f);
        spot->SetComment(comment.left(28) + QStringLiteral(" "));
        double q = qsx;
        // A split equal to the spot's own frequency is none. A figure below 1000 is completed with
        // the band: if BandFromFreq gives 14, then 205 becomes 14205.
        if (qsx == f)
            q = 0;
        else if (qsx < 1000 && qsx != 0)
            q = qsx + 1000 * TovoLoggerCommon::BandFromFreq(f);
        spot->SetQSXFreq(q);
        spot->Setspotter((spotter + QStringLiteral(" ")).left(15).trimmed());
        spot->SetCountryPrefix(spot->CountryPrefix().left(8));

        const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr;
        if (!contact) {
            SetSpotZone(*spot, contest);
        } else {
            spot->SetZN(contact->ZN());
            spot->SetSect(contact->Sect());
            spot->SetExchange1(contact->Exchange1());
            spot->SetGridSquare(contact->GridSquare());
            spot->SetMiscText(contact->MiscText());
            spot->SetContinent(contact->Continent());
            spot->Setname(contact->name());
            spot->SetNR(contact->NR());
        }
        // The order carries meaning: the log and the call history may supply the section, FindSect
        // runs only if it is still empty, and PlaceSpot needs section and grid square before
        // bearing and sun times can be worked out.
        spot->FillInFromLog();
        if (gCallHistoryLookup) spot->UpdateFromCallHistory();
        // Puts the full comment in place of the shortened one that was set before the lookups.
        spot->SetComment(comment);
        if (spot->Sect().isEmpty()) spot->FindSect();

        PlaceSpot(*spot);
        spot->SetBearing(gStation ? spot->Country().BearingTo(gStation->Latitude(), gStation->Longitude()) : 0);
        spot->SetSunRise(spot->Country().SunRise());
        spot->SetSunSet(spot->Country().SunSet());

        // A worked spot is a dupe by definition and needs no lookup. Otherwise the dupe test must
        // run first, because the multiplier test is made only for a spot that is not a dupe.
        if (isWorked) {
            spot->SetIsDupe(true);
            spot->SetIsMult(false);
        } else {
            spot->SetIsDupe();
            if (spot->IsDupe()) {
                spot->SetIsMult(false);
                if (contest && contest->name().startsWith(QLatin1String("WAE"))) spot->SetIsQTCSR();
            } else {
                spot->SetIsMult();
            }
        }
        if (gIsRandomizeSpots) spot->Randomize();

        if (PacketSpotManager* store = PacketSpotManager::Current()) {
            // The row is saved only when the store took the spot. Spots from skimmers, marked by
            // "#", stay in the store and are not saved.
            if (store->Add(spot, true) && !spot->spotter().contains(QLatin1Char('#')))
                SpotRows::Save(*spot, time, f, cutCall);
        }
        // The values go out as they were passed in, apart from the corrected time text. Callers
        // handling something that came from the network pass false, or it would be sent round
        // again.
        if (sendToNetwork && gMultiOpMode && gMultiOpManager)
            gMultiOpManager->AddSpot(call, timeText, f, comment, qsx, spotter, isWorked);
    }, call);
    // A spot that cannot be taken is logged and named on the status line; the cluster
    // keeps streaming, so no box waits for the operator.
    if (!ok) TovoLoggerCommon::StatusBarMessage(QStringLiteral("Packet/Telnet Error on spot of ") + call, true);
}

// ---------------------------------------------------------------- start-up

void PrepareSpotRoad() {
    if (!gStation || !DBInterface::gLogDatabase || !gStation->CurrentContest()) return;
    try {
        auto spot = std::make_shared<PacketSpot>();
        spot->SetCallSign(QStringLiteral("DL1ABC"));
        SetSpotCountryPrefix(*spot);
        SetSpotZone(*spot, gStation->CurrentContest().get());
        const auto radio = gStation->ActiveRadio();
        // Any positive frequency will do for the lookups; 14025 stands in when there is no radio
        // or it reports none.
        spot->SetFreq(radio && radio->Frequency() > 0 ? radio->Frequency() : 14025);
        spot->SetTimestamp(CW::UtcNow());
        spot->FillInFromLog();
        if (gCallHistoryLookup) spot->UpdateFromCallHistory();
        if (spot->Sect().isEmpty()) spot->FindSect();
        spot->SetIsDupe();
        spot->SetIsMult();
    } catch (...) {
        // Nothing is lost: the first real spot does the same work.
    }
}


void InstallSpotRoad() {
    gNewPacketSpot = [] { return std::make_shared<PacketSpot>(); };
    gResetSpotManager = [] { PacketSpotManager::ReplaceCurrent(); };
    ContactLoggingHooks::AddSpotRow = [](const ContactLoggingHooks::SpotRow& row, Contact& contact) {
        // The row is constant and AddRow writes to its time argument, so a copy is passed; a
        // corrected time does not get back to the row.
        QString timeText = row.timeText;
        AddRow(row.call, timeText, row.kHz, row.comment, row.xmitKHz, row.spotter, row.isWorked, row.flag1, &contact);
    };
}

// Undoes InstallSpotRoad: the hooks go first, so contact logging no longer finds a way into AddRow
// when the store is replaced. The pending header is cleared too, so a later start does not begin
// with an old one.
void RemoveSpotRoad() {
    gNewPacketSpot = nullptr;
    gResetSpotManager = nullptr;
    ContactLoggingHooks::AddSpotRow = nullptr;
    PacketSpotManager::ReplaceCurrent(false);
    gLastWwvHeader.clear();
}

}  // namespace Packet
