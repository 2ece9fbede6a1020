/*
 * Turns a text list of calls into the binary partial-call file. WriteFromCallList drives the work:
 * ReadCallList cleans the lines, Build lays out the sections in memory and fills in the index
 * last, once the offsets are known, and the finished bytes go to disk in one write. PairEntry
 * picks the section of each pair, so the order in which Build writes the sections must follow its
 * numbering.
 */
#include "logdb/partial_call_layout.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace PartialCallLayout {

int CharacterCode(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'0' && c <= u'9') return 26 + (c - u'0');
    if (c == u'/') return 36;
    return 0;
}

// For "K1" this gives 37 * 10 + 27 = 397, and for "//" 37 * 36 + 36 = 1368, the last section.
int PairEntry(char16_t first, char16_t second) { return 37 * CharacterCode(first) + CharacterCode(second); }

QStringList ReadCallList(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QStringList calls;
    QSet<QString> seen;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed().toUpper();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || seen.contains(line)) continue;
        seen.insert(line);
        calls << line;
    }
    return calls;
}

QByteArray Build(const QStringList& calls) {
    std::vector<std::vector<std::string>> sections(kPairCount);
    QSet<QString> seen;
    for (const QString& raw : calls) {
        const QString call = raw.trimmed().toUpper();
        if (call.isEmpty() || seen.contains(call)) continue;
        seen.insert(call);
        const std::string bytes = call.toLatin1().toStdString();
        // A call goes in once for each of its pairs, so "AA1AA" reaches the section "AA" twice,
        // which std::unique undoes below. A call of one character has no pair and lands in no
        // section.
        for (qsizetype i = 0; i + 1 < call.size(); ++i)
            sections[PairEntry(call[i].unicode(), call[i + 1].unicode())].push_back(bytes);
    }

    QByteArray out(kIndexBytes, '\0');
    std::vector<qint32> index(kIndexEntries);
    for (int n = 0; n < kPairCount; ++n) {
        auto& section = sections[n];
        std::sort(section.begin(), section.end(), std::greater<>());
        section.erase(std::unique(section.begin(), section.end()), section.end());
        // Empty sections still take their two NUL bytes: entry 0 is 5480, and with no call under
        // "AA" entry 1 is 5482.
        index[n] = static_cast<qint32>(out.size());
        out.append(2, '\0');
        for (const std::string& call : section) {
            out.append(call.data(), static_cast<qsizetype>(call.size()));
            out.append('\0');
        }
    }
    index[kPairCount] = static_cast<qint32>(out.size());
    out.append(2, '\0');
    for (int n = 0; n < kIndexEntries; ++n) {
        const quint32 v = static_cast<quint32>(index[n]);
        for (int b = 0; b < 4; ++b) out[4 * n + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    return out;
}

bool WriteFromCallList(const QString& callListPath, const QString& outPath, QString* error) {
    QString readError;
    const QStringList calls = ReadCallList(callListPath, &readError);
    if (!readError.isEmpty()) {
        if (error) *error = readError;
        return false;
    }
    QSaveFile file(outPath);
    // QSaveFile replaces the old file only at commit, so a failed write leaves the old one as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(Build(calls)) < 0 || !file.commit()) {
        if (error) *error = outPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace PartialCallLayout
