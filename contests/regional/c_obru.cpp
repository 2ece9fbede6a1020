/*
 * Scores a contact by how far apart two positions lie in degrees and prints the contest's log
 * lines. ComputePoints reads the received coordinates from Exchange1 and the own ones from the
 * log's sent exchange, each with its own parser. Coordinates that cannot be read come back as
 * small marker values in place of points. QsoErrorString calls ComputePoints again, turns the
 * markers into messages and sets the contact's points to 0. The own coordinates are not kept in
 * the contact, so the printed and Cabrillo lines take them from the sent exchange as it stands
 * when they are written.
 */
#include "contests/regional/c_obru.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// A position in whole degrees: latitude with its N or S, longitude with its O (east) or W.
struct ObruPosition {
    // Degrees are held without a sign and the letter tells the hemisphere, so two positions can be
    // compared only with their letters. The parsers fill the fields as they read, and the values
    // count only when true is returned.
    int latitude = 0;
    QChar northSouth;
    int longitude = 0;
    QChar eastWest;
};

// The received coordinates as typed ("55N37O"); false when they are no position.
bool ObruReadReceived(const QString& text, ObruPosition& p) {
    // The text must not be empty; ComputePoints sees to that with its length test.
    p.eastWest = text.back();
    if (p.eastWest != QLatin1Char('O') && p.eastWest != QLatin1Char('W')) return false;
    const qsizetype at = std::max(text.lastIndexOf(QLatin1Char('N')), text.lastIndexOf(QLatin1Char('S')));
    if (at < 0) return false;
    p.northSouth = text.at(at);
    p.latitude = WholeVal(text.left(at));
    if (p.latitude > 90) return false;
    // The two characters taken off besides at are the latitude letter and the closing O or W.
    // "55N37O" has at 2 and size 6, so two characters from index 3 are read, giving 37.
    p.longitude = WholeVal(text.mid(at + 1, text.size() - at - 2));
    return p.longitude <= 180;
}

// The own coordinates of the sent exchange; the latitude letter is the first character after
// the first that is no digit, among the second to the fourth ("5N34W", "12N34W", "12S034O").
bool ObruReadOwn(const QString& text, ObruPosition& p) {
    qsizetype at = -1;
    // Starting at 1 leaves the first character for the latitude, which therefore has one to three
    // characters before its letter.
    for (qsizetype i = 1; i <= 3 && i < text.size(); ++i)
        if (!text.at(i).isDigit()) {
            at = i;
            break;
        }
    // An empty or one-character text also ends here, before text.at and text.back would need a
    // character.
    if (at < 0) return false;
    p.latitude = WholeVal(text.left(at));
    if (p.latitude > 90) return false;
    p.northSouth = text.at(at);
    // The default exchange is turned down at this point at the latest: its last word in capitals
    // is LATNLONO, the first non-digit from the second character on is A, and that is neither N
    // nor S.
    if (p.northSouth != QLatin1Char('N') && p.northSouth != QLatin1Char('S')) return false;
    p.longitude = WholeVal(text.mid(at + 1, text.size() - at - 2));
    if (p.longitude > 180) return false;
    p.eastWest = text.back();
    return p.eastWest == QLatin1Char('O') || p.eastWest == QLatin1Char('W');
}

}  // namespace

void COBRU::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"OBRU", "OBRU", "OBRU", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

QString COBRU::SentCoordinates() const { return TovoLoggerCommon::TextFromLast(Api().ContestSentExch()).toUpper().trimmed(); }

QString COBRU::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString COBRU::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

// Own 55N37O and worked 60N10W give 47 degrees of longitude, 5 of latitude and 50 on top, 102
// points in all.
int COBRU::ComputePoints(Contact& contact) {
    const QString received = contact.Exchange1();
    // The shortest pair, such as 5N5O, has four characters. Anything shorter scores 0 and is not
    // given a marker.
    if (received.size() < 4) return 0;
    ObruPosition worked;
    if (!ObruReadReceived(received, worked)) return kBadReceivedCoordinates;
    ObruPosition own;
    if (!ObruReadOwn(SentCoordinates(), own)) return kBadSentCoordinates;
    int longitude = std::abs(own.longitude - worked.longitude);
    if (own.eastWest != worked.eastWest) {
        const int sum = own.longitude + worked.longitude;
        // Across the hemispheres the shorter way round counts: 170O and 170W add up to 340, which
        // makes 20 degrees, while 37O and 10W stay at 47.
        longitude = sum <= 180 ? sum : 360 - sum;
    }
    // On two sides of the equator the latitudes add up: 5N and 12S are 17 degrees apart.
    const int latitude = own.northSouth == worked.northSouth ? std::abs(own.latitude - worked.latitude)
                                                             : own.latitude + worked.latitude;
    // A latitude of exactly 66 still gets 50.
    int points = longitude + latitude + (worked.latitude > 66 ? 150 : 50);
    if (contact.CallSign() == QLatin1String("OBRU")) points += 300;
    return points;
}

// The points tell bad coordinates by their markers; they are worked out here again, so the
// check holds whether or not the contact's points were computed before it.
QString COBRU::QsoErrorString(Contact& contact) {
    // The received coordinates are read first, so when both pairs are bad only the received one is
    // reported.
    const int points = ComputePoints(contact);
    if (points == kBadReceivedCoordinates) {
        // The marker must not stay in the log as a score of one point.
        contact.SetPoints(0);
        return QStringLiteral("Invalid Received Coordinates");
    }
    if (points == kBadSentCoordinates) {
        contact.SetPoints(0);
        return QStringLiteral("Invalid Sent Coordinates used");
    }
    // Serials from 1 to 9999 pass; 0 is what a missing one looks like.
    if (contact.NR() <= 0 || contact.NR() > 9999) return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

void COBRU::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SntNrText 550, RcvNrText 550, Exchange1Text 1200")); }

void COBRU::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 600, NR 600, Exchange1 1200, "
                                     "Points 600, Sect 600"));
}

QString COBRU::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 5) +
                   ContestPlugInAPI::StrPad(SentCoordinates(), 8) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                   ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 5) + ContestPlugInAPI::StrPad(contact.Exchange1(), 8);
    // The transmitter follows the last field's blank directly.
    const QString category = api.OperatorCategory();
    // The transmitter is added for these two categories alone; for the others the line ends with
    // the received coordinates.
    if (category == QLatin1String("MULTI-MULTI"))
        line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

// The points are those stored in the contact; they are not worked out again for the printout.
QString COBRU::GenericPrintString(Contact& contact) {
    QString line = contact.Timestamp().toUTC().toString(QStringLiteral("yyyyMMdd HHmm"));
    line += RightIn(QString::number(contact.Band()), 5);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QStringLiteral("  ") + LeftIn(Api().MyCall(), 12);
    line += QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + QLatin1Char(' ') + LeftIn(SentCoordinates(), 9);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += QStringLiteral("  ") + Zeros(contact.NR(), 3) + QStringLiteral("   ") + LeftIn(contact.Exchange1(), 9);
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
