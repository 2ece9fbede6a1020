#pragma once
// The side tests of the British contests in which stations of the United Kingdom and stations
// abroad send different exchanges: whether the own station or a worked one is in the UK. The
// UK's countries here include Shetland.

class ContactFields;
class ContestPlugInAPI;

namespace DxRules {

// The own country prefix is one of the UK's countries.
bool IsOwnStationUK(ContestPlugInAPI& api);
// The station's (a contact's or a spot's) country prefix is one of the UK's countries.
bool IsUKStation(const ContactFields& station);

}  // namespace DxRules
