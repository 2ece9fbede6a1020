/*
 * Holds the expected contest registrations as plain data, with two short lists that mark
 * exceptions to them. A test can take each entry of DxContestRows, find the contest by its key and
 * compare the stored row with the text given here. DxClassesStillBeingWritten works on class names
 * and DxKeysNotOffered on contest keys, so each has to be matched against a different field of the
 * entry. The functions are inline and return constant references to tables that are built on first
 * use, so tests in several source files can include this header and share one copy.
 */
#pragma once
// Every contest row that the worldwide contests' rules register, as their rules give it, with
// the rules class that writes it: the table a new database is compared with, and the keys File
// > New must offer. Names as table Contest keeps them (upper case); the contests whose row
// depends on the own station (ARRL DX, All Asian) as a new database holds it, the side of a
// station outside the USA, Canada and Asia.

#include <QString>
#include <QStringList>
#include <vector>

namespace TestSupport {

// One expected registration. The three pointers refer to string literals in the table below, which
// live as long as the program, so an entry can be copied freely and nothing has to be released.
// The row is a single text instead of separate fields: a comparison then covers all eleven columns
// at once, and a difference in any of them, even in the case of a letter, shows up as a different
// string.
struct DxContestRow {
    // Equal to the first column of the row, so CQWWCW stands both here and before the first bar.
    // The longest keys have ten characters, which is why some look cut short, such as JARTSWWRTY
    // for the JARTS WW RTTY contest. Compare keys as text, for instance through a QString: == on
    // two of these pointers compares addresses, not characters.
    const char* key;
    // Not unique and not to be derived from the key. CCqWw stands behind CQWWCW, CQWWSSB, CQWWRTTY
    // and GACW, while the key WRTC belongs to CWRTC2010. One class can also give its contests
    // different columns: the third multiplier is Sect for CQWWRTTY but N/A for CQWWCW. The
    // spelling is kept as it is, including the small first letter of cSAC.
    const char* className;
    // Name|DisplayName|CabrilloName|Mode|DupeType|Multiplier1Name|Multiplier2Name|
    // Multiplier3Name|Period|PointsPerContact|CabrilloVersion, as sqlite3 prints it.
    const char* row;
};

// clang-format off
inline const std::vector<DxContestRow>& DxContestRows() {
    // Read a row from left to right between the bars: ARRLDXCW has the display name ARRL DX CW,
    // the Cabrillo name ARRL-DX-CW, mode CW, dupe type 2, Sect as first multiplier, N/A for the
    // other two, period 2, 3 points per contact and Cabrillo version 3.0. Spacing and case are
    // part of the data: WPX  CW and Oceania DX  CW contain two spaces, and Both stands beside
    // BOTH, Sect beside SECT. Evening them out would change the expected text. Rows of the same
    // class stand together, and a new row needs all eleven columns, with N/A for an unused
    // multiplier.
    static const std::vector<DxContestRow> rows = {
        {"CQWWCW", "CCqWw", "CQWWCW|CQ WW CW|CQ-WW-CW|CW|2|ZN|CountryPrefix|N/A|2|3|3.0"},
        {"CQWWSSB", "CCqWw", "CQWWSSB|CQ WW SSB|CQ-WW-SSB|SSB|2|ZN|CountryPrefix|N/A|2|3|3.0"},
        {"CQWWRTTY", "CCqWw", "CQWWRTTY|CQ WW RTTY|CQ-WW-RTTY|RTTY|2|ZN|CountryPrefix|Sect|2|3|3.0"},
        {"GACW", "CCqWw", "GACW|GACW|GACW|CW|2|ZN|CountryPrefix|N/A|2|3|2.0"},
        {"CQWPXRTTY", "CCqWpx", "CQWPXRTTY|WPX RTTY|CQ-WPX-RTTY|RTTY|2|WPXPrefix|N/A|N/A|2|2|3.0"},
        {"CQWPXCW", "CCqWpx", "CQWPXCW|WPX  CW|CQ-WPX-CW|CW|2|WPXPrefix|N/A|N/A|2|2|3.0"},
        {"CQWPXSSB", "CCqWpx", "CQWPXSSB|WPX SSB|CQ-WPX-SSB|SSB|2|WPXPrefix|N/A|N/A|2|2|3.0"},
        {"ARRLDXCW", "CArrlDx", "ARRLDXCW|ARRL DX CW|ARRL-DX-CW|CW|2|Sect|N/A|N/A|2|3|3.0"},
        {"ARRLDXSSB", "CArrlDx", "ARRLDXSSB|ARRL DX SSB|ARRL-DX-SSB|SSB|2|Sect|N/A|N/A|2|3|3.0"},
        {"IARU", "CIaru", "IARU|IARU|IARU-HF|Both|3|Sect|HQ|N/A|2|1|3.0"},
        {"WRTC", "CWRTC2010", "WRTC|WRTC|IARU-HF|Both|3|Cty|HQ|N/A|2|1|2.0"},
        {"CQ160CW", "CCQ160", "CQ160CW|CQ 160M CW Contest|CQ-160-CW|CW|1|StateProvince|CountryPrefix|N/A|2|1|3.0"},
        {"CQ160SSB", "CCQ160", "CQ160SSB|CQ 160M SSB Contest|CQ-160-SSB|SSB|1|StateProvince|CountryPrefix|N/A|2|1|3.0"},
        {"ARRL10M", "CArrl10m", "ARRL10M|ARRL 10M Contest|ARRL-10|Both|3|CountryPrefix|N/A|N/A|2|1|3.0"},
        {"ARRL160", "CArrl160", "ARRL160|ARRL 160M Contest|ARRL-160|CW|2|Sect|N/A|N/A|2|2|3.0"},
        {"ARRLRTTY", "CArrlRtty", "ARRLRTTY|ARRL RTTY Roundup|ARRL-RTTY|RTTY|2|Sect|CountryPrefix|N/A|1|1|3.0"},
        {"CQSASSB", "CCQSA", "CQSASSB|CQ SA SSB|CQSA-SSB|SSB|2|CountryPrefix|Continent|N/A|2|2|3.0"},
        {"HBC", "CHBC", "HBC|HBC|HBC|Both|3|Sect|N/A|N/A|2|1|3.0"},
        {"RUSSIANDX", "CRusDx", "RUSSIANDX|RUSSIAN DX|RDXC|Both|3|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"RUSDXRTTY", "CRusDx", "RUSDXRTTY|RUS DX RTTY|RUS-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"RUSDXPSK", "CRusDx", "RUSDXPSK|RUS DX PSK|RUS-DX-PSK|RTTY|3|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"KPC", "CRusDx", "KPC|KULIKOVO POLYE|KPC|CW|2|Sect|N/A|N/A|1|1|3.0"},
        {"CQM", "CCQM", "CQM|CQ M|CQ-M|BOTH|3|CountryPrefix|N/A|N/A|1|1|3.0"},
        {"CISDXCW", "CCISDX", "CISDXCW|CIS DX CW|CISDX-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"CISDXSSB", "CCISDX", "CISDXSSB|CIS DX SSB|CISDX-SSB|SSB|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"CISDXRTTY", "CCISDX", "CISDXRTTY|CIS DX RTTY|CISDX-RTTY|RTTY|2|SECT|N/A|N/A|1|1|2.0"},
        {"CISDXQPSK", "CCISDX", "CISDXQPSK|CIS QPSK63 DX|CIS-QPSK63-DX|RTTY|2|SECT|N/A|N/A|1|1|2.0"},
        {"UKRAINDX", "CUkrainian", "UKRAINDX|UKRAINIAN DX|UKRAINIAN-DX|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"UKRAINDIGI", "CUkrainian", "UKRAINDIGI|UKRAINIAN DIGI|UKRAINIAN-DIGI|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"UKRAINRTTY", "CUkrainian", "UKRAINRTTY|UKRAINIAN DIGI|UKRAINIAN-DIGI|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"RRTC", "CRRTC", "RRTC|RRTC|RRTC|Both|3|Sect|N/A|N/A|2|1|3.0"},
        {"RRTCT", "CRRTC", "RRTCT|RRTCT|RRTC|Both|3|CountryPrefix|N/A|N/A|2|1|3.0"},
        {"RDAC", "CRDAC", "RDAC|RDAC|RDAC|Both|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"DRUZHBA", "CDruzhba", "DRUZHBA|DRUZHBA|DRUZHBA|SSB|2|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"UNDX", "CUNDXC", "UNDX|UN DX|UN DX Contest|Both|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"VESKCUP", "CVESKCUP", "VESKCUP|Vesk Cup|ALRS-VESK-CUP|Both|3|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"NALVOCUP", "CNALVOCUP", "NALVOCUP|Nalvo Cup|GC|CW|2|Zone|N/A|N/A|2|1|3.0"},
        {"EPCRUDX", "CEPCRUDX", "EPCRUDX|EPC RU DX|EPC-RU-DX|PSK|2|CountryPrefix|GridSquare|Sect|1|1|2.0"},
        {"EPCWWDX", "CEPCWWDX", "EPCWWDX|EPC WW DX|EPC-WW-DX|PSK|2|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"EUPSKDX", "CEUPSKDX", "EUPSKDX|EU-PSK-DX|EU-PSK-DX|PSK|2|CountryPrefix|Sect|N/A|1|1|3.0"},
        {"CQMMDX", "CCQMMDX", "CQMMDX|CQ MM DX|CQMMDX|CW|2|WPXPrefix|CountryPrefix|N/A|2|2|3.0"},
        {"NAURYZDX", "CNaur", "NAURYZDX|NAURYZDX|NAURYZDX|Both|3|Sect|HQ|N/A|2|1|3.0"},
        {"TARARTTY", "CTaraRtty", "TARARTTY|TARA RTTY Melee|TARARTTY|RTTY|2|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"TARAPSK", "CTaraPSKR", "TARAPSK|TARA PSK Rumble|TARAPSKR|PSK|2|CountryPrefix|Section|N/A|1|1|2.0"},
        {"DRESKRTTY", "CDreskRTTY", "DRESKRTTY|Dresk RTTY Contest|DRESK-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"SARTGNYRTY", "CSartgNYRTY", "SARTGNYRTY|SartgNYRTY|SARTG-NY-RTTY|RTTY|2|CountryPrefix|WPXPrefix|N/A|1|1|3.0"},
        {"SARTGRTTY", "CSARTGRTTY", "SARTGRTTY|SARTG RTTY Contest|SARTG-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"EARTTY", "CEARtty", "EARTTY|EA RTTY|EA-RTTY|RTTY|2|CountryPrefix|Sect|MiscText|1|1|2.0"},
        {"EAPSK", "CEARtty", "EAPSK|EA PSK|EA-PSK|RTTY|2|CountryPrefix|Sect|MiscText|1|1|2.0"},
        {"JARTSWWRTY", "CJARTSWW", "JARTSWWRTY|JARTS WW RTTY Contest|JARTS-WW-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"OKDXRTTY", "COKDXRTTY", "OKDXRTTY|OK DX RTTY Contest|OK-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"XERTTY", "CXERTTY", "XERTTY|Mexico RTTY Contest|XE-RTTY|RTTY|2|Countryprefix|Sect|N/A|1|1|2.0"},
        {"SCCRTTY", "CSccRTTY", "SCCRTTY|SCC RTTY|SCC-RTTY|RTTY|2|Sect|N/A|N/A|1|1|2.0"},
        {"ANATOLRTTY", "CAnatRTTY", "ANATOLRTTY|Anatolian RTTY Contest|ANATOL-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"DLDXRTTY", "CDLDX", "DLDXRTTY|DL-DX RTTY|DL-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"YV", "CYV", "YV|YV|YV|Both|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"WAECW", "CWAE", "WAECW|WAECW|DARC-WAEDC-CW|CW|3|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"WAESSB", "CWAE", "WAESSB|WAESSB|DARC-WAEDC-SSB|SSB|3|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"WAERTTY", "CWAE", "WAERTTY|WAERTTY|DARC-WAEDC-RTTY|RTTY|3|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"ANARTSRTTY", "CAnarts", "ANARTSRTTY|Anarts WW RTTY Contest|Anarts-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"DLDCRTTY", "CAnarts", "DLDCRTTY|DRCG Long Distance Contest|LDC-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"DRCGWWRTTY", "CAnarts", "DRCGWWRTTY|DRCG WW RTTY Contest|DRCG-WW-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|3.0"},
        {"BARTGRTTYS", "CBARTGSprint", "BARTGRTTYS|BARTG Sprint Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"DMCRTTY", "CBARTGSprint", "DMCRTTY|DMC RTTY|DMC-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"BAR75RTTYS", "CBARTGSprint", "BAR75RTTYS|BARTG Sprint75 Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"BARTGSRTTY", "CBARTGSpring", "BARTGSRTTY|BARTG Spring Contest|BARTG-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0"},
        {"WAG", "CWAG", "WAG|WAG|WAG|BOTH|3|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"DARC10M", "CDARC10M", "DARC10M|DARC 10M|DARC-10M|Both|2|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"DARC10MDIG", "CDARC10M", "DARC10MDIG|DARC 10M DIGI|DARC-10M-DIGI|RTTY|2|CountryPrefix|N/A|N/A|2|1|2.0"},
        {"HELVETIA", "CHelvetia", "HELVETIA|Helvetia|HELVETIA|Both|2|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"OKOMDX", "COKOMDX", "OKOMDX|OK-OM DX|OK-OM-DX|CW|2|Sect|N/A|N/A|1|1|2.0"},
        {"LZDX", "CLZDX", "LZDX|LZ DX|LZ-DX|Both|3|Sect|N/A|N/A|2|1|2.0"},
        {"WWPMC", "CWWPMC", "WWPMC|WWPMC|WWPMC|Both|3|Sect|N/A|N/A|1|1|2.0"},
        {"RSGBJUBILE", "CRSGBJubilee", "RSGBJUBILE|RSGB Jubile|RSGB-Jubile|Both|2|CountryPrefix|N/A|N/A|1|5|2.0"},
        {"RSGBBERU", "CRSGBJubilee", "RSGBBERU|RSGB BERU|RSGB-BERU|CW|2|CountryPrefix|Sect|N/A|1|5|2.0"},
        {"RSGB2128", "CRSGB2128", "RSGB2128|RSGB 21/28 MHz|RSGB-21/28|Both|3|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"RSGB160CW", "CRSGB160", "RSGB160CW|RSGB 160 CW|RSGB-1.8-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"RSGB1ST160", "CRSGB160", "RSGB1ST160|RSGB 160 1-st|RSGB-1st1.8|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"RSGB2ND160", "CRSGB160", "RSGB2ND160|RSGB 160 2-nd|RSGB-2nd1.8|CW|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"UKDXCW", "CUKDX", "UKDXCW|UKDX CW|UKDX-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"UKDXSSB", "CUKDX", "UKDXSSB|UKDX SSB|UKDX-SSB|SSB|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"UKDXRTTY", "CUKDX", "UKDXRTTY|UKDX RTTY|UKDX-RTTY|RTTY|2|CountryPrefix|SECT|N/A|1|1|2.0"},
        {"IOTA", "CIOTA", "IOTA|IOTA|RSGB-IOTA|Both|3|Sect|N/A|N/A|1|1|3.0"},
        {"RAC", "CRAC", "RAC|RAC|RAC|Both|3|Sect|N/A|N/A|2|1|2.0"},
        {"BSCI", "CBSCI", "BSCI|BSCI|BSCI-HF|Both|3|CountryPrefix|Sect|N/A|2|1|2.0"},
        {"OCEANIACW", "COceania", "OCEANIACW|Oceania DX  CW|Oceania-DX-CW|CW|2|WPXPrefix|N/A|N/A|2|2|2.0"},
        {"OCEANIASSB", "COceania", "OCEANIASSB|Oceania DX SSB|Oceania-DX-SSB|SSB|2|WPXPrefix|N/A|N/A|2|2|2.0"},
        {"9ACW", "C9ACW", "9ACW|9A CW|9A-CW|CW|2|CountryPrefix|N/A|N/A|1|2|2.0"},
        {"PACC", "CPacc", "PACC|PACC|PACC|Both|3|CountryPrefix|N/A|N/A|1|1|3.0"},
        {"REFCW", "CREF", "REFCW|REF CW|REF-CW|CW|2|Sect|CountryPrefix|N/A|1|1|2.0"},
        {"REFSSB", "CREF", "REFSSB|REF SSB|REF-SSB|SSB|2|Sect|CountryPrefix|N/A|1|1|2.0"},
        {"UBACW", "CUbaDx", "UBACW|UBA DX CW|UBA-DX-CW|CW|2|Sect|N/A|N/A|1|1|2.0"},
        {"UBASSB", "CUbaDx", "UBASSB|UBA DX SSB|UBA-DX-SSB|SSB|2|Sect|N/A|N/A|1|1|2.0"},
        {"SPDX", "CSPDx", "SPDX|SP DX|SP-DX|Both|3|CountryPrefix|N/A|N/A|1|3|2.0"},
        {"SPDXRTTY", "CSPDx", "SPDXRTTY|SPDX RTTY|SP-DX-RTTY|RTTY|3|CountryPrefix|Sect|Continent|1|3|2.0"},
        {"PORTUGAL", "CPortugal", "PORTUGAL|Portugal|Portugal|BOTH|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"ARIDX", "CARIDx", "ARIDX|ARI DX INT|ARI-DX|BOTH|2|CountryPrefix|N/A|N/A|1|1|2.0"},
        {"HADX", "CHADX", "HADX|HA DX|HA-DX|BOTH|3|SECT|N/A|N/A|1|1|2.0"},
        {"YUDX", "CYUDX", "YUDX|YU DX|YU-DX|CW|2|Sect|N/A|N/A|2|1|2.0"},
        {"KINGEACW", "CKINGEA", "KINGEACW|KING OF SPAIN CW|KING-OF-SPAIN-CW|CW|2|Sect|CountryPrefix|N/A|1|1|2.0"},
        {"KINGEASSB", "CKINGEA", "KINGEASSB|KING OF SPAIN SSB|KING-OF-SPAIN-SSB|SSB|2|Sect|CountryPrefix|N/A|1|1|2.0"},
        {"TRCDX", "CTRCDX", "TRCDX|TRCDX|TRCDX|Both|3|Zone|CountryPrefix|N/A|2|1|2.0"},
        {"JIDXCW", "CJIDX", "JIDXCW|JIDX CW|JIDX-CW|CW|2|Sect|ZN|CountryPrefix|1|1|2.0"},
        {"JIDXSSB", "CJIDX", "JIDXSSB|JIDX SSB|JIDX-SSB|SSB|2|Sect|ZN|CountryPrefix|1|1|2.0"},
        {"ALLASIACW", "CAA", "ALLASIACW|AA CW|AA-CW|CW|2|WPXPrefix|N/A|N/A|2|1|2.0"},
        {"ALLASIASSB", "CAA", "ALLASIASSB|AA SSB|AA-SSB|SSB|2|WPXPrefix|N/A|N/A|2|1|2.0"},
        {"CVADXCW", "CCVADX", "CVADXCW|CVA DX CW|CVA-DX-CW|CW|2|Sect|CountryPrefix|N/A|2|2|3.0"},
        {"CVADXSSB", "CCVADX", "CVADXSSB|CVA DX SSB|CVA-DX-SSB|SSB|2|Sect|CountryPrefix|N/A|2|2|3.0"},
        {"JTDX", "CJTDx", "JTDX|JT DX|JT-DX|Both|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"JTDXRTTY", "CJTDx", "JTDXRTTY|JT DX RTTY|JT-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"YOHFDX", "CYOHFDX", "YOHFDX|YO DX HF|YO-DX-HF|Both|3|CountryPrefix|Sect|N/A|1|1|2.0"},
        {"HOLYLAND", "CHOLYLAND", "HOLYLAND|HOLYLAND DX|HOLYLAND-DX|BOTH|3|Sect|CountryPrefix|N/A|1|1|2.0"},
        {"SACCW", "cSAC", "SACCW|SAC CW|SAC-CW|CW|2|CountryPrefix|N/A|N/A|2|3|2.0"},
        {"SACSSB", "cSAC", "SACSSB|SAC SSB|SAC-SSB|SSB|2|CountryPrefix|N/A|N/A|2|3|2.0"},
        {"LOTWCW", "CLotW", "LOTWCW|LOTW CW Contest|LOTW-CW|CW|2|StateProvince|CountryPrefix|N/A|2|1|2.0"},
        {"LOTWSSB", "CLotW", "LOTWSSB|LOTW SSB Contest|LOTW-SSB|SSB|2|StateProvince|CountryPrefix|N/A|2|1|2.0"},
        {"LOTWRTTY", "CLotW", "LOTWRTTY|LOTW RTTY Contest|LOTW-RTTY|RTTY|2|StateProvince|CountryPrefix|N/A|2|1|2.0"},
        {"WWIH", "CWWIH", "WWIH|WW Iron Ham|WW-IH|BOTH|3|CountryPrefix|ZN|N/A|1|3|2.0"},
    };
    // The reference stays valid until the program ends, so callers may keep it or pointers into
    // the table. The Cabrillo name does not identify an entry: IARU and WRTC both use IARU-HF, and
    // BARTGRTTYS and BAR75RTTYS both use BARTG-SPRINT. Use the key to find one.
    return rows;
}
// clang-format on

// The rules classes of the worldwide contests still being written: their rows are not yet in a
// new database and File > New does not offer them. A class that gets written must leave this
// list (the tests that read it fail until it does), so the list only shrinks.
inline const QStringList& DxClassesStillBeingWritten() {
    // Empty at present, so no class is excused: a loop over the list does nothing, and a lookup
    // finds no class in it. Entries would be class names as in the className field, not contest
    // keys.
    static const QStringList classes = {
    };
    return classes;
}

// The keys File > New leaves out although their rows are registered.
inline const QStringList& DxKeysNotOffered() {
    // Each of these keys has a row in the table above, so the keys to expect in File > New are
    // those of DxContestRows without these three. The exception is made per key and not per class:
    // ANARTSRTTY and DLDCRTTY come from CAnarts, whose third contest DRCGWWRTTY is offered, and
    // RSGBJUBILE shares CRSGBJubilee with RSGBBERU, which is offered too. A contest left out here
    // still needs its row, because the list concerns the offer only. The spelling must match the
    // key exactly, since a QStringList lookup is case-sensitive by default.
    static const QStringList keys = {"ANARTSRTTY", "RSGBJUBILE", "DLDCRTTY"};
    return keys;
}

}  // namespace TestSupport
