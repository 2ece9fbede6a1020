#include "contest/sent_exchange_check.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <exception>
#include <vector>

#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/list_hint.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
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

// The entry window's boxes for what the other station sends, in the contest's order. The own
// report and number boxes and the free comment take nothing of it.
QList<LogItemCode> ReceiveBoxes(IContest& rules, bool* sendsSerial = nullptr) {
    LogItems items;
    rules.EntryWindowInfo(items);
    if (sendsSerial) *sendsSerial = items.Contains(LogItemCode::SntNrText);
    QList<LogItemCode> boxes;
    for (const LogItem& item : items) {
        const auto code = static_cast<LogItemCode>(item.Code());
        switch (code) {
            case LogItemCode::RcvNrText:
            case LogItemCode::Exchange1Text:
            case LogItemCode::SectionText:
            case LogItemCode::CQZoneText:
            case LogItemCode::GridSquareText:
            case LogItemCode::NameText:
            case LogItemCode::PowerText:
            case LogItemCode::MiscText:
            case LogItemCode::SSExchange:
                boxes << code;
                break;
            default:
                break;
        }
    }
    return boxes;
}

bool IsNumberBox(LogItemCode code) { return code == LogItemCode::RcvNrText || code == LogItemCode::CQZoneText; }

bool IsDigits(const QString& word) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(word).hasMatch();
}

// The ways the sent words may sit in the boxes: in the boxes' order, and the numbers in the
// number boxes with the other words in the others (an exchange sent as "Oblast 001" where the
// number box comes first). A lone exchange box takes the whole line, as typed.
std::vector<std::vector<std::pair<LogItemCode, QString>>> Placings(const QList<LogItemCode>& boxes,
                                                                  const QStringList& words, const QString& line,
                                                                  bool sendsSerial = false) {
    std::vector<std::vector<std::pair<LogItemCode, QString>>> placings;
    if (boxes.size() == 1 && boxes.first() == LogItemCode::Exchange1Text) {
        // ... except a report written before the exchange, which the export asks about.
        static const QRegularExpression report(QStringLiteral("^5(9|99|NN)$"));
        if (words.size() > 1 && report.match(words.first()).hasMatch()) return placings;
        placings.push_back({{LogItemCode::Exchange1Text, line}});
        // Where the serial number goes out from its own box, the other station types it into
        // the same box as the rest (a zone and a serial: "6 001").
        if (sendsSerial) {
            placings.push_back({{LogItemCode::Exchange1Text, line + QStringLiteral(" 001")}});
            placings.push_back({{LogItemCode::Exchange1Text, QStringLiteral("001 ") + line}});
        }
        return placings;
    }
    if (boxes.size() != words.size()) return placings;
    std::vector<std::pair<LogItemCode, QString>> inOrder;
    for (int i = 0; i < boxes.size(); ++i) inOrder.emplace_back(boxes[i], words[i]);
    placings.push_back(inOrder);
    QStringList numbers, others;
    for (const QString& w : words) (IsDigits(w) ? numbers : others) << w;
    QList<LogItemCode> numberBoxes, otherBoxes;
    for (const LogItemCode b : boxes) (IsNumberBox(b) ? numberBoxes : otherBoxes) << b;
    if (numbers.size() == numberBoxes.size() && !numberBoxes.isEmpty() && !otherBoxes.isEmpty()) {
        std::vector<std::pair<LogItemCode, QString>> byKind;
        for (int i = 0; i < numberBoxes.size(); ++i) byKind.emplace_back(numberBoxes[i], numbers[i]);
        for (int i = 0; i < otherBoxes.size(); ++i) byKind.emplace_back(otherBoxes[i], others[i]);
        if (byKind != inOrder) placings.push_back(byKind);
    }
    return placings;
}

// Another station of the own station's country: the own call with another last letter, never
// at sea or in the air (where a contest asks no region).
QString TwinCall() {
    if (!gStation) return QString();
    QStringList parts = gStation->MyCall().trimmed().toUpper().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QString();
    while (parts.size() > 1 && (parts.last() == QLatin1String("MM") || parts.last() == QLatin1String("AM")))
        parts.removeLast();
    int longest = 0;
    for (int i = 1; i < parts.size(); ++i)
        if (parts[i].size() > parts[longest].size()) longest = i;
    QString& home = parts[longest];
    for (int i = home.size() - 1; i >= 0; --i)
        if (home.at(i).isLetter()) {
            home[i] = home.at(i) == QLatin1Char('Z') ? QLatin1Char('Y') : QChar(home.at(i).unicode() + 1);
            break;
        }
    return parts.join(QLatin1Char('/'));
}

// A refusal about the call, band, mode, time or report, about who may be worked, or about the
// own station's setup is no judgement of the exchange.
bool IsAboutTheExchange(const QString& error) {
    static const QStringList other = {"call", "band", "mode", "freq", "dupe", "workable", "time", "date",
                                      "digital", "rst", "report", "allowed", "own", "only", "station",
                                      "participate", "logged", "setup", "sent", "you "};
    const QString lower = error.toLower();
    for (const QString& word : other)
        if (lower.contains(word)) return false;
    return true;
}

// The contest's check of a contact from the twin station whose boxes hold `placing`.
QString CheckPlacing(IContest& rules, ContestInstance& log, const QString& call,
                     const std::vector<std::pair<LogItemCode, QString>>& placing) {
    const QString category = log.ModeCategory().toUpper();
    QString mode = QStringLiteral("CW");
    double kHz = 14025;
    if (category.contains(QLatin1String("SSB")) || category.contains(QLatin1String("PH"))) {
        mode = QStringLiteral("USB");
        kHz = 14200;
    } else if (category.contains(QLatin1String("RTTY")) || category.contains(QLatin1String("DIG"))) {
        mode = QStringLiteral("RTTY");
        kHz = 14080;
    } else if (category.contains(QLatin1String("PSK"))) {
        mode = QStringLiteral("PSK63");
        kHz = 14070;
    }
    Contact c;
    c.SetContestNR(log.ContestNR());
    c.SetContestName(log.ContestName());
    c.SetTimestamp(QDateTime::currentDateTimeUtc());
    c.SetFreq(kHz);
    c.SetXmitFrequency(kHz);
    c.SetMode(mode);
    c.SetCallSign(call);
    const QString report = mode == QLatin1String("USB") ? QStringLiteral("59") : QStringLiteral("599");
    c.SetSNT(report);
    c.SetRCV(report);
    c.SetSentNR(1);
    rules.CallsignChanged(c);
    QLineEdit box;
    for (const auto& [code, word] : placing) {
        box.setText(word);
        switch (code) {
            case LogItemCode::RcvNrText: c.SetNR(word.toInt()); break;
            case LogItemCode::Exchange1Text:
                c.SetExchange1(word);
                rules.Exchange1Changed(c, &box);
                break;
            case LogItemCode::SectionText: c.SetSect(word); break;
            case LogItemCode::CQZoneText: c.SetZN(word.toInt()); break;
            case LogItemCode::GridSquareText: c.SetGridSquare(word); break;
            case LogItemCode::NameText:
                c.Setname(word);
                rules.NameChanged(c, &box);
                break;
            case LogItemCode::PowerText: c.SetPower(word); break;
            case LogItemCode::MiscText: c.SetMiscText(word); break;
            default: break;
        }
    }
    // A station the contest does not let the own station work says nothing of the exchange.
    if (!rules.IsWorkable(c)) return QString();
    ListHint::Watch watch;
    return watch.WithHint(rules.QsoErrorString(c));
}

}  // namespace

QString UnplacedReason(IContest& rules, const QString& sent) {
    const QList<LogItemCode> boxes = ReceiveBoxes(rules);
    if (boxes.contains(LogItemCode::SSExchange)) return QStringLiteral("its exchange is read as one line of its own");
    if (boxes.isEmpty()) return QStringLiteral("it has no exchange box");
    const QStringList words = sent.simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("nothing is sent");
    if (Placings(boxes, words, sent.simplified().toUpper()).empty())
        return QString::number(words.size()) + QStringLiteral(" words for ") + QString::number(boxes.size()) +
               QStringLiteral(" boxes");
    return QString();
}

namespace {

// The contests whose sent exchange the check of another station's exchange cannot judge.
bool OutsideTheValueCheck(ContestInstance& log) {
    if (log.IsRoverMode()) return true;
    // The contests whose list of values ships as a sample only: the operator imports the
    // sponsor's list before the contest, often after making the log, so a real value the sample
    // lacks must not keep anyone from the log.
    static const QStringList kSampleListOnly = {QStringLiteral("EUPSKDX")};
    if (kSampleListOnly.contains(log.ContestName())) return true;
    // A contest of many parts (the state QSO parties) reads its lists by the part of the log
    // the program has open, which is not yet the log the dialog makes: its check would judge
    // by another part's list.
    return !log.SubType().isEmpty() || log.ContestName() == QLatin1String("QSOPARTY");
}

// "your own county" from "Missing/Invalid HA county! (county, two letters such as BA)": the
// list's own words where the refusal gives them, else the thing the refusal names.
QString WhatARefusalAsks(const QString& error) {
    const QString hint = ListHint::HintIn(error);
    if (!hint.isEmpty()) return QStringLiteral("your own ") + hint;
    const QString named = ListHint::Named(error);
    return named.isEmpty() ? QStringLiteral("what your station sends in this contest") : QStringLiteral("your own ") + named;
}

}  // namespace

QString EmptyRefusal(IContest& rules, ContestInstance& log, const QString& where) {
    // The general DX log sends what the operator decides; a rover sends from its location.
    if (log.IsRoverMode() || log.ContestName().startsWith(QLatin1String("DX"))) return QString();
    try {
        const QString proposal = rules.DefaultContestExchange(log).simplified();
        if (!proposal.isEmpty()) {
            const QStringList asked = Placeholders(proposal, OwnWords());
            const QString what = asked.isEmpty()
                                     ? QStringLiteral("what this contest's stations send (the new log proposes \"") +
                                           proposal + QStringLiteral("\")")
                                     : QStringLiteral("your own ") + WhatGoesThere(asked.first());
            return QStringLiteral("The sent exchange is empty: put ") + what + QStringLiteral(" there") + where +
                   QLatin1Char('.');
        }
        if (OutsideTheValueCheck(log)) return QString();
        const QString call = TwinCall();
        if (call.isEmpty()) return QString();
        bool sendsSerial = false;
        const QList<LogItemCode> boxes = ReceiveBoxes(rules, &sendsSerial);
        if (boxes.isEmpty() || boxes.contains(LogItemCode::SSExchange)) return QString();
        // Every receive box empty; where each contact's serial number goes out from its own box,
        // the other station's number box holds it.
        std::vector<std::vector<std::pair<LogItemCode, QString>>> placings(1);
        for (const LogItemCode b : boxes) placings[0].emplace_back(b, QString());
        if (sendsSerial) {
            auto withSerial = placings[0];
            for (auto& [code, word] : withSerial)
                if (IsNumberBox(code) || (boxes.size() == 1 && code == LogItemCode::Exchange1Text)) {
                    word = QStringLiteral("001");
                    break;
                }
            placings.push_back(withSerial);
        }
        QString first;
        for (const auto& placing : placings) {
            const QString error = CheckPlacing(rules, log, call, placing).trimmed();
            if (error.isEmpty() || !IsAboutTheExchange(error)) return QString();
            if (first.isEmpty()) first = error;
        }
        return QStringLiteral("The sent exchange is empty, and this contest refuses an empty exchange from another "
                              "station (") +
               first + QStringLiteral("): put ") + WhatARefusalAsks(first) + QStringLiteral(" there") + where +
               QLatin1Char('.');
    } catch (...) {
        return QString();
    }
}

QString ValueRefusal(IContest& rules, ContestInstance& log, const QString& sent, const QString& where) {
    if (OutsideTheValueCheck(log)) return QString();
    try {
        if (!UnplacedReason(rules, sent).isEmpty()) return QString();
        const QString call = TwinCall();
        if (call.isEmpty()) return QString();
        const QString line = sent.simplified().toUpper();
        bool sendsSerial = false;
        const QList<LogItemCode> boxes = ReceiveBoxes(rules, &sendsSerial);
        auto refused = [&](const QString& text) {
            // A "#" word is where each contact's serial number goes out.
            static const QRegularExpression serial(QStringLiteral("^#+$"));
            QStringList sentWords = text.simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (QString& w : sentWords)
                if (serial.match(w).hasMatch()) w = QStringLiteral("001");
            const QString upper = sentWords.join(QLatin1Char(' '));
            QString first;
            for (const auto& placing :
                 Placings(boxes, upper.split(QLatin1Char(' '), Qt::SkipEmptyParts), upper, sendsSerial)) {
                const QString error = CheckPlacing(rules, log, call, placing).trimmed();
                if (error.isEmpty() || !IsAboutTheExchange(error)) return QString();
                if (first.isEmpty()) first = error;
            }
            return first;
        };
        const QString first = refused(line);
        if (first.isEmpty()) return QString();
        // Where the contest's own proposal for this station is a real value and the check refuses
        // it too, the check does not read what this station sends: it judges nothing here.
        const QString proposal = rules.DefaultContestExchange(log).simplified();
        const QStringList asked = Placeholders(proposal, OwnWords());
        if (asked.isEmpty() && !proposal.isEmpty() && UnplacedReason(rules, proposal).isEmpty() &&
            !refused(proposal).isEmpty())
            return QString();
        const QString what =
            asked.isEmpty() ? WhatARefusalAsks(first) : QStringLiteral("your own ") + WhatGoesThere(asked.first());
        return QStringLiteral("The sent exchange \"") + line +
               QStringLiteral("\" is one this contest refuses from another station (") + first +
               QStringLiteral("): put ") + what + QStringLiteral(" there") + where + QLatin1Char('.');
    } catch (...) {
        // A check that cannot run here (no station, no country list) keeps no one from a log.
        return QString();
    }
}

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

QString Refusal(const QString& proposal, const QString& sent, const QStringList& ownWords, const QString& where) {
    const QStringList sentWords = sent.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& phrase : Placeholders(proposal, ownWords)) {
        bool kept = false;
        for (const QString& word : phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (IsPlaceholderWord(word, ownWords) && sentWords.contains(word.toUpper())) kept = true;
        if (!kept) continue;
        return QStringLiteral("The sent exchange still holds \"") + phrase +
               QStringLiteral("\", which only stands in for a value: put your own ") + WhatGoesThere(phrase) +
               QStringLiteral(" there") + where + QLatin1Char('.');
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

QString Refusal(IContest& rules, ContestInstance& log, const QString& sent, const QString& where) {
    if (log.IsRoverMode()) return QString();
    if (sent.trimmed().isEmpty()) return EmptyRefusal(rules, log, where);
    const QString placeholder = Refusal(rules.DefaultContestExchange(log), sent, OwnWords(), where);
    return placeholder.isEmpty() ? ValueRefusal(rules, log, sent, where) : placeholder;
}

}  // namespace SentExchangeCheck
