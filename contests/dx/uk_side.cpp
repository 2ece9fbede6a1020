#include "contests/dx/uk_side.h"

#include "contest/contest_plugin_api.h"
#include "contests/dx/rules_kit.h"
#include "logdb/contact_fields.h"

namespace DxRules {

bool IsOwnStationUK(ContestPlugInAPI& api) { return UKCountries().contains(api.MyCountryPrefix()); }

// A station at sea or in the air is in no country, the UK neither.
bool IsUKStation(const ContactFields& station) { return UKCountries().contains(RulesKit::LandCountryPrefix(station)); }

}  // namespace DxRules
