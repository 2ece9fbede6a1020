/*
 * Compares candidate calls with one copied call, in which "?" stands for any character.
 * SetCopiedCall must come first; the tests then work on its prepared forms, for UTF-16 and Latin-1
 * candidates alike. A test that counts differences leaves place and number in members for the
 * caller.
 */
#include "logdb/call_matcher.h"

#include <string_view>
#include <type_traits>

#include "core/startup_settings.h"

namespace {

char16_t At(QStringView text, qsizetype i) { return text[i].unicode(); }
// Without the cast a character above 0x7F could turn negative and widen to a wrong code.
char16_t At(QLatin1String text, qsizetype i) { return static_cast<unsigned char>(text.data()[i]); }

template <class View>
bool WildcardAt(QStringView pattern, View candidate) {
    if (pattern.size() < candidate.size()) return false;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        const char16_t p = pattern[i].unicode();
        if (p != u'?' && p != At(candidate, i)) return false;
    }
    return true;
}

// Slides the candidate along the pattern: "7VT" is found in "DL7V?W" at the third character. A
// candidate longer than the pattern never matches.
template <class View>
bool WildcardInside(QStringView pattern, View candidate) {
    for (qsizetype start = 0; pattern.size() - start >= candidate.size(); ++start)
        if (WildcardAt(pattern.mid(start), candidate)) return true;
    return false;
}

}  // namespace

void CallMatcher::SetCopiedCall(const QString& call) {
    m_CopiedCall = call;
    m_IsWildCardString = call.contains(QLatin1Char('?'));
    // The flag matters because the Latin-1 form is left empty otherwise, and an empty text is
    // found in every candidate.
    m_copiedIsLatin1 = true;
    for (QChar c : call)
        if (c.unicode() > 0xFF) m_copiedIsLatin1 = false;
    m_copiedLatin1 = m_copiedIsLatin1 ? call.toLatin1().toStdString() : std::string();
}

// Needs a candidate no longer than the copied call. Counting stops at two, which means "two or
// more". The position counts from 1: "DL7VTX" against "DL7VTW" gives 6.
template <class View>
int CallMatcher::CountDifferences(View candidate) {
    int differences = 0;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        const char16_t p = m_CopiedCall[i].unicode();
        if (p == At(candidate, i) || p == u'?') continue;
        if (++differences == 1) {
            m_MismatchPosition = static_cast<int>(i) + 1;
        } else {
            break;
        }
    }
    m_MismatchLength = differences;
    return differences;
}

template <class View>
bool CallMatcher::Match(View candidate) {
    m_MismatchPosition = 0;
    m_MismatchLength = 0;
    bool contains = false;
    if constexpr (std::is_same_v<View, QLatin1String>) {
        contains = m_copiedIsLatin1 &&
                   std::string_view(candidate.data(), static_cast<size_t>(candidate.size())).find(m_copiedLatin1) !=
                       std::string_view::npos;
    } else {
        contains = candidate.contains(m_CopiedCall);
    }
    if (contains) return true;
    const bool sameLength = candidate.size() == m_CopiedCall.size();
    if (!sameLength && !m_IsWildCardString) return false;
    if (!sameLength || !gIsNPlus1) return WildcardInside(QStringView(m_CopiedCall), candidate);
    return CountDifferences(candidate) <= 1;
}

bool CallMatcher::IsMatch(QStringView candidate) { return Match(candidate); }

bool CallMatcher::IsMatch(QLatin1String candidate) { return Match(candidate); }

// Exactly one difference is wanted, so an equal call gives false.
bool CallMatcher::IsNPlus1Match(QStringView candidate) {
    m_MismatchLength = 0;
    if (candidate.size() != m_CopiedCall.size()) return false;
    return CountDifferences(candidate) == 1;
}

namespace DBInterface {

bool IsWildcardMatchAt(QStringView pattern, QStringView candidate) { return WildcardAt(pattern, candidate); }

bool IsWildcardMatchInside(QStringView pattern, QStringView candidate) { return WildcardInside(pattern, candidate); }

}  // namespace DBInterface
