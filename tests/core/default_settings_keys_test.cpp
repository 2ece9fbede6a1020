// Every settings key the code names must have its line in data/Default Settings.txt: the
// settings store cannot write a key the table lacks. The sources are scanned for text
// literals passed as first argument to GetSetting, SaveSetting and DeleteSetting (and to
// helpers whose names begin with those); a literal that is continued ("Recent Contest " + n,
// "CW Speed %1") stands for every key that begins with it.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "settings_fixture.h"

namespace {

// The number counts physical lines from 1, comments and blanks included, so that a failure message
// leads to the right line. Fields 0, 1 and 2 are section, key and value.
struct FileLine {
    int number = 0;
    QStringList fields;
};

// The lines of "Default Settings.txt" that carry a setting, split and trimmed.
std::vector<FileLine> DefaultSettingsLines() {
    std::vector<FileLine> lines;
    QFile file(SettingsTest::ShippedDefaultSettingsPath());
    // An unreadable file gives an empty list, not an error. Both tests therefore assert on the
    // number of lines before they judge the content.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    int number = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        ++number;
        if (line.endsWith('\n')) line.chop(1);
        // Only a semicolon in the first column marks a comment; an indented one is read as a
        // setting.
        if (line.startsWith(';') || line.trimmed().isEmpty()) continue;
        // The split keeps empty fields, so a line with a missing key still has its value in field
        // 2. A comma inside a value would cut it into further fields.
        QStringList fields = line.replace('\t', ' ').split(',');
        for (QString& f : fields) f = f.trimmed();
        lines.push_back({number, fields});
    }
    return lines;
}

// The settings file lies one folder below the source root, so this steps up from its folder. The
// path still holds the two dots; the caller has QDir remove them.
QString SourceRoot() { return QFileInfo(SettingsTest::ShippedDefaultSettingsPath()).absolutePath() + "/.."; }

// The text without comments; line breaks stay, so positions keep their line numbers.
QString WithoutComments(const QString& src) {
    // Literals need states of their own: a double slash inside a string is no comment, and a quote
    // mark inside a character literal opens no string.
    enum { Code, LineComment, BlockComment, String, Char } state = Code;
    QString out;
    out.reserve(src.size());
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        const QChar next = i + 1 < src.size() ? src[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = LineComment;
                } else if (c == '/' && next == '*') {
                    state = BlockComment;
                    // Steps over the star as well. Otherwise the star of an opening that is
                    // followed at once by a slash would also be read as the start of the closing
                    // mark.
                    ++i;
                } else {
                    if (c == '"') state = String;
                    // not a digit separator (1'000)
                    if (c == '\'' && !(i > 0 && src[i - 1].isLetterOrNumber())) state = Char;
                    out += c;
                }
                break;
            case LineComment:
                if (c == '\n') {
                    state = Code;
                    out += c;
                }
                break;
            case BlockComment:
                if (c == '*' && next == '/') {
                    state = Code;
                    ++i;
                } else if (c == '\n') {
                    out += c;
                }
                break;
            case String:
            case Char:
                out += c;
                // The escaped character is copied together with its backslash, so an escaped quote
                // does not end the literal, and an escaped backslash before the closing quote does
                // not hide that quote.
                if (c == '\\' && i + 1 < src.size()) {
                    out += next;
                    ++i;
                } else if (c == (state == String ? '"' : '\'') || c == '\n') {
                    // The end of the line closes a literal too, so an unmatched quote cannot
                    // swallow the rest of the file.
                    state = Code;
                }
                break;
        }
    }
    return out;
}

struct UsedKey {
    QRegularExpression pattern;  // whole key, any letter case
    QString literal;
    QString where;
};

std::vector<UsedKey> KeysUsedInTheSources() {
    // Group 1 is the literal as written in the source, escapes included; group 2 is a plus, a
    // percent sign or .arg right behind it, if there is one. String wrappers and a u prefix may
    // stand before the literal. A call whose first argument is a variable does not match and goes
    // unchecked.
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:GetSetting|SaveSetting|DeleteSetting)\w*\s*\(\s*)re"
                       R"re((?:QStringLiteral|QLatin1String|QLatin1StringView|QString)?\s*\(?\s*u?)re"
                       R"re("((?:[^"\\\n]|\\.)*)"\s*\)?\s*([+%]|\.arg)?)re"));
    static const QRegularExpression placeholder(QStringLiteral(R"(%\d)"));
    std::vector<UsedKey> keys;
    const QString root = QDir(SourceRoot()).absolutePath();
    const QStringList skipped{"tests", "bench", "data", "scripts", "cmake"};
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        const QString top = relative.section('/', 0, 0);
        // The path is relative to the root, so one without a slash is a file directly in the root;
        // those are left out like the build and dot folders. Generated copies in a build folder
        // would otherwise be scanned as sources.
        if (!relative.contains('/') || skipped.contains(top) || top.startsWith("build") || top.startsWith('.'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Calls that are commented out must not demand a line in the table.
        const QString text = WithoutComments(QString::fromUtf8(file.readAll()));
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            QString literal = match.captured(1);
            literal.replace(QStringLiteral("\\\\"), QStringLiteral("\\")).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            QString pattern;
            qsizetype from = 0;
            // Each placeholder becomes a wildcard for at least one character, and the text between
            // is escaped so that dots or brackets in a key are taken literally. CW Speed %1 gives
            // the text before the placeholder, then the wildcard, and matches CW Speed 1.
            for (auto p = placeholder.globalMatch(literal); p.hasNext();) {
                const auto ph = p.next();
                pattern += QRegularExpression::escape(literal.mid(from, ph.capturedStart() - from)) + ".+";
                from = ph.capturedEnd();
            }
            pattern += QRegularExpression::escape(literal.mid(from));
            // After a plus or a percent sign, more text follows the literal. With .arg the
            // placeholder already has its wildcard; a second one would ask for two characters and
            // miss CW Speed 1.
            if (!match.captured(2).isEmpty() && match.captured(2) != ".arg") pattern += ".+";
            // Counts the line breaks before the match, which is right only because WithoutComments
            // keeps them all.
            const int line = int(text.left(match.capturedStart()).count('\n')) + 1;
            keys.push_back({QRegularExpression("^" + pattern + "$", QRegularExpression::CaseInsensitiveOption),
                            literal, relative + ":" + QString::number(line)});
        }
    }
    return keys;
}

TEST(DefaultSettingsKeys, EveryKeyTheCodeUsesHasItsLine) {
    QStringList fileKeys;
    // value(1) gives an empty key for a line with too few fields, where an index would run past
    // the end. The other test reports such lines.
    for (const FileLine& l : DefaultSettingsLines()) fileKeys << l.fields.value(1);
    ASSERT_GT(fileKeys.size(), 100) << SettingsTest::ShippedDefaultSettingsPath().toStdString();

    const std::vector<UsedKey> used = KeysUsedInTheSources();
    // A scan that found no calls would leave this list empty too and seem to pass; the two
    // literals expected below guard against that.
    QStringList missing;
    QSet<QString> literals;
    for (const UsedKey& k : used) {
        literals.insert(k.literal);
        bool found = false;
        for (const QString& key : fileKeys) found = found || k.pattern.match(key).hasMatch();
        if (!found) missing << QStringLiteral("\"%1\" (%2)").arg(k.literal, k.where);
    }
    // The scan must see the start-up settings, which name their keys as literals.
    EXPECT_TRUE(literals.contains("Send Partial Calls"));
    EXPECT_TRUE(literals.contains("Winkey Pin 5 Function"));
    EXPECT_TRUE(missing.isEmpty()) << "Keys missing from Default Settings.txt:\n"
                                   << missing.join('\n').toStdString();
}

TEST(DefaultSettingsKeys, TheFileIsWellFormed) {
    const std::vector<FileLine> lines = DefaultSettingsLines();
    ASSERT_FALSE(lines.empty());
    QSet<QString> keys;
    QString previousSection;
    for (size_t i = 0; i < lines.size(); ++i) {
        const FileLine& l = lines[i];
        const std::string where = "line " + std::to_string(l.number);
        // Stops the test here, since fields 0 to 2 are indexed without a check below.
        ASSERT_GE(l.fields.size(), 3) << where;
        const QString& section = l.fields[0];
        const QString& key = l.fields[1];
        EXPECT_FALSE(section.isEmpty()) << where;
        EXPECT_FALSE(key.isEmpty()) << where;
        // the widths of table Settings
        EXPECT_LE(key.size(), 30) << where;
        EXPECT_LE(section.size(), 20) << where;
        EXPECT_LE(l.fields[2].size(), 50) << where;
        // Keys must be unique over the whole file and without regard to case, so the same key in
        // two sections fails as well.
        EXPECT_FALSE(keys.contains(key.toLower())) << where << ": a second line for " << key.toStdString();
        keys.insert(key.toLower());
        const bool isVersion = section == "General" && key == "Version";
        if (i + 1 == lines.size()) {
            EXPECT_TRUE(isVersion) << "the last line must be General, Version";
            // toInt gives 0 for text that is no number, so a malformed version fails here too.
            EXPECT_GE(l.fields[2].toInt(), 137);
        } else {
            EXPECT_FALSE(isVersion) << where << ": General, Version must be the last line";
            // Sections must not go backwards; equal neighbours are fine, and the order of keys
            // within a section is not checked. The first line is compared with an empty string,
            // which sorts before everything. The version line takes the other branch, so its
            // General may follow later sections.
            EXPECT_LE(previousSection.compare(section, Qt::CaseInsensitive), 0)
                << where << ": sections out of order: " << section.toStdString() << " after "
                << previousSection.toStdString();
            previousSection = section;
        }
    }
}

}  // namespace
