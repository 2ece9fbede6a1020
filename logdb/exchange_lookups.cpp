/*
 * Derives a contact's Sect from its call sign, country prefix and comment, and fills blank fields
 * from the call history. FindSect chooses by country prefix and by the contest's MultWindowType,
 * then takes a fixed value, a prefix plus area digit, or a key that ListKey finds in the lookup
 * lists. Province and oblast answers pass through one-entry memos, which hold until another call,
 * another database or ClearExchangeLookupMemos. UpdateFromCallHistory chooses by the same window
 * type but reads the history record instead of the lists.
 */
#include "logdb/exchange_lookups.h"

#include <QStringList>

#include "contest/contest.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "station/station.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"

namespace TovoLoggerCommon {

namespace {

// The last call asked and the answer given, from the lists of that database.
struct Memo {
    QString call, answer, database;
    template <class F>
    QString operator()(const QString& c, F&& compute) {
        const QString db = DBInterface::gLogDatabase ? DBInterface::gLogDatabase->ConnectionName() : QString();
        // An empty database name never counts as a match, so an answer worked out while no log was
        // open is not reused once one opens.
        if (!database.isEmpty() && database == db && c == call) return answer;
        // Computed before call and database change: if compute throws, the earlier call and its
        // answer still belong together.
        answer = compute();
        call = c;
        database = db;
        return answer;
    }
};

// One memo per lookup, since the same call can have a different answer in each list.
Memo gProvinceMemo, gProvince9PMemo, gOblastMemo;

// Upper case because the tests on this text are case-sensitive; empty without a station or
// contest, which matches none of them.
QString MultWindowTypeUpper() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->MultWindowType().toUpper() : QString();
}

QString ContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

bool HoldsAny(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (text.contains(QLatin1String(p))) return true;
    return false;
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (text == QLatin1String(v)) return true;
    return false;
}

// The key of a typed list; without an open log database there are no lists.
QString ListKey(const QString& type, const QString& abbreviation) {
    if (!DBInterface::gLogDatabase) return {};
    return DBInterface::ValidateInLookup(type, abbreviation);
}

// The last character of the WPX prefix: a prefix of JA1 gives 1.
QString AreaDigit(const QString& call) { return WPXPrefix(call).right(1); }

QString CountryPrefixOfCountry(const ContactFields& item) {
    const ::Country* country = item.CountryObject();
    return country ? country->CountryPrefix() : item.CountryPrefix();
}

}  // namespace

// Searches backwards from the last word but one, so a word counts only once a blank follows it: in
// "JOHN TX 73" the search starts at TX, and a comment of one word gives nothing.
QString StateFromComment(const QString& comment) {
    QString result;
    CommonWithVemb::Guard(QStringLiteral("EntryWindow"), QString(QStringLiteral("StateFromComment - ") + comment), [&] {
        if (comment.size() <= 1) return;
        const QStringList words = comment.split(QLatin1Char(' '));
        for (int i = int(words.size()) - 2; i >= 0; --i) {
            const QString word = words[i].toUpper();
            // Two-letter words common on the air would otherwise be looked up as states; numbers
            // such as 73 are passed over too.
            if (word.size() != 2 || IsOneOf(word, {"CW", "CQ", "UP", "GL", "FB"}) || VB::IsNumeric(word)) continue;
            result = ListKey(QStringLiteral("50SDC14P"), word);
            if (result.size() == 2) break;
        }
    });
    return result;
}

QString SectionFromComment(const QString& comment) {
    if (comment.isEmpty()) return {};
    for (QString word : comment.split(QLatin1Char(' '))) {
        // An empty word ends the search, so nothing after two blanks in a row is looked at.
        if (word.isEmpty()) break;
        word.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        const QString key = ListKey(QStringLiteral("SECTION"), word);
        if (!key.isEmpty()) return key;
    }
    return {};
}

QString ProvinceFromCall(const QString& call) {
    return gProvinceMemo(call, [&] {
        if (call.size() <= 2) return QString();
        return ListKey(QStringLiteral("48S14P"), CanadianPrefix(WPXPrefix(call)));
    });
}

QString ProvinceFromCall9P(const QString& call) {
    return gProvince9PMemo(call, [&] {
        if (call.size() <= 2) return QString();
        const QString key = ListKey(QStringLiteral("9P"), CanadianPrefix(WPXPrefix(call)));
        // ON is answered as no value, so a caller cannot take the whole province for an entry of
        // this list.
        return key == QLatin1String("ON") ? QString() : key;
    });
}

QString OntarioSectionToProvince(const QString& section) {
    // The comparison ignores blanks around the section, but a section that is not one of the four
    // comes back exactly as given.
    return IsOneOf(section.trimmed(), {"GTA", "ONE", "ONN", "ONS"}) ? QStringLiteral("ON") : section;
}

QString OblastFromCall(const QString& call) {
    return gOblastMemo(call, [&]() -> QString {
        if (call.size() <= 2) return {};
        // A call with a slash is given up when its portable part has fewer than three characters.
        if (call.contains(QLatin1Char('/')) && PortablePart(call).size() < 3) return {};
        const int w = int(WPXPrefix(call).size());
        if (w == 0) return {};
        // The last character of the prefix and the one after it: with UA9ABC and the prefix UA9, w
        // is 3 and the pair is "9A". The prefix length serves as a position in the call itself.
        const QString pair = call.mid(w - 1, 2);
        // A slash in the pair means there is no letter to look up with the digit, so "9/" and "/9"
        // both give 9 directly, without the list.
        if (pair.contains(QLatin1Char('/')) || pair.size() == 1) {
            if (pair.endsWith(QLatin1Char('/'))) return pair.left(1);
            if (pair.startsWith(QLatin1Char('/'))) return pair.mid(1, 1);
            return {};
        }
        return ListKey(QStringLiteral("OBLAST"), pair);
    });
}

// Needed after the lists change within one database: the memos compare only the call and the
// connection name, and would go on giving the old answer.
void ClearExchangeLookupMemos() { gProvinceMemo = gProvince9PMemo = gOblastMemo = Memo(); }

// Leaves a Sect that is already filled alone. A lookup that finds nothing sets an empty Sect, and
// a prefix without a branch here sets none.
void FindSect(ContactFields& item) {
    if (!item.Sect().isEmpty()) return;
    const QString mwt = MultWindowTypeUpper();
    const QString cp = item.CountryPrefix();
    const QString call = item.CallSign();
    const bool sec = mwt.contains(QLatin1String("SEC"));
    const bool states = HoldsAny(mwt, {"48S", "49S", "50S"});
    // Whole-name matches, unlike the substring tests above, because these types count call areas,
    // as in JA plus 1 for JA1.
    const bool districts = IsOneOf(mwt, {"ANATOL", "BARTG", "DRESK", "WAE"});
    auto set = [&](const QString& v) { item.SetSect(v); };

    if ((cp == QLatin1String("JA") || (cp == QLatin1String("K") && !sec && !states)) && districts) {
        set(cp + AreaDigit(call));
    } else if (cp == QLatin1String("K")) {
        if (sec)
            set(SectionFromComment(item.Comment()));
        else if (states)
            set(StateFromComment(item.Comment()));
    } else if (cp == QLatin1String("KL")) {
        // Alaska counts with 49 or 50 states but not with 48; Hawaii, below, counts only with 50.
        if (sec || HoldsAny(mwt, {"49S", "50S"})) set(QStringLiteral("AK"));
    } else if (cp == QLatin1String("KH6")) {
        if (sec)
            set(QStringLiteral("PAC"));
        else if (mwt.contains(QLatin1String("50S")))
            set(QStringLiteral("HI"));
    } else if (IsOneOf(cp, {"KH0", "KH1", "KH2", "KH3", "KH4", "KH5", "KH5K", "KH7K", "KH8", "KH8/s", "KH9"})) {
        if (sec) set(QStringLiteral("PAC"));
    } else if (cp == QLatin1String("KP2") || cp == QLatin1String("KP4")) {
        if (sec) set(ListKey(QStringLiteral("SECTION"), CountryPrefixOfCountry(item)));
    } else if (cp == QLatin1String("PY")) {
        if (mwt == QLatin1String("WAE")) set(QStringLiteral("PY") + AreaDigit(call));
    } else if (cp == QLatin1String("TA")) {
        if (mwt == QLatin1String("ANATOL")) set(QStringLiteral("TA") + AreaDigit(call));
    } else if (IsOneOf(cp, {"UA", "UA9", "RA", "RA9"})) {
        if (mwt.contains(QLatin1String("OBLAST")))
            set(OblastFromCall(call));
        else if (mwt == QLatin1String("WAE") && CountryPrefixOfCountry(item) == QLatin1String("UA9"))
            set(QStringLiteral("UA") + AreaDigit(call));
    } else if (cp == QLatin1String("VE")) {
        const QString contest = ContestName();
        // Tested before the window type, so these two contests use the 9P list even when the type
        // would select the 48S14P one.
        if (contest == QLatin1String("SSCW") || contest == QLatin1String("SSSSB"))
            set(ProvinceFromCall9P(call));
        else if (sec || mwt.contains(QLatin1String("13P")))
            set(ProvinceFromCall(call));
        else if (districts)
            set(QStringLiteral("VE") + AreaDigit(call));
    } else if (cp == QLatin1String("VK")) {
        if (districts) set(QStringLiteral("VK") + AreaDigit(call));
    } else if (cp == QLatin1String("ZL")) {
        if (mwt == QLatin1String("DRESK")) set(QStringLiteral("ZL") + AreaDigit(call));
    } else if (cp == QLatin1String("ZS")) {
        if (mwt == QLatin1String("WAE")) set(QStringLiteral("ZS") + AreaDigit(call));
    }
}

void UpdateFromCallHistory(ContactFields& item, CallHistory* history) {
    CallHistory fresh;
    // With a history passed in, the lookup runs on the caller's object; with null, on a local one
    // that ends with this call.
    CallHistory& h = history ? *history : fresh;
    const QString mwt = MultWindowTypeUpper();
    const QString cp = item.CountryPrefix();
    if (h.Lookup(item.CallSign())) {
        if (item.Sect().isEmpty()) {
            if (cp == QLatin1String("K")) {
                if (mwt.contains(QLatin1String("SEC")))
                    item.SetSect(h.Sect());
                else if (HoldsAny(mwt, {"48S", "49S", "50S"}))
                    item.SetSect(h.State());
            } else if (cp == QLatin1String("VE")) {
                if (mwt.contains(QLatin1String("SEC")))
                    item.SetSect(h.Sect());
                else if (mwt.contains(QLatin1String("13P")))
                    item.SetSect(h.State());
            } else if (IsOneOf(cp, {"UA", "UA9", "UA2"})) {
                // These three tests are not exclusive: if the type holds more than one of the
                // names, the later one replaces the value.
                if (mwt.contains(QLatin1String("OBLAST"))) item.SetSect(h.Sect());
                if (mwt.contains(QLatin1String("RDAC"))) item.SetSect(h.Exchange1());
                if (mwt.contains(QLatin1String("RCC"))) item.SetSect(h.Sect());
            }
            // Fallback when the choice above left Sect empty, for instance a K record without a
            // State: the history's Sect is taken under any window type, and without a type only in
            // SCCRTTY.
            if (item.Sect().isEmpty() && (!mwt.isEmpty() || ContestName() == QLatin1String("SCCRTTY")))
                item.SetSect(h.Sect());
        }
        // A locator shorter than four characters counts as missing and is replaced; the fields
        // below are filled only when empty.
        if (item.GridSquare().size() < 4) item.SetGridSquare(h.Locator1());
        if (item.name().isEmpty()) item.Setname(h.name());
        if (item.Exchange1().isEmpty()) item.SetExchange1(h.Exchange1());
        if (item.MiscText().isEmpty()) item.SetMiscText(h.MiscText());
    } else if (ContestName() == QLatin1String("IOTA")) {
        // The call itself is not in the history, so the country prefix is looked up as if it were
        // a call. A separate object keeps this record out of the caller's history.
        CallHistory prefix;
        if (prefix.Lookup(cp)) item.SetSect(prefix.Sect());
    }
}

}  // namespace TovoLoggerCommon
