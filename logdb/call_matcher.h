#pragma once
// Whether a candidate call fits the partial call the operator typed: it contains the
// partial, it fits a partial with "?" wildcards, or it differs from the partial in one
// character (an "N+1" call, shown so that a miscopied character is caught).

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <string>

class CallMatcher {
public:
    // Position (from 1) of the first differing character of the last test; 0 = none.
    int MismatchPosition() const { return m_MismatchPosition; }
    void SetMismatchPosition(int position) { m_MismatchPosition = position; }
    // Differing characters found by the last test (0, 1 or 2).
    int MismatchLength() const { return m_MismatchLength; }
    void SetMismatchLength(int length) { m_MismatchLength = length; }

    // The partial to match; setting it also notes its length and whether it holds a "?".
    const QString& CopiedCall() const { return m_CopiedCall; }
    void SetCopiedCall(const QString& call);
    bool IsWildCardString() const { return m_IsWildCardString; }
    void SetIsWildCardString(bool wildcard) { m_IsWildCardString = wildcard; }

    // The candidate contains the partial, fits its wildcards, or (with "Show N+1 Calls" on)
    // differs from it in at most one position.
    bool IsMatch(QStringView candidate);
    // The same for a candidate of 8-bit characters (the partial-call file), without making
    // a text of it first.
    bool IsMatch(QLatin1String candidate);
    // The candidate has the partial's length and differs from it in exactly one position.
    bool IsNPlus1Match(QStringView candidate);

private:
    template <class View>
    bool Match(View candidate);
    template <class View>
    int CountDifferences(View candidate);

    int m_MismatchPosition = 0;
    int m_MismatchLength = 0;
    QString m_CopiedCall;
    bool m_IsWildCardString = false;
    // The partial as 8-bit text, for the look-up in 8-bit candidates; empty when the
    // partial holds a character that no 8-bit text can contain.
    std::string m_copiedLatin1;
    bool m_copiedIsLatin1 = true;
};

namespace DBInterface {

// For every position of the candidate, the pattern's character there is "?" or equals
// the candidate's.
bool IsWildcardMatchAt(QStringView pattern, QStringView candidate);

// IsWildcardMatchAt holds for some rest of the pattern (from its first, second ...
// character) that is at least as long as the candidate.
bool IsWildcardMatchInside(QStringView pattern, QStringView candidate);

}  // namespace DBInterface
