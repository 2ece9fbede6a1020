// The six views of the multipliers-by-band window: their label lists and the queries that
// colour the worked cells. Each view builds a new picture and keeps it only when every query
// has run, so a failing view leaves the window as it was.

#include <QComboBox>
#include <QHash>
#include <QScrollBar>
#include <algorithm>
#include <QSet>
#include <QVariant>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/date_utils.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/number_utils.h"
#include "station/station.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "windows/mults_by_band_window.h"

using namespace MultsByBandModel;
using DBInterface::RecordsetKind;
using DBInterface::SqlText;

namespace {

// Runs a query as a snapshot recordset; params fill the "?" marks in order, so a clause and its
// value must be added together.
DBInterface::Recordset Open(const QString& sql, const QVariantList& params = {}) {
    return DBInterface::gLogDatabase->OpenRecordset(sql, RecordsetKind::Snapshot, params);
}

// Colours the cell of a row's band and mode (a Null band: the multiplier is not worked).
void MarkRow(Picture& picture, int label, const QVariant& band, const QVariant& mode) {
    if (band.isNull()) return;
    const int columns = picture.shape().bandColumns;
    const int column = BandColumn(band.toDouble(), columns);
    // A band with no column in this layout is dropped here, because CellNumber would otherwise run
    // on into the cells of the next label: with 6 columns and one mode, label 0 column 6 gives
    // cell 6, which is label 1's first.
    if (column >= columns) return;
    picture.MarkCell(label, column, ModeColumn(mode.toString(), picture.shape().modeColumns));
}

}  // namespace

// Replaces a stored query that later SQL joins or selects from by name, so it has to run before
// that SQL is opened. An error from the create step is not caught here and ends the view that
// called it.
void MultsByBand::SaveQuery(const QString& name, const QString& sql) {
    DBInterface::Database& db = *DBInterface::gLogDatabase;
    try {
        db.DeleteSavedQuery(name);
    } catch (const std::exception&) {
        // A query that cannot be dropped is replaced below or reported there.
    }
    db.CreateSavedQuery(name, sql, true);
}

// Returns the clause that limits contacts to those since the last reset, and appends its one value
// to params only when the clause is returned. The caller must put the text into the SQL run with
// that same list. The result is empty when the option is off, no time source is set, or the start
// is invalid or equal to day number 2, which counts as no reset.
QString MultsByBand::ResetRule(QVariantList& params) const {
    if (!gMultsEverySession || !DBInterface::gResetDupesTimeSource) return {};
    const QDateTime start = DBInterface::gResetDupesTimeSource();
    if (!start.isValid() || start == DayNumber::ToDateTime(2)) return {};
    params << TovoLoggerCommon::FormatDateTime(start);
    return QStringLiteral(" and TS >= ?");
}

// Saves the filtered contacts as Qs, then left joins the country table to it, so a country without
// contacts still yields one row, with a Null band, and gets an uncoloured label.
void MultsByBand::ShowCountryMults(const QString& continent) {
    CommonWithVemb::Guard(this, "ShowCountryMults", [&] {
        const Contest* contest = CurrentContest();
        const ContestInstance* log = CurrentLog();
        if (!contest || !log) return;
        const QString name = contest->name();
        // The filters go into Qs and not into the joined query, where a condition on band or mode
        // would remove the unworked countries.
        const QString filters = BandFilter() + ModeFilter();
        if (name == QLatin1String("WRTC"))
            SaveQuery(QStringLiteral("Qs"),
                      QStringLiteral("SELECT distinct CountryPrefix, Band, Mode, IsMultiplier2 From ZUZOR where") +
                          log->SQLWhereString() + QStringLiteral(" and IsMultiplier2 = 0") + filters);
        else
            SaveQuery(QStringLiteral("Qs"), QStringLiteral("SELECT distinct CountryPrefix, Band, Mode From ZUZOR where") +
                                                log->SQLWhereString() + filters);
        // The loop below reads these columns by position (0 prefix, 3 band, 4 mode), so a change
        // of their order must be made there too.
        QString sql = QStringLiteral("SELECT distinct MasterPrefix, CountryPrefix, continent, qs.band, qs.mode FROM CTYDAT "
                                     "LEFT  JOIN Qs ON (CTYDAT.MasterPrefix = Qs.CountryPrefix) ");
        // Either branch opens the where clause, which lets the later conditions all start with
        // "and".
        sql += contest->UsesWAECountries() ? QStringLiteral(" where isstarred >= 0") : QStringLiteral(" where IsStarred = 0");
        QVariantList params;
        if (continent != QLatin1String("All")) {
            sql += QStringLiteral(" and Continent = ?");
            params << continent;
        }
        if (QStringList{"ARRL10M", "RRCW", "RRSSB", "RRRTTY"}.contains(name))
            sql += QStringLiteral(" and masterprefix not in ('K', 'VE', 'XE', 'KL', 'KH6') ");
        else if (name == QLatin1String("ARRLRTTY") || name == QLatin1String("TARARTTY"))
            sql += QStringLiteral(" and masterprefix not in ('K', 'VE') ");
        sql += QStringLiteral(" order by MasterPrefix");
        auto rs = Open(sql, params);
        MultsByBandModel::Picture picture = NewPicture();
        QString last;
        int label = -1;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString master = rs.Field(0).toString();
            // Rows of one country are adjacent thanks to the order by, so a label is added only
            // when the prefix changes: DL on 14, DL on 21, then EA makes two labels, the first
            // with two marks. Testing label < 0 makes the first row add a label whatever its
            // prefix.
            if (label < 0 || master != last) {
                label = picture.AddLabel(master);
                last = master;
            }
            MarkRow(picture, label, rs.Field(3), rs.Field(4));
        }
        picture.SetListSize(int(picture.Labels().size()));
        m_picture = picture;
    });
}

void MultsByBand::ShowCQZoneMults() {
    CommonWithVemb::Guard(this, "ShowCQZoneMults", [&] {
        const Contest* contest = CurrentContest();
        if (!contest) return;
        MultsByBandModel::Picture picture = NewPicture();
        // Labels are added in zone order, so zone n has index n - 1; the marking loop relies on
        // this.
        for (int zone = 1; zone <= 40; ++zone) picture.AddLabel(QString::number(zone));
        picture.SetListSize(40);
        auto rs = Open(QStringLiteral("SELECT distinct ZN, band, mode from zuzor where zn <> 0 and ") +
                       contest->SQLWhereString() + BandFilter() + ModeFilter() + QStringLiteral(" Order by ZN "));
        for (; !rs.Eof(); rs.MoveNext()) {
            const int zone = rs.Field(0).toInt();
            // Zone 14 marks label 13. Text that is no number converts to 0 and is ignored, as is a
            // zone above 40, which has no label.
            if (zone >= 1 && zone <= 40) MarkRow(picture, zone - 1, rs.Field(1), rs.Field(2));
        }
        m_picture = picture;
    });
}

void MultsByBand::ShowIARUZoneMults() {
    CommonWithVemb::Guard(this, "ShowIARUZoneMults", [&] {
        const Contest* contest = CurrentContest();
        if (!contest) return;
        MultsByBandModel::Picture picture = NewPicture();
        for (int zone = 1; zone <= 91; ++zone) picture.AddLabel(QString::number(zone));
        // The societies follow the 91 zones, at indexes 91 to 94, which gives the list size of 95.
        for (const char* society : {"AC", "R1", "R2", "R3"}) picture.AddLabel(QString::fromLatin1(society));
        auto rs = Open(QStringLiteral("SELECT distinct sect, band, mode  from zuzor where ") + contest->SQLWhereString() +
                       QStringLiteral(" and (sect < '91' or sect = 'AC' or sect = 'R1' or sect = 'R2' or sect = 'R3')") +
                       BandFilter() + ModeFilter() + QStringLiteral(" Order by sect "));
        // The list counts as fixed only once a zone or society has been worked.
        if (!rs.Eof()) picture.SetListSize(95);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Logged text is trimmed and put in upper case so that " r1" finds the caption R1.
            const QString sect = rs.Field(0).toString().trimmed().toUpper();
            bool number = false;
            const int zone = sect.toInt(&number);
            int label = -1;
            // Numbers go by index rather than by caption, so "8" and "08" both reach label 7.
            // Other text is looked up by caption, and text that matches none leaves label at -1
            // and is skipped.
            if (number && zone >= 1 && zone <= 91)
                label = zone - 1;
            else if (const auto found = picture.LabelsWithCaption(sect); !found.isEmpty())
                label = found.first();
            if (label >= 0) MarkRow(picture, label, rs.Field(1), rs.Field(2));
        }
        m_picture = picture;
    });
}

// Works in two passes: the first lays out labels and group headings from the key list or the log,
// the second reads the contacts and colours the labels whose captions equal the logged sections.
void MultsByBand::ShowSectionMults(const QString& listType) {
    CommonWithVemb::Guard(this, "ShowSectionMults", [&] {
        const Contest* contest = CurrentContest();
        if (!contest) return;
        const QString name = contest->name();
        // The parentheses hold the two types together as one condition, since more SQL from the
        // contest is appended after it.
        const QString type = listType == QLatin1String("StateProvince")
                                 ? QStringLiteral("(Type = 'State' or type = 'Province' ) ")
                                 : QStringLiteral("Type = ") + SqlText(listType) + QLatin1Char(' ');
        SaveQuery(QStringLiteral("Keys"), QStringLiteral("SELECT distinct Key, subtype From Lookup where ") + type +
                                              contest->CreateKeysSQLString() + QStringLiteral(" order by subtype, key"));
        QString labels = QStringLiteral("SELECT distinct subtype, key FROM Keys order by subtype, key");
        // For these contests the labels are the sections found in the log, not the entries of
        // Keys. The value is the fixed subtype given to all rows, so they form a single group
        // under one heading.
        static const QHash<QString, QString> fromLog{
            {"IOTA", "IOTA"}, {"RDAC", "RDAC"}, {"EUPSKDX", "EUAREACDS"}, {"CISDXQPSK", "CISDX"}};
        if (fromLog.contains(name))
            labels = QStringLiteral("SELECT distinct sect as key , ") + SqlText(fromLog.value(name)) +
                     QStringLiteral(" as subtype from zuzor where") + contest->SQLWhereString() +
                     QStringLiteral(" order by key");
        auto rs = Open(labels);
        MultsByBandModel::Picture picture = NewPicture();
        // With no labels to show, the new picture still replaces the old one, so labels of the
        // previous view do not stay on screen.
        if (rs.Eof()) {
            m_picture = picture;
            return;
        }
        QString lastGroup;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString key = rs.Field(QStringLiteral("key")).toString();
            if (key.isEmpty()) continue;
            const QString group = rs.Field(QStringLiteral("subtype")).toString();
            // A change of group starts a new column, except at the very first label, which has no
            // column before it.
            const bool newGroup = !picture.Labels().isEmpty() && group != lastGroup;
            const int label = picture.AddLabel(key, newGroup);
            const auto& headings = picture.Headings();
            // Left plus width is the true edge; QRect::right() is one less, 609 instead of 610 for
            // a label at 60 that is 550 wide.
            const int right = picture.Labels()[label].place.left() + picture.Labels()[label].place.width();
            // A heading is due when the group changes and also when the same group runs on into
            // another column, which shows as a different right edge. Labels below the first of a
            // column share its edge and add none.
            if (headings.isEmpty() || headings.last().caption != group || headings.last().right != right)
                picture.AddHeading(group, label);
            lastGroup = group;
        }
        picture.SetListSize(int(picture.Labels().size()));

        QString sql = QStringLiteral("SELECT distinct sect, band, mode from zuzor where  ") + contest->SQLWhereString() +
                      QStringLiteral(" and Sect <> '' ");
        if (name == QLatin1String("QSOPARTY")) {
            // The bracket opened here stays open for the PA additions and is closed after them.
            // Without it the "or" terms would escape the contest's own conditions.
            sql += QStringLiteral(" and (countryprefix = 'K' or countryprefix = 'KH6' or countryprefix = 'KL' or "
                                  "countryprefix = 'VE' ");
            if (SubType() == QLatin1String("PA"))
                sql += QStringLiteral(" or countryprefix = 'KP2' or countryprefix = 'KP4'");
            sql += QLatin1Char(')');
        } else if (QStringList{"NAQPCW", "NAQPSSB", "NAQPRTTY"}.contains(name)) {
            sql += QStringLiteral(" and countryprefix <> 'HI'");
        }
        // ResetRule is the only source of values here, so its "?" is matched whatever text
        // surrounds it.
        QVariantList params;
        sql += BandFilter() + ModeFilter() + ResetRule(params) + QStringLiteral(" Order by sect ");
        auto contacts = Open(sql, params);
        for (; !contacts.Eof(); contacts.MoveNext()) {
            const auto found = picture.LabelsWithCaption(contacts.Field(0).toString());
            // Only the first label with the caption is coloured, even if the key is listed in two
            // groups. A section without a label is ignored.
            if (!found.isEmpty()) MarkRow(picture, found.first(), contacts.Field(1), contacts.Field(2));
        }
        m_picture = picture;
    });
}

// Saves two queries, Qs for the filtered contacts and Keys for the possible multipliers, and left
// joins them. The columns selected from the join follow the contest's counting rule.
void MultsByBand::ShowOtherMults() {
    CommonWithVemb::Guard(this, "ShowOtherMults", [&] {
        const Contest* contest = CurrentContest();
        const ContestInstance* log = CurrentLog();
        if (!contest || !log) return;
        const QString subType = log->SubType();
        // Whichever column holds the multiplier, it is renamed sect in Qs, so the SQL further down
        // is the same for both.
        const QString column = subType == QLatin1String("NEQE") ? QStringLiteral("misctext") : QStringLiteral("Exchange1");
        SaveQuery(QStringLiteral("Qs"), QStringLiteral("SELECT distinct ") + column +
                                            QStringLiteral(" as sect, band, mode From ZUZOR where") +
                                            log->SQLWhereString() + BandFilter() + ModeFilter());
        SaveQuery(QStringLiteral("Keys"), QStringLiteral("SELECT distinct Key From Lookup where Type = ") +
                                              SqlText(contest->name()) + QStringLiteral(" and Subtype = ") +
                                              SqlText(subType) + contest->CreateKeysSQLString());
        // Qs holds the filtered contacts already; filtering the joined rows again would drop
        // the keys not worked yet.
        const QString join = QStringLiteral(" JOIN Qs ON (keys.key = Qs.Sect) where 1=1 ");
        const int per = contest->IsMultPer(1);
        QString sql;
        // Distinct works on the selected columns, so leaving out band or mode folds those contacts
        // into one row: under rule 2 a key worked in CW on 14 and 21 comes back once.
        switch (per) {
        case 1: sql = QStringLiteral("SELECT distinct key, band, Sect  FROM Keys LEFT ") + join + QStringLiteral(" order by Key, band"); break;
        case 2: sql = QStringLiteral("SELECT distinct key,  Sect, mode  FROM Keys LEFT ") + join + QStringLiteral(" order by Key,  mode"); break;
        case 3:
            sql = QStringLiteral("SELECT distinct key, band, Sect, mode  FROM Keys LEFT ") + join +
                  QStringLiteral(" order by Key, band, mode");
            break;
        default: sql = QStringLiteral("SELECT distinct key, Sect  FROM Keys LEFT ") + join + QStringLiteral(" order by Key"); break;
        }
        auto rs = Open(sql);
        // Unlike the section view, an empty key list keeps the picture already shown.
        if (rs.Eof()) return;
        MultsByBandModel::Picture picture = NewPicture();
        picture.SetListSize(DBInterface::gLogDatabase->Scalar(QStringLiteral("Select count(*) as cnt from Keys")).toInt());
        QString last;
        int label = -1;
        const bool byBand = per == 1 || per == 3;
        const bool byMode = per == 2 || per == 3;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Fields are read by name because their positions differ between the four queries
            // above.
            const QString key = rs.Field(QStringLiteral("key")).toString();
            if (label < 0 || key != last) {
                label = picture.AddLabel(key);
                last = key;
            }
            // A Null Sect is a key with no contact. The test comes after AddLabel so that the key
            // still gets its label, only without a coloured cell.
            if (rs.Field(QStringLiteral("Sect")).isNull()) continue;
            const int columns = picture.shape().bandColumns;
            // A rule that does not count by band has no band field in its rows, so it uses column
            // 0 and the field is not read; the mode below is handled the same way.
            const int band = byBand ? BandColumn(rs.Field(QStringLiteral("band")).toDouble(), columns) : 0;
            if (band >= columns) continue;
            const int mode = byMode ? ModeColumn(rs.Field(QStringLiteral("mode")).toString(), picture.shape().modeColumns) : 0;
            picture.MarkCell(label, band, mode);
        }
        m_picture = picture;
    });
}

// Builds a map of squares around the chosen centre, sized to the window, then colours those found
// in the log. Labels are matched by caption, so GridCaption must be applied both when adding and
// when marking.
void MultsByBand::ShowGridSquares() {
    CommonWithVemb::Guard(this, "ShowGridSquares", [&] {
        const Contest* contest = CurrentContest();
        if (!contest) return;
        HScroll1->setValue(0);
        HScroll1->hide();
        MultsByBandModel::Picture picture = NewPicture();
        const MultsByBandModel::Picture::Shape& s = picture.shape();
        // Neighbouring squares overlap by 30 twips, so a 550 by 240 label advances 520 across and
        // 210 down; a frame 3000 high then holds 14 rows.
        const int stepX = s.labelWidth - 30, stepY = s.labelHeight - 30;
        const int rows = std::max(1, s.frameHeight / stepY);
        // The window's width is in pixels and is turned into twips at 15 each: 800 pixels are
        // 12000 twips, which at 550 - 15 per label gives 22 columns. At least one column is kept
        // in a very narrow window.
        const int columns = std::max(1, width() * 15 / (s.labelWidth - (m_minimumBox ? 20 : 15)));
        const QString centre = m_gridCenter.left(4).toUpper();
        const QString own = stn ? stn->GridSquare().left(4) : QString();
        // Without a full four-character centre no squares are drawn, but the worked squares are
        // still counted below.
        if (centre.size() == 4) {
            // Finds the north-west corner. With 22 columns and 14 rows it lies 10 squares west and
            // 6 north of the centre; even counts leave the extra square to the east and south.
            const QString start = GridStep(centre, -((columns - 1) / 2), (rows - 1) / 2);
            for (int c = 0; c < columns; ++c) {
                const QString top = GridStep(start, c, 0);
                for (int r = 0; r < rows; ++r) {
                    // Rows run down the screen, so each one steps a square further south.
                    const QString square = GridStep(top, 0, -r);
                    // The own square shows white until it is worked.
                    picture.AddSquare(GridCaption(square), c, r, stepX, stepY, square == own ? kUnworked : QColor());
                }
            }
        }
        QVariantList params;
        // "Auto" is resolved here to the focus band instead of going through BandFilter.
        const QString band = BandCombo->currentText() == QLatin1String("Auto")
                                 ? QStringLiteral(" and band = ") + TovoLoggerCommon::DotDecimal(FocusBand())
                                 : BandFilter();
        // Cutting the locator to four characters makes FN31pr and FN31 one square. Band is
        // selected too, so a square worked on two bands still returns two rows.
        QString sql = QStringLiteral("SELECT distinct left(Gridsquare,4) as grid, band from zuzor where ") +
                      contest->SQLWhereString() + band + ModeFilter();
        sql += ResetRule(params) + QStringLiteral(" Order by left(Gridsquare,4) ");
        auto rs = Open(sql, params);
        // The set counts each square once across bands and letter case, including squares that lie
        // outside the drawn map.
        QSet<QString> worked;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString grid = rs.Field(0).toString().toUpper();
            // Blank or shortened locators name no square, so they are neither counted nor looked
            // up.
            if (grid.size() < 4) continue;
            worked.insert(grid);
            for (int label : picture.LabelsWithCaption(GridCaption(grid)))
                picture.MarkLabel(label, grid == own ? kOwnGrid : kWorked);
        }
        m_gridsWorked = int(worked.size());
        m_picture = picture;
    });
}
