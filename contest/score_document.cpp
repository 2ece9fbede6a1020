/*
 * Writes the running score for use outside the program, as an XML document and as a plain text
 * file. PrintScoreSummaryIfNecessary takes the current table, broadcasts Score::XMLDescription if
 * that is switched on, and then rewrites the summary file if a path is set. The document is put
 * together from station, contest and log data, with ScoreRow::XMLDescription supplying the
 * breakdown lines. Numbers are formatted without the user's locale, and texts placed in elements
 * go through XmlEscaped.
 */
#include "contest/score_document.h"

#include "core/text_utils.h"

#include <QDir>
#include <QFile>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "logdb/country.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"

namespace {


const Contest* ScoreDocumentCurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

// "<name a="v" ...>content</name>", values and content escaped.
QString Element(const QString& name, const QList<QPair<QString, QString>>& attributes, const QString& content) {
    // Element and attribute names are written as they are, so pass only valid XML names; just the
    // values and the content are escaped.
    QString line = QLatin1Char('<') + name;
    for (const auto& [attr, value] : attributes)
        line += QLatin1Char(' ') + attr + QStringLiteral("=\"") + TovoLoggerCommon::XmlEscaped(value) + QLatin1Char('"');
    return line + QLatin1Char('>') + TovoLoggerCommon::XmlEscaped(content) + QStringLiteral("</") + name +
           QLatin1Char('>');
}

QString Element(const QString& name, const QString& content) { return Element(name, {}, content); }

// A score as plain decimal text: no grouping, decimals only when there are any.
QString PlainNumber(double value) {
    // 1234.5 goes from "1234.5000" to "1234.5", and 1200 from "1200.0000" over "1200." to "1200".
    // The zeros of the whole part are kept because the decimal point stops the loop.
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A tiny negative value such as -0.00001 is formatted as "-0.0000" and trimmed to "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

}  // namespace

namespace TovoLoggerCommon {

// Looks at each input character once, so the ampersand of an inserted entity is not escaped again.
// Text that is already escaped would be, so escape only once.
QString XmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
            case '&': out += QStringLiteral("&amp;"); break;
            case '<': out += QStringLiteral("&lt;"); break;
            case '>': out += QStringLiteral("&gt;"); break;
            case '"': out += QStringLiteral("&quot;"); break;
            case '\'': out += QStringLiteral("&apos;"); break;
            default:
                // Control characters other than tab and line ends have no place in XML text.
                if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
                    continue;
                out += ch;
        }
    }
    return out;
}

void PrintScoreSummaryIfNecessary() {
    // The local copy keeps this table alive and the same for both outputs, even if gScore is
    // replaced meanwhile.
    const std::shared_ptr<Score> table = gScore;
    if (!table) return;
    CommonWithVemb::Guard("EntryWindow", "PrintScoreSummaryIfNecessary", [&] {
        // Lets a relative running score path resolve in the data folder. This changes the current
        // directory of the whole process, not just of this call.
        QDir::setCurrent(Platform::DataFolder());
        // Comes before the file, so an exception while the document is built or sent also skips
        // writing the file.
        if (gTovoInterface && gTovoInterface->IsBroadcastScore()) gTovoInterface->BroadcastScore(table->XMLDescription());
        if (!gRunningScorePath.isEmpty()) {
            QFile file(gRunningScorePath);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileError::Access(gRunningScorePath);
            const QByteArray bytes = (table->PrintDescription() + kCrLf).toUtf8();
            // A short write shows in the byte count, but buffered data may fail only when it
            // reaches the disk; the flush brings that error out while it can still be reported.
            if (file.write(bytes) != bytes.size() || !file.flush()) throw FileError::Access(gRunningScorePath);
        }
    });
}

}  // namespace TovoLoggerCommon

// ---- the document's parts that belong to the score table ----

QString ScoreRow::BandText() const {
    // The band is in MHz and the helpers take kHz, so 14 is passed as 14000. The total row is
    // tested first because its band value is a marker, not a frequency. Band 222 lies between 221
    // and 225 and gives the fixed text "1.25".
    const double b = m_Band;
    if (b == kTotalBand) return QStringLiteral("total");
    const double kHz = b * 1000.0;
    if (b > 225 && b < 24251) return QString::number(TovoLoggerCommon::WavelengthFromFreq(kHz) / 100.0, 'g', 15);
    // Narrowing to float and printing seven digits keeps binary rounding noise out of the text.
    if (b > 24251 && b < 250001)
        return QString::number(float(TovoLoggerCommon::MillimetresFromFreq(kHz) / 1000.0), 'g', 7);
    if (b > 221 && b <= 225) return QStringLiteral("1.25");
    return QString::number(TovoLoggerCommon::WavelengthFromFreq(kHz));
}

// The match is exact and respects case. Any text outside the four lists gives "ALL", and so does
// the "Both" of the total row.
QString ScoreRow::ModeClass() const {
    static const QStringList cw = {"CW", "RCW"};
    static const QStringList phone = {"USB", "LSB", "SSB", "AM", "FM", "WFM"};
    static const QStringList rtty = {"RTTY", "RTTY-R"};
    static const QStringList digi = {"PSK31", "PSK61"};
    if (cw.contains(m_Mode)) return QStringLiteral("CW");
    if (phone.contains(m_Mode)) return QStringLiteral("PH");
    if (rtty.contains(m_Mode)) return QStringLiteral("RTTY");
    if (digi.contains(m_Mode)) return QStringLiteral("DIGI");
    return QStringLiteral("ALL");
}

QString ScoreRow::MultType(int multNr) {
    const Contest* c = ScoreDocumentCurrentContest();
    if (!c || multNr < 1 || multNr > 3) return {};
    const QString names[3] = {c->Multiplier1Name(), c->Multiplier2Name(), c->Multiplier3Name()};
    const QString name = names[multNr - 1].toUpper();
    // Tested before the names, so in this contest every kind from 1 to 3 is reported as a zone,
    // whatever its multiplier is called.
    if (c->name() == QLatin1String("IARU")) return QStringLiteral("zone");
    if (name == QLatin1String("COUNTRYPREFIX")) return QStringLiteral("country");
    if (name == QLatin1String("SECT")) return QStringLiteral("state");
    if (name == QLatin1String("ZN")) return QStringLiteral("zone");
    // A name without a translation is passed on in upper case.
    return name;
}

// Gives one qso line, one mult line for each kind and one point line, indented to sit inside the
// breakdown element.
QString ScoreRow::XMLDescription() const {
    const QString b = BandText();
    const QString m = ModeClass();
    const QString indent = QStringLiteral("\t\t");
    QString text = indent + Element(QStringLiteral("qso"), {{"band", b}, {"mode", m}}, QString::number(m_ValidQs)) + kCrLf;
    const Contest* c = ScoreDocumentCurrentContest();
    // Not limited to three, unlike the text summary: a fourth kind would get a mult line with an
    // empty type and an empty count.
    const int kinds = c ? c->Nummults() : 0;
    for (int k = 1; k <= kinds; ++k) {
        const QString count = k <= 3 ? QString::number(MultCount(k)) : QString();
        text += indent + Element(QStringLiteral("mult"), {{"band", b}, {"mode", m}, {"type", MultType(k)}}, count) + kCrLf;
    }
    text += indent + Element(QStringLiteral("point"), {{"band", b}, {"mode", m}}, QString::number(m_TotalPoints)) + kCrLf;
    return text;
}

// Station, contest, log and total row are checked before any text is built, so a caller gets a
// whole document or an exception, not a part of one.
QString Score::XMLDescription() const {
    const Contest* c = ScoreDocumentCurrentContest();
    if (!c || !gStation) throw ObjectNotSetError();
    const Station& st = *gStation;
    const std::shared_ptr<ContestInstance> log = st.CurrentContestInstance();
    if (!log) throw ObjectNotSetError();
    const RowPtr total = TotalRow();
    const QString t1 = QStringLiteral("\t");
    const QString t2 = QStringLiteral("\t\t");

    QString contestName = c->CabrilloName();
    // A QSO party puts the log's subtype in front: subtype AB and Cabrillo name CD give "AB-CD".
    if (c->name() == QLatin1String("QSOPARTY")) contestName = log->SubType() + QLatin1Char('-') + c->CabrilloName();

    QString doc = QStringLiteral("<?xml version=\"1.0\"?>") + kCrLf;
    doc += QStringLiteral("<!DOCTYPE dynamicresults SYSTEM \"") + TovoLoggerCommon::XmlEscaped(TovoLoggerCommon::kDynamicResultsDtd) +
           QStringLiteral("\">") + kCrLf;
    doc += QStringLiteral("<dynamicresults>") + kCrLf;
    doc += t1 + Element(QStringLiteral("contest"), contestName) + kCrLf;
    doc += t1 + Element(QStringLiteral("call"), st.MyCall()) + kCrLf;
    doc += t1 + Element(QStringLiteral("ops"), log->Operators()) + kCrLf;
    // The categories travel as attributes, and the element itself has no content.
    doc += t1 + Element(QStringLiteral("class"),
                        {{"power", log->PowerCategory()},
                         {"transmitter", log->TransmitterCategory()},
                         {"ops", log->OperatorCategory()},
                         {"bands", log->BandCategory()},
                         {"mode", log->ModeCategory()},
                         {"overlay", log->OverlayCategory()}},
                        QString()) +
           kCrLf;
    doc += t1 + Element(QStringLiteral("club"), st.Club()) + kCrLf;
    doc += t1 + QStringLiteral("<qth>") + kCrLf;
    // The station may have no country; the element is then still written, but empty.
    doc += t2 + Element(QStringLiteral("dxcccountry"), st.MyCountry() ? st.MyCountry()->CountryPrefix() : QString()) + kCrLf;
    doc += t2 + Element(QStringLiteral("cqzone"), QString::number(st.CQZone())) + kCrLf;
    doc += t2 + Element(QStringLiteral("iaruzone"), QString::number(st.IARUZone())) + kCrLf;
    // Section and state are left out when not set, whereas club and country are written even when
    // empty.
    if (!st.ARRLSection().isEmpty()) doc += t2 + Element(QStringLiteral("arrlsection"), st.ARRLSection()) + kCrLf;
    if (!st.State().isEmpty()) doc += t2 + Element(QStringLiteral("stprvoth"), st.State()) + kCrLf;
    const QString grid = st.GridSquare();
    // The length decides the element: four characters go to grid4 and six to grid6; a locator of
    // any other length is left out.
    if (grid.size() == 4) doc += t2 + Element(QStringLiteral("grid4"), grid) + kCrLf;
    if (grid.size() == 6) doc += t2 + Element(QStringLiteral("grid6"), grid) + kCrLf;
    doc += t1 + QStringLiteral("</qth>") + kCrLf;
    doc += t1 + QStringLiteral("<breakdown>") + kCrLf;
    // The short form sends the total row alone; otherwise all rows go out in table order, the
    // total row among them.
    if (gScoreTotalsOnly) {
        doc += total->XMLDescription();
    } else {
        for (const RowPtr& row : m_rows) doc += row->XMLDescription();
    }
    doc += t1 + QStringLiteral("</breakdown>") + kCrLf;
    // score() also refreshes gLogHasScore. PlainNumber is used rather than ScoreString because the
    // latter groups digits by locale, which a program reading the document could not rely on.
    doc += t1 + Element(QStringLiteral("score"), PlainNumber(score())) + kCrLf;
    doc += t1 + Element(QStringLiteral("timestamp"), TovoLoggerCommon::FormatDateTime(CW::UtcNow())) + kCrLf;
    doc += QStringLiteral("</dynamicresults>") + kCrLf;
    return doc;
}
