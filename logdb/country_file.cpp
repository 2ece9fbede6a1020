#include "logdb/country_file.h"

#include <QFile>
#include <QStringDecoder>

#include "core/errors.h"
#include "core/vb_compat.h"

namespace CountryFile {

namespace {

// A line as the loaders see it: tabs made blanks, trimmed.
QString CleanLine(const QString& raw) {
    QString line = raw;
    line.replace(u'\t', u' ');
    return VB::Trim(line);
}

bool IsHeaderLine(const QString& line) { return line.endsWith(u':'); }

// The whole number between open and close; throws when it is missing or not a number.
int BracketZone(const QString& item, qsizetype open, QChar close) {
    const qsizetype end = item.indexOf(close, open + 1);
    if (end < 0) {
        throw InvalidCallError(QStringLiteral("Zone override '%1' lacks its '%2'").arg(item, QString(close)));
    }
    const QString text = item.mid(open + 1, end - open - 1);
    bool ok = false;
    const int zone = text.toInt(&ok);
    if (!ok) throw TypeMismatchError(QStringLiteral("Zone override '%1' holds no whole number").arg(item));
    return zone;
}

}  // namespace

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) throw FileError::NotFound(path);
        throw FileError::Access(path);
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool IsCountryFile(const QStringList& lines) {
    for (const QString& raw : lines)
        if (IsHeaderLine(CleanLine(raw))) return true;
    return false;
}

void LoadCountryLines(const QStringList& lines, CtyRowSink& sink) {
    QString masterPrefix;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = CleanLine(lines[i]);
        if (line.startsWith(u'#')) {
            LoadCtyPrefixLine(lines, i, sink);
        } else if (line.isEmpty()) {
            continue;
        } else if (IsHeaderLine(line)) {
            masterPrefix = TovoLoggerCommon::AddCtyCountry(line, sink);
        } else {
            TovoLoggerCommon::AddCtyPrefixes(line, masterPrefix, sink);
        }
    }
}

void LoadCtyPrefixLine(const QStringList& lines, qsizetype& index, CtyRowSink& sink) {
    const QString line = CleanLine(lines[index]);
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) throw InvalidCallError(QStringLiteral("Zone override entry '%1' lacks its ':'").arg(line));
    QString key = line.left(colon);
    key.remove(u'#').remove(u' ');
    const qsizetype nextColon = line.indexOf(u':', colon + 1);
    QString list = nextColon < 0 ? line.mid(colon + 1) : line.mid(colon + 1, nextColon - colon - 1);

    for (int more = 0; !list.contains(u';') && more < 1000; ++more) {
        if (index + 1 >= lines.size()) {
            throw InvalidCallError(QStringLiteral("The country file ends inside the zone override entry '%1'").arg(key));
        }
        list += lines[++index];
    }
    for (const QChar c : {QChar(u' '), QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), QChar(u';')}) list.remove(c);

    for (const QString& item : list.split(u',')) {
        if (item.isEmpty()) continue;  // a "," before the closing ";"
        ZoneOverrideRecord row;
        row.masterPrefix = VB::Trim(key);
        qsizetype end = item.size();
        const qsizetype round = item.indexOf(u'(');
        const qsizetype square = item.indexOf(u'[');
        if (round >= 0) {
            row.cqZone = BracketZone(item, round, u')');
            end = std::min(end, round);
        }
        if (square >= 0) {
            row.iaruZone = BracketZone(item, square, u']');
            end = std::min(end, square);
        }
        row.prefix = VB::Trim(item.left(end));
        if (!sink.AddZoneOverride(row)) {
            throw InvalidCallError(
                QStringLiteral("Zone override %1 of %2 is given twice").arg(row.prefix, row.masterPrefix));
        }
    }
}

}  // namespace CountryFile
