// The shipped section lists against the sponsors' own codes. Each reference table,
// sponsor-codes/<LIST>.md beside this test (the contest, its sources, a table of code and
// place), is read next to data/<LIST>.sec as the program imports it: a code the sponsor gives
// must be there, keep an entry of its own and stand for the sponsor's place; a row the sponsor
// does not give is an error unless it is named below with its reason.
//
// The tables are kept here, in the source tree, so that a clone without the shared reference
// folder beside it still runs the check; where that folder is there (../shared/sponsor-codes
// from the source tree), the copy must be the same file for file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

QString SourceDir() { return qEnvironmentVariable("TOVO_SOURCE_DIR"); }
QString ReferenceDir() { return SourceDir() + QStringLiteral("/tests/logdb/sponsor-codes"); }
QString SharedReferenceDir() { return SourceDir() + QStringLiteral("/../shared/sponsor-codes"); }

// Spellings the sponsor's rules accept beside its code, and the code a list shipped before
// that logs still hold (YO's B): each is the same entry as the sponsor's code.
const QMap<QString, QMap<QString, QString>> kSameEntry = {
    {QStringLiteral("ARI"), {{QStringLiteral("PU"), QStringLiteral("PS")}, {QStringLiteral("ROMA"), QStringLiteral("RM")}}},
    {QStringLiteral("YO"), {{QStringLiteral("B"), QStringLiteral("BU")}}},
};

// Rows whose codes the reference table does not give, as its own notes say: the island and
// North African provinces missing from the stored Spanish source text, and the King's station.
const QStringList kSpanishOutsideTheSource = {"CE", "GC", "IB", "ML", "TF"};
const QMap<QString, QStringList> kNotInReference = {
    {QStringLiteral("EAPSK"), kSpanishOutsideTheSource},
    {QStringLiteral("EARTTY"), kSpanishOutsideTheSource},
    {QStringLiteral("CNCW"), kSpanishOutsideTheSource + QStringList{QStringLiteral("SMR")}},
};

struct ReferenceRow {
    QString code;
    QString place;  // "" where the table gives codes only (a range)
};

// The rows of the table after its "|---" line: code and place; a code "101-114" is each
// number of the range, without a place.
QList<ReferenceRow> ReadReference(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<ReferenceRow> rows;
    bool inTable = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("|---"))) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (!line.startsWith(QLatin1Char('|'))) break;
        const QStringList cells = line.trimmed().mid(1).split(QLatin1Char('|'));
        const QString code = cells.value(0).trimmed();
        static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
        if (const auto m = range.match(code); m.hasMatch()) {
            for (int n = m.captured(1).toInt(); n <= m.captured(2).toInt(); ++n) rows.append({QString::number(n), {}});
            continue;
        }
        rows.append({code, cells.value(1).trimmed()});
    }
    return rows;
}

// A place as words: without its bracketed remarks, lower case, any mark a blank.
QStringList PlaceWords(QString place) {
    static const QRegularExpression remark(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression marks(QStringLiteral("[^a-z0-9]+"));
    return place.remove(remark).toLower().replace(marks, QStringLiteral(" ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The shipped list a table names: data/<LIST>.sec in any case of the extension.
QString ShippedList(const QString& list) {
    const QStringList found = QDir(SourceDir() + QStringLiteral("/data"))
                                  .entryList({list + QStringLiteral(".sec")}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty()) return SourceDir() + QStringLiteral("/data/") + found.first();
    const QStringList any = QDir(SourceDir() + QStringLiteral("/data")).entryList({list + QStringLiteral(".*")}, QDir::Files);
    for (const QString& name : any)
        if (name.compare(list + QStringLiteral(".sec"), Qt::CaseInsensitive) == 0) return SourceDir() + QStringLiteral("/data/") + name;
    return {};
}

// A shipped list's rows as the import reads them, with the place between code and key.
struct ShippedRow {
    QString key;
    QString place;
};
QMap<QString, ShippedRow> ReadShipped(const QString& path, QString& type) {
    QMap<QString, ShippedRow> rows;
    bool inList = false;
    for (QString line : TovoLoggerCommon::ReadAnsiLines(path)) {
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\''))) continue;
        if (line.contains(QStringLiteral("TYPE="), Qt::CaseInsensitive)) {
            type = TovoLoggerCommon::SectionListName(line);
            inList = true;
            continue;
        }
        if (!inList) continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        rows[words.first().toUpper()] = {words.last().toUpper(), words.mid(1, words.size() - 2).join(QLatin1Char(' '))};
    }
    return rows;
}

class SponsorCodes : public LogDbTest::LogDatabaseTest {};

TEST_F(SponsorCodes, TheCopyOfTheReferenceTablesIsTheSharedOne) {
    const QStringList copied = QDir(ReferenceDir()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(copied.isEmpty()) << ReferenceDir().toStdString();
    if (!QDir(SharedReferenceDir()).exists()) GTEST_SKIP() << "no shared reference folder beside the source tree";
    EXPECT_EQ(QDir(SharedReferenceDir()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name), copied);
    for (const QString& name : copied) {
        QFile copy(ReferenceDir() + QLatin1Char('/') + name);
        QFile shared(SharedReferenceDir() + QLatin1Char('/') + name);
        if (!shared.open(QIODevice::ReadOnly)) continue;  // told by the list comparison above
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), shared.readAll()) << name.toStdString() << " differs from the shared reference";
    }
}

TEST_F(SponsorCodes, EveryShippedListSaysWhatItsSponsorSays) {
    const QStringList tables = QDir(ReferenceDir()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& table : tables) {
        const QString list = table.chopped(3);
        SCOPED_TRACE(list.toStdString());
        const QList<ReferenceRow> reference = ReadReference(ReferenceDir() + QLatin1Char('/') + table);
        ASSERT_FALSE(reference.isEmpty()) << "no table";
        const QString path = ShippedList(list);
        ASSERT_FALSE(path.isEmpty()) << "no shipped list";
        QString type;
        const QMap<QString, ShippedRow> shipped = ReadShipped(path, type);
        ASSERT_TRUE(TovoLoggerCommon::ImportSectionFile(nullptr, path, type, true, true, true))
            << Platform::MsgBoxRecorder::Texts().join('\n').toStdString();

        QStringList missing, mapped, extra;
        QMap<QString, QString> codeOfKey;
        QSet<QString> codes;
        for (const ReferenceRow& row : reference) {
            codes << row.code;
            // The key the contests find for the code, through the program's own look-up.
            const QString key = DBInterface::ValidateInLookup(type, row.code);
            if (key.isEmpty() || !shipped.contains(row.code)) {
                missing << row.code;
                continue;
            }
            if (codeOfKey.contains(key)) mapped << row.code + " is the entry of " + codeOfKey[key];
            codeOfKey[key] = row.code;
            if (codes.contains(key) && key != row.code) mapped << row.code + " is the entry of " + key;
            const QStringList want = PlaceWords(row.place);
            const QStringList have = PlaceWords(shipped[row.code].place);
            if (!want.isEmpty() && have.mid(0, want.size()) != want)
                mapped << row.code + " is \"" + shipped[row.code].place + "\", the sponsor's " + row.place;
        }
        const auto same = kSameEntry.value(list);
        for (auto it = shipped.begin(); it != shipped.end(); ++it) {
            const QString& code = it.key();
            if (codes.contains(code) || kNotInReference.value(list).contains(code)) continue;
            if (!same.contains(code)) {
                extra << code;
                continue;
            }
            if (DBInterface::ValidateInLookup(type, code) != DBInterface::ValidateInLookup(type, same[code]))
                mapped << code + " is not the entry of " + same[code];
        }
        for (auto it = same.begin(); it != same.end(); ++it)
            if (!shipped.contains(it.key())) missing << it.key() + " (taken as " + it.value() + ")";
        for (const QString& code : kNotInReference.value(list))
            if (!shipped.contains(code)) missing << code + " (a row the reference leaves open)";
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(' ').toStdString();
        EXPECT_TRUE(extra.isEmpty()) << "not the sponsor's: " << extra.join(' ').toStdString();
        EXPECT_TRUE(mapped.isEmpty()) << mapped.join('\n').toStdString();
    }
}

// A list's header names what its rows were checked against only where a reference table was
// read beside it; every other list says its rows are as known when written and that Import
// Section List takes the sponsor's current file.
TEST_F(SponsorCodes, EveryHeaderNamesOnlyWhatItsRowsWereCheckedAgainst) {
    QSet<QString> referenced;
    for (const QString& table : QDir(ReferenceDir()).entryList({QStringLiteral("*.md")}, QDir::Files))
        referenced << table.chopped(3).toUpper();
    const QDir data(SourceDir() + QStringLiteral("/data"));
    QStringList files = data.entryList({QStringLiteral("*.sec")}, QDir::Files, QDir::Name);
    files << QStringLiteral("ARRL Sections.txt");
    ASSERT_GT(files.size(), 50);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QString header;
        for (const QString& line : TovoLoggerCommon::ReadAnsiLines(data.filePath(name))) {
            if (!line.startsWith(QLatin1Char('\''))) break;
            header += line.mid(1) + QLatin1Char(' ');
        }
        header = header.simplified();
        EXPECT_FALSE(header.contains(QStringLiteral("Source:")) || header.contains(QStringLiteral("Sources:")))
            << header.toStdString();
        if (referenced.contains(QFileInfo(name).completeBaseName().toUpper())) {
            EXPECT_TRUE(header.contains(QStringLiteral("hecked"))) << header.toStdString();
        } else {
            EXPECT_TRUE(header.contains(QStringLiteral("as known when written")) &&
                        header.contains(QStringLiteral("Import Section List")))
                << header.toStdString();
        }
    }
}

// A database that holds a list as an older file wrote it loads the current file at its next
// opening: the sponsor's codes come in, a code the sponsor never gave goes, and YO's B is
// Bucharest's entry from then on.
TEST_F(SponsorCodes, AnOlderListLoadsAgain) {
    const struct {
        const char* step;
        const char* type;
        const char* oldCode;
        const char* oldKey;
        const char* newCode;
        const char* oldCodeAfter;  // its key once the list is loaded again
    } cases[] = {
        {"LoadHADXSecFile", "HADX", "JN", "JN", "HB", ""},
        {"LoadYOSecFile", "YO", "B", "B", "BU", "BU"},
        {"LoadLZDXSecFile", "LZDX", "LO", "LO", "LV", ""},
        {"LoadARISecFile", "ARI", "SU", "SU", "PS", ""},
        {"LoadJASecFile", "JA", "48", "OGASAWARA", "50", "OGASAWARA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromLatin1(c.type);
        DBInterface::ExecuteSQL(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values (?, ?, ?)"),
                                {type, QString::fromLatin1(c.oldKey), QString::fromLatin1(c.oldCode)});
        const QString shipped = ShippedList(type);
        ASSERT_TRUE(QFile::copy(shipped, DataFile(QFileInfo(shipped).fileName())));
        for (const auto& step : DBInterface::SectionListSteps())
            if (QLatin1String(step.name) == QLatin1String(c.step)) DBInterface::RunSectionListStep(step);
        EXPECT_FALSE(DBInterface::ValidateInLookup(type, QString::fromLatin1(c.newCode)).isEmpty());
        EXPECT_EQ(DBInterface::ValidateInLookup(type, QString::fromLatin1(c.oldCode)), QString::fromLatin1(c.oldCodeAfter));
    }
}

}  // namespace
