#include "contest/sent_exchange_check.h"

#include <QRegularExpression>

#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "logdb/country.h"
#include "station/station.h"
#include "core/globals.h"

namespace SentExchangeCheck {

namespace {

// Upper-case words the proposals use for a value only the operator knows.
const QStringList kUpperCasePlaceholders = {QStringLiteral("COUNTY"), QStringLiteral("DOK"), QStringLiteral("CK"),
                                            QStringLiteral("XX"), QStringLiteral("HB0000"), QStringLiteral("MYNAME")};

bool HasSmallLetter(const QString& word) {
    for (const QChar c : word)
        if (c.isLower()) return true;
    return false;
}

bool IsValueWord(const QString& word, const QStringList& ownWords) {
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (number.match(word).hasMatch() || (word.size() == 1 && word.at(0).isLetter()) || word == QLatin1String("DX"))
        return true;
    return ownWords.contains(word.toUpper());
}

bool IsPlaceholderWord(const QString& word, const QStringList& ownWords) {
    if (IsValueWord(word, ownWords)) return false;
    return HasSmallLetter(word) || kUpperCasePlaceholders.contains(word);
}

// What the operator puts in place of a placeholder, as the message names it.
QString WhatGoesThere(const QString& placeholder) {
    QStringList words = placeholder.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.first().compare(QLatin1String("your"), Qt::CaseInsensitive) == 0) words.removeFirst();
    for (QString& w : words) {
        if (w == QLatin1String("Prov")) w = QStringLiteral("province");
        else if (w == QLatin1String("MYNAME")) w = QStringLiteral("name");
        else if (w == QLatin1String("CK")) w = QStringLiteral("check");
        else if (HasSmallLetter(w) || w == QLatin1String("COUNTY")) w = w.toLower();
    }
    return words.join(QLatin1Char(' '));
}

}  // namespace

QStringList Placeholders(const QString& proposal, const QStringList& ownWords) {
    const QStringList words = proposal.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> marked;
    for (int i = 0; i < words.size(); ++i)
        if (IsPlaceholderWord(words[i], ownWords)) marked << i;
    QStringList phrases;
    for (int k = 0; k < marked.size();) {
        // A phrase runs from a placeholder word to the last one that follows it with at most
        // one value word between ("your EU area code").
        int last = k;
        while (last + 1 < marked.size() && marked[last + 1] - marked[last] <= 2) ++last;
        // Words around it that are no value belong to the instruction too ("PMC abbr. or CQ").
        int from = marked[k], to = marked[last];
        // ... and so does the count before "digit" ("4 digit Grid").
        while (from > 0 && (!IsValueWord(words[from - 1], ownWords) ||
                            words[from].compare(QLatin1String("digit"), Qt::CaseInsensitive) == 0))
            --from;
        while (to + 1 < words.size() && !IsValueWord(words[to + 1], ownWords)) ++to;
        phrases << words.mid(from, to - from + 1).join(QLatin1Char(' '));
        k = last + 1;
    }
    return phrases;
}

QString Refusal(const QString& proposal, const QString& sent, const QStringList& ownWords) {
    const QStringList sentWords = sent.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& phrase : Placeholders(proposal, ownWords)) {
        bool kept = false;
        for (const QString& word : phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (IsPlaceholderWord(word, ownWords) && sentWords.contains(word.toUpper())) kept = true;
        if (!kept) continue;
        return QStringLiteral("The sent exchange still holds \"") + phrase +
               QStringLiteral("\", which only stands in for a value: put your own ") + WhatGoesThere(phrase) +
               QStringLiteral(" there (File, Open Log in Database).");
    }
    return QString();
}

QStringList OwnWords() {
    QStringList words;
    if (!gStation) return words;
    const Station& s = *gStation;
    words << s.MyCall() << s.GridSquare() << s.GridSquare().left(4) << s.State() << s.ARRLSection();
    words += s.name().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (const auto country = s.MyCountry()) words << country->CountryPrefix() << country->Continent();
    for (QString& w : words) w = w.trimmed().toUpper();
    words.removeAll(QString());
    return words;
}

QString Refusal(IContest& rules, ContestInstance& log, const QString& sent) {
    if (log.IsRoverMode()) return QString();
    return Refusal(rules.DefaultContestExchange(log), sent, OwnWords());
}

}  // namespace SentExchangeCheck
