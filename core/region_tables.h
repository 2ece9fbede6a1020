#pragma once
// Fixed tables of North American and Commonwealth regions.

#include <QString>

namespace TovoLoggerCommon {

// One of the 50 US states (DC is not one). Trimmed and upper-cased first.
bool IsUSState(const QString& text);

// One of the 71 ARRL sections of the USA (PAC included). Trimmed and upper-cased first.
bool IsUSSection(const QString& text);

// A state (DC included) or an ARRL section of the USA. Trimmed and upper-cased first.
bool IsUSRegion(const QString& text);

// A Canadian province, territory or RAC section, in the lists' keys and their older spellings.
// Trimmed and upper-cased first.
bool IsCanadianRegion(const QString& text);

// One of the 42 states that are one section each. Trimmed and upper-cased first.
bool IsSingleSectionState(const QString& text);

// The state of a section of a split state ("SCV" gives "CA"; "PAC" gives "HI" only for a
// station of country prefix "KH6"); any other section comes back trimmed. Empty or "DX"
// gives the empty text.
QString StateFromSection(const QString& section, const QString& countryPrefix);

// CQ zone 3, 4 or 5 of a state of the contiguous USA (or DC), 0 for any other text.
// The text is compared exactly.
short CQZoneFromState(const QString& state);

// The country prefix (in the country file's notation) is exactly one of the Commonwealth's.
bool IsCommonwealthCountry(const QString& countryPrefix);

}  // namespace TovoLoggerCommon
