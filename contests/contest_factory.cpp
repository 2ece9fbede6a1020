/*
 * Turns a contest name into the rules object that scores it, and fills the log database with the
 * rows of the contests and the section lists. A name is cut to a key, the key gives a class name,
 * and the class name gives a creator function; names that find no class go on to general logging
 * or to the user-defined contest files. Registration and section loading run inside nested
 * database transactions, so that one failing class or list does not undo the others. The section
 * loaders and the report of their last run are shared by the whole process. InstallHooks connects
 * all this to the contest, database and country code, which reach it through function objects, and
 * must therefore run before they need it.
 */
#include "contests/contest_factory.h"

#include <QFileInfo>
#include <map>

#include "contest/contest.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "contests/user_def_contest.h"
#include "contests/dx/c_9a_cw.h"
#include "contests/dx/c_arrl_dx.h"
#include "contests/dx/c_cq_wpx.h"
#include "contests/dx/c_cq_mm_dx.h"
#include "contests/dx/c_cq_sa.h"
#include "contests/dx/c_cq_ww.h"
#include "contests/dx/c_dx.h"
#include "contests/dx/c_hbc.h"
#include "contests/dx/c_iaru.h"
#include "contests/dx/c_oceania.h"
#include "contests/dx/c_wrtc2010.h"
#include "contests/dx/c_wwih.h"
#include "contests/dx/c_cis_dx.h"
#include "contests/dx/c_ukrainian.h"
#include "contests/dx/c_rrtc.h"
#include "contests/dx/c_un_dx.h"
#include "contests/dx/c_nalvo_cup.h"
#include "contests/dx/c_naur.h"
#include "contests/dx/c_cq160.h"
#include "contests/dx/c_arrl10m.h"
#include "contests/dx/c_arrl160.h"
#include "contests/dx/c_arrl_rtty.h"
#include "contests/dx/c_tara_rtty.h"
#include "contests/dx/c_rac.h"
#include "contests/dx/c_rus_dx.h"
#include "contests/dx/c_cqm.h"
#include "contests/dx/c_rdac.h"
#include "contests/dx/c_druzhba.h"
#include "contests/dx/c_vesk_cup.h"
#include "contests/dx/c_epc_ru_dx.h"
#include "contests/dx/c_rtty_ladder.h"
#include "contests/dx/c_jarts_ww.h"
#include "contests/dx/c_sac.h"
#include "contests/dx/c_sartg_ny.h"
#include "contests/dx/c_ea_rtty.h"
#include "contests/dx/c_ok_dx_rtty.h"
#include "contests/dx/c_bartg_sprint.h"
#include "contests/dx/c_dresk_rtty.h"
#include "contests/dx/c_anarts.h"
#include "contests/dx/c_bartg_spring.h"
#include "contests/dx/c_epc_ww_dx.h"
#include "contests/dx/c_eu_psk_dx.h"
#include "contests/dx/c_tara_psk.h"
#include "contests/dx/c_scc_rtty.h"
#include "contests/dx/c_wwpmc.h"
#include "contests/dx/c_ukdx.h"
#include "contests/dx/c_iota.h"
#include "contests/dx/c_rsgb2128.h"
#include "contests/dx/c_rsgb160.h"
#include "contests/dx/c_lz_dx.h"
#include "contests/dx/c_bsci.h"
#include "contests/dx/c_ha_dx.h"
#include "contests/dx/c_yu_dx.h"
#include "contests/dx/c_trc_dx.h"
#include "contests/dx/c_yo_hf_dx.h"
#include "contests/dx/c_rsgb_jubilee.h"
#include "contests/dx/c_wae.h"
#include "contests/dx/c_wag.h"
#include "contests/dx/c_darc10m.h"
#include "contests/dx/c_helvetia.h"
#include "contests/dx/c_okom_dx.h"
#include "contests/dx/c_sp_dx.h"
#include "contests/dx/c_xe_rtty.h"
#include "contests/dx/c_yv.h"
#include "contests/dx/c_jidx.h"
#include "contests/dx/c_aa.h"
#include "contests/dx/c_cva_dx.h"
#include "contests/dx/c_jt_dx.h"
#include "contests/dx/c_holyland.h"
#include "contests/dx/c_pacc.h"
#include "contests/dx/c_ref.h"
#include "contests/dx/c_uba_dx.h"
#include "contests/dx/c_portugal.h"
#include "contests/dx/c_ari_dx.h"
#include "contests/dx/c_king_ea.h"
#include "contests/regional/c_fd_reg1.h"
#include "contests/regional/c_arrl_ss.h"
#include "contests/regional/c_arrl_rr.h"
#include "contests/regional/c_arrl_sru.h"
#include "contests/regional/c_na_sprint.h"
#include "contests/regional/c_na_qso.h"
#include "contests/regional/c_cw_clubs.h"
#include "contests/regional/c_member_clubs.h"
#include "contests/regional/c_naval.h"
#include "contests/regional/c_clara.h"
#include "contests/regional/c_eqso.h"
#include "contests/regional/c_ap_sprint.h"
#include "contests/regional/c_ja_domestic.h"
#include "contests/regional/c_baltic.h"
#include "contests/regional/c_sylra.h"
#include "contests/regional/c_nrau.h"
#include "contests/regional/c_makro_rtty.h"
#include "contests/regional/c_vhf_cfo.h"
#include "contests/regional/c_vhf_reg1.h"
#include "contests/regional/c_uksmg.h"
#include "contests/regional/c_ddfm50.h"
#include "contests/regional/c_regio_vhf.h"
#include "contests/regional/c_rf_champ.h"
#include "contests/regional/c_ru_cup_rtty.h"
#include "contests/regional/c_as_ru_champ.h"
#include "contests/regional/c_rcc.h"
#include "contests/regional/c_rfc.h"
#include "contests/regional/c_fd.h"
#include "contests/regional/c_arrl_vhf.h"
#include "contests/regional/c_tara_grid.h"
#include "contests/regional/c_brevant.h"
#include "contests/regional/c_qso_party.h"
#include "contests/regional/c_eu_sprint.h"
#include "contests/regional/c_euhfc.h"
#include "contests/regional/c_pabeker.h"
#include "contests/regional/c_ubaon.h"
#include "contests/regional/c_nrrl.h"
#include "contests/regional/c_cncw.h"
#include "contests/regional/c_cme.h"
#include "contests/regional/c_rsgb_short.h"
#include "contests/regional/c_ua2qp.h"
#include "contests/regional/c_rus_ylom.h"
#include "contests/regional/c_epc_psk63.h"
#include "contests/regional/c_bfrr_champ.h"
#include "contests/regional/c_ukr_champ.h"
#include "contests/regional/c_obru.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "logdb/country.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/section_lists.h"
#include "platform/msg_box.h"

namespace SetupContests {

namespace {

// Each key of a contest name and the rules class that scores it.
const std::vector<FactoryKey> kFactoryKeys = {
    {"9ACW", "C9ACW"},
    {"ALLASIACW", "CAA"},
    {"ALLASIASSB", "CAA"},
    {"AGCW", "CAGCW"},
    {"ANATOLRTTY", "CAnatRTTY"},
    {"ANARTSRTTY", "CAnarts"},
    {"DRCGWWRTTY", "CAnarts"},
    {"APSCW", "CAPSprint"},
    {"APSSSB", "CAPSprint"},
    {"ARCI", "CArci"},
    {"ARIDX", "CARIDx"},
    {"ARRLDXSSB", "CArrlDx"},
    {"ARRLDXCW", "CArrlDx"},
    {"ARRLRTTY", "CArrlRtty"},
    {"ARRL-SCR", "cArrlSru"},
    {"ARRL10M", "CArrl10m"},
    {"ARRLVHFJAN", "CARRLVHF"},
    {"ARRLVHFJUN", "CARRLVHF"},
    {"ARRLVHFSEP", "CARRLVHF"},
    {"CQWWVHF", "CARRLVHF"},
    {"ARRLUHFAUG", "CARRLVHF"},
    {"ARRL160", "CArrl160"},
    {"ASRUCHAMP", "CAsRuChamp"},
    {"BARTGSRTTY", "CBARTGSpring"},
    {"BARTGRTTYS", "CBARTGSprint"},
    {"DMCRTTY", "CBARTGSprint"},
    {"BAR75RTTYS", "CBARTGSprint"},
    {"BALTIC", "CBaltic"},
    {"BFRRCHCW", "CBFRRChamp"},
    {"BFRRCHSSB", "CBFRRChamp"},
    {"BSCI", "CBSCI"},
    {"CVADXCW", "CCVADX"},
    {"CVADXSSB", "CCVADX"},
    {"CQM", "CCQM"},
    {"CQMMDX", "CCQMMDX"},
    {"CQSASSB", "CCQSA"},
    {"CQWPXCW", "CCqWpx"},
    {"CQWPXSSB", "CCqWpx"},
    {"CQWPXRTTY", "CCqWpx"},
    {"CQWWCW", "CCqWw"},
    {"CQWWSSB", "CCqWw"},
    {"CQWWRTTY", "CCqWw"},
    {"GACW", "CCqWw"},
    {"CQ160CW", "CCQ160"},
    {"CQ160SSB", "CCQ160"},
    {"CISDXCW", "CCISDX"},
    {"CISDXSSB", "CCISDX"},
    {"CISDXRTTY", "CCISDX"},
    {"CISDXQPSK", "CCISDX"},
    {"CLARA", "CCLARA"},
    {"CME", "CCME"},
    {"CNCW", "CCNCW"},
    {"CWJFMM", "CCWJFMM"},
    {"CWOPS", "CCWOPS"},
    {"FOCBWQP", "CCWOPS"},
    {"CWOPSOPEN", "CCWOPS"},
    {"DARC10M", "CDARC10M"},
    {"DARC10MDIG", "CDARC10M"},
    {"DIGCW", "CDIG"},
    {"DIGSSB", "CDIG"},
    {"DLDXRTTY", "CDLDX"},
    {"DDFM50", "CDDFM50"},
    {"DRUZHBA", "CDruzhba"},
    {"DX", "CDx"},
    {"EARTTY", "CEARtty"},
    {"EAPSK", "CEARtty"},
    {"EQSO", "CEQSO"},
    {"EUHFC", "CEUHFC"},
    {"KVP", "CEUHFC"},
    {"EPCWWDX", "CEPCWWDX"},
    {"EUPSKDX", "CEUPSKDX"},
    {"EPCPSK63QP", "CEPCPSK63"},
    {"EPCRUDX", "CEPCRUDX"},
    {"EUSCW", "CEUSprint"},
    {"EUSSSB", "CEUSprint"},
    {"FD", "CFd"},
    {"FDREG1", "CFdReg1"},
    {"NRRLNFD", "CFdReg1"},
    {"FOCCW", "CFOC"},
    {"NALVOCUP", "CNALVOCUP"},
    {"HADX", "CHADX"},
    {"HBC", "CHBC"},
    {"HELVETIA", "CHelvetia"},
    {"HOLYLAND", "CHOLYLAND"},
    {"HSCCW", "CHSCCW"},
    {"IARU", "CIaru"},
    {"IOTA", "CIOTA"},
    {"JADOMESTIC", "CJADOMESTIC"},
    {"JARTSWWRTY", "CJARTSWW"},
    {"JIDXCW", "CJIDX"},
    {"JIDXSSB", "CJIDX"},
    {"JTDX", "CJTDx"},
    {"JTDXRTTY", "CJTDx"},
    {"KINGEACW", "CKINGEA"},
    {"KINGEASSB", "CKINGEA"},
    {"LOTWRTTY", "CLotW"},
    {"LOTWCW", "CLotW"},
    {"LOTWSSB", "CLotW"},
    {"LZDX", "CLZDX"},
    {"MAKRORTTY", "CMAKRORTTY"},
    {"NAQPCW", "CNaQso"},
    {"NAQPSSB", "CNaQso"},
    {"NAQPRTTY", "CNaQso"},
    {"NAURYZDX", "CNaur"},
    {"NAVAL", "CNaval"},
    {"NRAUCW", "CNRAU"},
    {"NRAUSSB", "CNRAU"},
    {"NRAU10M", "CNRAU"},
    {"NRAUVHF", "CNRAU"},
    {"NRRLVINTER", "CNRRL"},
    {"NRRLFYLKE", "CNRRL"},
    {"OCEANIACW", "COceania"},
    {"OCEANIASSB", "COceania"},
    {"OKOMDX", "COKOMDX"},
    {"OKDXRTTY", "COKDXRTTY"},
    {"PABEKERCW", "CPABEKER"},
    {"PABEKERSSB", "CPABEKER"},
    {"PACC", "CPacc"},
    {"PORTUGAL", "CPortugal"},
    {"QCWAQSO", "CQCWAQSO"},
    {"QSOPARTY", "CQSOPartyNR"},
    {"RAC", "CRAC"},
    {"OBRU", "COBRU"},
    {"RCCCUP", "CRCC"},
    {"RDAC", "CRDAC"},
    {"REFCW", "CREF"},
    {"REFSSB", "CREF"},
    {"REGIOVHF", "CREGIOVHF"},
    {"RFCCW", "CRFC"},
    {"RFCSSB", "CRFC"},
    {"RFCDIGI", "CRFC"},
    {"RFCHAMPCW", "CRFChamp"},
    {"RFCHAMPSSB", "CRFChamp"},
    {"VESKCUP", "CVESKCUP"},
    {"ROPOCO", "CROPOCO"},
    {"LZOPEN", "CROPOCO"},
    {"LZFIELD60", "CROPOCO"},
    {"LZDOMESTIC", "CROPOCO"},
    {"RRCW", "CArrlRR"},
    {"RRSSB", "CArrlRR"},
    {"RRRTTY", "CArrlRR"},
    {"RRTC", "CRRTC"},
    {"RRTCT", "CRRTC"},
    {"RSGB160CW", "CRSGB160"},
    {"RSGB1ST160", "CRSGB160"},
    {"RSGB2ND160", "CRSGB160"},
    {"RSGB2128", "CRSGB2128"},
    {"RSGB80MCC", "CRSGB80MCC"},
    {"RSGBJUBILE", "CRSGBJubilee"},
    {"RSGBBERU", "CRSGBJubilee"},
    {"RSGBLP", "CRSGBLP"},
    {"RUSSIANDX", "CRusDx"},
    {"RUSDXRTTY", "CRusDx"},
    {"RUSDXPSK", "CRusDx"},
    {"KPC", "CRusDx"},
    {"RUSYLOM", "CRusYLOM"},
    {"RUCUPRTTY", "CRUCupRTTY"},
    {"SACCW", "cSAC"},
    {"SACSSB", "cSAC"},
    {"SARTGNYRTY", "CSartgNYRTY"},
    {"SARTGRTTY", "CSARTGRTTY"},
    {"SCCRTTY", "CSccRTTY"},
    {"SPDX", "CSPDx"},
    {"SPDXRTTY", "CSPDx"},
    {"SPRINTCW", "CNASprint"},
    {"SPRINTSSB", "CNASprint"},
    {"SPRINTRTTY", "CNASprint"},
    {"SPRINTLADD", "CNASprint"},
    {"SPRINTNS", "CNASprint"},
    {"SSCW", "CArrlSs"},
    {"SSSSB", "CArrlSs"},
    {"BREVANT", "CBrevant"},
    {"SYLRA", "CSYLRA"},
    {"TARAGRID", "CTaraGrid"},
    {"TARAPSK", "CTaraPSKR"},
    {"TARARTTY", "CTaraRtty"},
    {"TRCDX", "CTRCDX"},
    {"UA2QP", "CUA2QP"},
    {"UBACW", "CUbaDx"},
    {"UBASSB", "CUbaDx"},
    {"UBAON", "CUBAON"},
    {"UBASPRING", "CUBAON"},
    {"UBAWINTER", "CUBAON"},
    {"UKDXCW", "CUKDX"},
    {"UKDXSSB", "CUKDX"},
    {"UKDXRTTY", "CUKDX"},
    {"UKRAINDX", "CUkrainian"},
    {"UKRAINDIGI", "CUkrainian"},
    {"UKRAINRTTY", "CUkrainian"},
    {"UKRCHRTTY", "CUkrChamp"},
    {"UKRCHCW", "CUkrChamp"},
    {"UKRCHSSB", "CUkrChamp"},
    {"UKRRTTYOPN", "CUkrChamp"},
    {"UKRCUPLP", "CUkrChamp"},
    {"UNDX", "CUNDXC"},
    {"UKSMG", "CUKSMG"},
    {"VHFREG1", "CVHFREG1"},
    {"VHFHELV26", "CVHFREG1"},
    {"VHFHGOB", "CVHFREG1"},
    {"VHFNAC", "CVHFREG1"},
    {"VHFCFO", "CVHFCFO"},
    {"VHFVESKCUP", "CVHFCFO"},
    {"DRESKRTTY", "CDreskRTTY"},
    {"WAECW", "CWAE"},
    {"WAESSB", "CWAE"},
    {"WAERTTY", "CWAE"},
    {"WAG", "CWAG"},
    {"WRTC", "CWRTC2010"},
    {"WWPMC", "CWWPMC"},
    {"WWIH", "CWWIH"},
    {"XERTTY", "CXERTTY"},
    {"XMAS", "CXMAS"},
    {"YOHFDX", "CYOHFDX"},
    {"YUDX", "CYUDX"},
    {"YV", "CYV"},
};

// The classes whose Initialize writes their contests' rows at database opening, in this order.
// The few factory classes missing here bring their rows with the shipped database and rewrite
// them whenever their contest is loaded.
const QStringList kRegistrationOrder = {
    "C9ACW",
    "CAGCW",
    "CAPSprint",
    "CAnatRTTY",
    "CAnarts",
    "CArci",
    "CARIDx",
    "CArrlRR",
    "CArrlRtty",
    "cArrlSru",
    "CARRLVHF",
    "CArrl160",
    "CAsRuChamp",
    "CBaltic",
    "CBARTGSpring",
    "CBARTGSprint",
    "CBFRRChamp",
    "CBSCI",
    "CCVADX",
    "CCQ160",
    "CDDFM50",
    "CDIG",
    "CEARtty",
    "CCQM",
    "CCQMMDX",
    "CCQSA",
    "CCqWpx",
    "CCqWw",
    "CCISDX",
    "CCLARA",
    "CCME",
    "CCNCW",
    "CDARC10M",
    "CDLDX",
    "CCWJFMM",
    "CCWOPS",
    "CDruzhba",
    "CDx",
    "CEPCWWDX",
    "CEQSO",
    "CEUPSKDX",
    "CEPCPSK63",
    "CEPCRUDX",
    "CEUSprint",
    "CEUHFC",
    "CFdReg1",
    "CFOC",
    "CNALVOCUP",
    "CHADX",
    "CHBC",
    "CHelvetia",
    "CHOLYLAND",
    "CHSCCW",
    "CIaru",
    "CIOTA",
    "CJADOMESTIC",
    "CJARTSWW",
    "CJIDX",
    "CJTDx",
    "CKINGEA",
    "CLotW",
    "CLZDX",
    "CMAKRORTTY",
    "CNaQso",
    "CNASprint",
    "CNaur",
    "CNaval",
    "CNRAU",
    "CNRRL",
    "COceania",
    "COKOMDX",
    "COKDXRTTY",
    "CPABEKER",
    "CPacc",
    "CPortugal",
    "CQCWAQSO",
    "CQSOPartyNR",
    "CRAC",
    "COBRU",
    "CRDAC",
    "CRCC",
    "CREF",
    "CREGIOVHF",
    "CRFC",
    "CRFChamp",
    "CVESKCUP",
    "CROPOCO",
    "CRRTC",
    "CRSGB80MCC",
    "CRSGB160",
    "CRSGB2128",
    "CRSGBLP",
    "CRSGBJubilee",
    "CRusDx",
    "CRUCupRTTY",
    "CRusYLOM",
    "cSAC",
    "CSPDx",
    "CSartgNYRTY",
    "CSARTGRTTY",
    "CSccRTTY",
    "CBrevant",
    "CSYLRA",
    "CTaraPSKR",
    "CTaraGrid",
    "CTaraRtty",
    "CTRCDX",
    "CUA2QP",
    "CUbaDx",
    "CUBAON",
    "CUKDX",
    "CUkrainian",
    "CUkrChamp",
    "CUKSMG",
    "CUNDXC",
    "CVHFREG1",
    "CVHFCFO",
    "CDreskRTTY",
    "CWAE",
    "CWAG",
    "CXERTTY",
    "CXMAS",
    "CWWPMC",
    "CWWIH",
    "CWRTC2010",
    "CYOHFDX",
    "CYUDX",
    "CYV",
};

// Names that the general-logging class serves without a word, though the table has no row
// for most of them.
const QStringList kGeneralLoggingKeys = {"DX",        "DXSERIAL",  "DXPEDITION", "DXSATELLIT",
                                         "VHFDX",     "VHFSERIAL", "RSGBAFS-C",  "RSGBAFS-S",
                                         "RSGBCLUB",  "MINITESTCW", "DELETEDQS"};

using Creator = std::unique_ptr<IContest> (*)();

// Returns the base pointer rather than unique_ptr<Rules>, so that every instantiation has the one
// signature Creator asks for and its address fits the map. A rules class needs a constructor
// without arguments to be used here.
template <class Rules>
std::unique_ptr<IContest> Make() {
    return std::make_unique<Rules>();
}

// The rules classes this program holds, by class name. A class joins the factory by one line
// here (and its header above).
const std::map<QString, Creator>& Creators() {
    // Built at the first call and kept for the life of the program. The class name is written
    // twice in each row, as text and as template argument, and the compiler does not compare the
    // two: a mistyped text makes the class unfindable for both name tables above.
    static const std::map<QString, Creator> creators = {
        {QStringLiteral("CDx"), &Make<CDx>},
        {QStringLiteral("CCqWw"), &Make<CCqWw>},
        {QStringLiteral("CCqWpx"), &Make<CCqWpx>},
        {QStringLiteral("CArrlDx"), &Make<CArrlDx>},
        {QStringLiteral("CIaru"), &Make<CIaru>},
        {QStringLiteral("CWRTC2010"), &Make<CWRTC2010>},
        {QStringLiteral("CCQSA"), &Make<CCQSA>},
        {QStringLiteral("CHBC"), &Make<CHBC>},
        {QStringLiteral("CCQMMDX"), &Make<CCQMMDX>},
        {QStringLiteral("COceania"), &Make<COceania>},
        {QStringLiteral("C9ACW"), &Make<C9ACW>},
        {QStringLiteral("CWWIH"), &Make<CWWIH>},
        {QStringLiteral("CFdReg1"), &Make<CFdReg1>},
        {QStringLiteral("CCISDX"), &Make<CCISDX>},
        {QStringLiteral("CUkrainian"), &Make<CUkrainian>},
        {QStringLiteral("CRRTC"), &Make<CRRTC>},
        {QStringLiteral("CUNDXC"), &Make<CUNDXC>},
        {QStringLiteral("CNALVOCUP"), &Make<CNALVOCUP>},
        {QStringLiteral("CNaur"), &Make<CNaur>},
        {QStringLiteral("CCQ160"), &Make<CCQ160>},
        {QStringLiteral("CArrl10m"), &Make<CArrl10m>},
        {QStringLiteral("CArrl160"), &Make<CArrl160>},
        {QStringLiteral("CArrlRtty"), &Make<CArrlRtty>},
        {QStringLiteral("CTaraRtty"), &Make<CTaraRtty>},
        {QStringLiteral("CRAC"), &Make<CRAC>},
        {QStringLiteral("CLotW"), &Make<CLotW>},
        {QStringLiteral("CRusDx"), &Make<CRusDx>},
        {QStringLiteral("CCQM"), &Make<CCQM>},
        {QStringLiteral("CRDAC"), &Make<CRDAC>},
        {QStringLiteral("CDruzhba"), &Make<CDruzhba>},
        {QStringLiteral("CVESKCUP"), &Make<CVESKCUP>},
        {QStringLiteral("CEPCRUDX"), &Make<CEPCRUDX>},
        {QStringLiteral("CSARTGRTTY"), &Make<CSARTGRTTY>},
        {QStringLiteral("CAnatRTTY"), &Make<CAnatRTTY>},
        {QStringLiteral("CDLDX"), &Make<CDLDX>},
        {QStringLiteral("CJARTSWW"), &Make<CJARTSWW>},
        {QStringLiteral("cSAC"), &Make<cSAC>},
        {QStringLiteral("CSartgNYRTY"), &Make<CSartgNYRTY>},
        {QStringLiteral("CEARtty"), &Make<CEARtty>},
        {QStringLiteral("COKDXRTTY"), &Make<COKDXRTTY>},
        {QStringLiteral("CBARTGSprint"), &Make<CBARTGSprint>},
        {QStringLiteral("CDreskRTTY"), &Make<CDreskRTTY>},
        {QStringLiteral("CAnarts"), &Make<CAnarts>},
        {QStringLiteral("CBARTGSpring"), &Make<CBARTGSpring>},
        {QStringLiteral("CEPCWWDX"), &Make<CEPCWWDX>},
        {QStringLiteral("CEUPSKDX"), &Make<CEUPSKDX>},
        {QStringLiteral("CTaraPSKR"), &Make<CTaraPSKR>},
        {QStringLiteral("CSccRTTY"), &Make<CSccRTTY>},
        {QStringLiteral("CWWPMC"), &Make<CWWPMC>},
        {QStringLiteral("CUKDX"), &Make<CUKDX>},
        {QStringLiteral("CIOTA"), &Make<CIOTA>},
        {QStringLiteral("CRSGB2128"), &Make<CRSGB2128>},
        {QStringLiteral("CRSGB160"), &Make<CRSGB160>},
        {QStringLiteral("CLZDX"), &Make<CLZDX>},
        {QStringLiteral("CBSCI"), &Make<CBSCI>},
        {QStringLiteral("CHADX"), &Make<CHADX>},
        {QStringLiteral("CYUDX"), &Make<CYUDX>},
        {QStringLiteral("CTRCDX"), &Make<CTRCDX>},
        {QStringLiteral("CYOHFDX"), &Make<CYOHFDX>},
        {QStringLiteral("CRSGBJubilee"), &Make<CRSGBJubilee>},
        {QStringLiteral("CArrlSs"), &Make<CArrlSs>},
        {QStringLiteral("CArrlRR"), &Make<CArrlRR>},
        {QStringLiteral("cArrlSru"), &Make<cArrlSru>},
        {QStringLiteral("CNASprint"), &Make<CNASprint>},
        {QStringLiteral("CNaQso"), &Make<CNaQso>},
        {QStringLiteral("CNaval"), &Make<CNaval>},
        {QStringLiteral("CCLARA"), &Make<CCLARA>},
        {QStringLiteral("CEQSO"), &Make<CEQSO>},
        {QStringLiteral("CAPSprint"), &Make<CAPSprint>},
        {QStringLiteral("CJADOMESTIC"), &Make<CJADOMESTIC>},
        {QStringLiteral("CQSOPartyNR"), &Make<CQSOPartyNR>},
        {QStringLiteral("CWAE"), &Make<CWAE>},
        {QStringLiteral("CWAG"), &Make<CWAG>},
        {QStringLiteral("CDARC10M"), &Make<CDARC10M>},
        {QStringLiteral("CHelvetia"), &Make<CHelvetia>},
        {QStringLiteral("COKOMDX"), &Make<COKOMDX>},
        {QStringLiteral("CSPDx"), &Make<CSPDx>},
        {QStringLiteral("CXERTTY"), &Make<CXERTTY>},
        {QStringLiteral("CYV"), &Make<CYV>},
        {QStringLiteral("CJIDX"), &Make<CJIDX>},
        {QStringLiteral("CAA"), &Make<CAA>},
        {QStringLiteral("CCVADX"), &Make<CCVADX>},
        {QStringLiteral("CJTDx"), &Make<CJTDx>},
        {QStringLiteral("CHOLYLAND"), &Make<CHOLYLAND>},
        {QStringLiteral("CPacc"), &Make<CPacc>},
        {QStringLiteral("CREF"), &Make<CREF>},
        {QStringLiteral("CUbaDx"), &Make<CUbaDx>},
        {QStringLiteral("CPortugal"), &Make<CPortugal>},
        {QStringLiteral("CARIDx"), &Make<CARIDx>},
        {QStringLiteral("CKINGEA"), &Make<CKINGEA>},
        {QStringLiteral("CCWOPS"), &Make<CCWOPS>},
        {QStringLiteral("CFOC"), &Make<CFOC>},
        {QStringLiteral("CArci"), &Make<CArci>},
        {QStringLiteral("CQCWAQSO"), &Make<CQCWAQSO>},
        {QStringLiteral("CAGCW"), &Make<CAGCW>},
        {QStringLiteral("CDIG"), &Make<CDIG>},
        {QStringLiteral("CHSCCW"), &Make<CHSCCW>},
        {QStringLiteral("CXMAS"), &Make<CXMAS>},
        {QStringLiteral("CCWJFMM"), &Make<CCWJFMM>},
        {QStringLiteral("CBaltic"), &Make<CBaltic>},
        {QStringLiteral("CSYLRA"), &Make<CSYLRA>},
        {QStringLiteral("CNRAU"), &Make<CNRAU>},
        {QStringLiteral("CMAKRORTTY"), &Make<CMAKRORTTY>},
        {QStringLiteral("CVHFCFO"), &Make<CVHFCFO>},
        {QStringLiteral("CVHFREG1"), &Make<CVHFREG1>},
        {QStringLiteral("CUKSMG"), &Make<CUKSMG>},
        {QStringLiteral("CDDFM50"), &Make<CDDFM50>},
        {QStringLiteral("CREGIOVHF"), &Make<CREGIOVHF>},
        {QStringLiteral("CRFChamp"), &Make<CRFChamp>},
        {QStringLiteral("CRUCupRTTY"), &Make<CRUCupRTTY>},
        {QStringLiteral("CAsRuChamp"), &Make<CAsRuChamp>},
        {QStringLiteral("CRCC"), &Make<CRCC>},
        {QStringLiteral("CRFC"), &Make<CRFC>},
        {QStringLiteral("CFd"), &Make<CFd>},
        {QStringLiteral("CARRLVHF"), &Make<CARRLVHF>},
        {QStringLiteral("CTaraGrid"), &Make<CTaraGrid>},
        {QStringLiteral("CBrevant"), &Make<CBrevant>},
        {QStringLiteral("CEUSprint"), &Make<CEUSprint>},
        {QStringLiteral("CEUHFC"), &Make<CEUHFC>},
        {QStringLiteral("CPABEKER"), &Make<CPABEKER>},
        {QStringLiteral("CUBAON"), &Make<CUBAON>},
        {QStringLiteral("CNRRL"), &Make<CNRRL>},
        {QStringLiteral("CCNCW"), &Make<CCNCW>},
        {QStringLiteral("CCME"), &Make<CCME>},
        {QStringLiteral("CRSGB80MCC"), &Make<CRSGB80MCC>},
        {QStringLiteral("CRSGBLP"), &Make<CRSGBLP>},
        {QStringLiteral("CROPOCO"), &Make<CROPOCO>},
        {QStringLiteral("CUA2QP"), &Make<CUA2QP>},
        {QStringLiteral("CRusYLOM"), &Make<CRusYLOM>},
        {QStringLiteral("CEPCPSK63"), &Make<CEPCPSK63>},
        {QStringLiteral("CBFRRChamp"), &Make<CBFRRChamp>},
        {QStringLiteral("CUkrChamp"), &Make<CUkrChamp>},
        {QStringLiteral("COBRU"), &Make<COBRU>},
    };
    return creators;
}

// Makes one loader for each section list step of the database code, in the order of the steps,
// which is also the order in which LoadSectionLists runs them. Called for the first filling of the
// shared list and again by RestoreSectionLoaders.
std::vector<SectionLoader> MakeSectionLoaders() {
    std::vector<SectionLoader> loaders;
    // The lambda keeps a reference to the step and not a copy, and it runs long after this loop
    // has ended. The list behind SectionListSteps must therefore outlive the loaders and must not
    // be reallocated while they exist.
    for (const DBInterface::SectionListStep& step : DBInterface::SectionListSteps())
        loaders.push_back({QString::fromLatin1(step.name), QString::fromLatin1(step.file),
                           QString::fromLatin1(step.type), [&step] { DBInterface::RunSectionListStep(step); }});
    return loaders;
}

// The one report of the process, handed out writable for LoadSectionLists; other code gets the
// same object read-only through LastSectionLoadReport. It is empty until the first load.
QList<SectionLoadReport>& LastReport() {
    static QList<SectionLoadReport> report;
    return report;
}

// The user-defined contest whose file's Name, upper-cased as table Contest keeps it, is the
// contest name; null when none.
// Without any user-defined contest file the operator is told that the contest can not be
// configured, else that its file is missing.
std::unique_ptr<IContest> FindUserDefinedContest(const QString& name) {
    // With the hook not set, as after RemoveHooks, the list stays empty, which leads to the first
    // of the two messages below.
    const QStringList files = gUserDefinedContests.fileNames ? gUserDefinedContests.fileNames() : QStringList();
    for (const QString& path : files) {
        // A listed path may no longer be a file on disk, so it is passed over before its content
        // is asked for.
        if (!QFileInfo(path).isFile()) continue;
        // The whole contest name is compared here, not the key cut at the blank, so a user-defined
        // contest may have a name with blanks in it.
        if (!UserDefContest::IsFileOfContest(path, name)) continue;
        if (gUserDefinedContests.load) {
            // A null result does not end the search: the next file with the same contest name
            // still gets its turn. The first file that loads wins, so the order of the paths
            // decides between duplicates.
            if (auto rules = gUserDefinedContests.load(path)) return rules;
        }
    }
    // The operator sees a message only after the whole list was tried without result. The caller
    // then goes on with general logging, so the message is the one sign that the wanted rules are
    // not in use.
    if (files.isEmpty())
        MsgBox(QStringLiteral("This contest can not be configured. Perhaps User Defined Contest file for ") + name +
                   QStringLiteral(" contest is missing."),
               vbCritical, QStringLiteral("Contest not found."));
    else
        MsgBox(QStringLiteral("User Defined Contest file for ") + name + QStringLiteral(" contest is missing."),
               vbCritical, QStringLiteral("File was not found."));
    // Null tells CreateContestObject to fall back; it is not passed on to the caller of that
    // function.
    return nullptr;
}

}  // namespace

// The fallback rules, made directly and not through the name tables, so that this works for any
// name, even an empty one.
std::unique_ptr<IContest> CreateGeneralLoggingContest() { return std::make_unique<CDx>(); }

// Tries four sources in a fixed order: the class table, the general-logging names, the
// user-defined files and at last general logging again. The result is never null. The object is
// only constructed here; Initialize is not called, which is the task of InitializeContestPlugIn.
std::unique_ptr<IContest> CreateContestObject(const QString& name) {
    // Only the part before the blank is looked up in the tables, so text after it does not change
    // the class: "CQWWCW" followed by a blank and more words still gives the key CQWWCW, then the
    // class name CCqWw, then a new CCqWw object.
    const QString key = TovoLoggerCommon::TextBefore(name, QStringLiteral(" "));
    // An unknown key gives an empty class name, which has no creator and so gives null. A key
    // whose class has no creator ends the same way, and both go on to the next source.
    if (auto rules = CreateRulesClass(ClassOfKey(key))) return rules;
    // Must stand before the search of the files, because that search shows a message when it
    // fails. The key DXSERIAL, for example, has no row in the class table but is in the
    // general-logging list, so it gets a CDx object without a word. An empty name is also served
    // here and raises no message.
    if (IsGeneralLoggingKey(key) || name.isEmpty()) return CreateGeneralLoggingContest();
    if (auto rules = FindUserDefinedContest(name)) return rules;
    // Reached after the operator has been told that no file was found, so that logging can still
    // go on.
    return CreateGeneralLoggingContest();
}

// Each call makes a new ContestPlugInAPI and gives the rules shared ownership of it, so the object
// lives on after this call if the rules keep the pointer. Nothing is caught here: an exception
// from Initialize reaches the caller, which is what lets RegisterBuiltInContests roll a class
// back.
void InitializeContestPlugIn(IContest& rules) { rules.Initialize(std::make_shared<ContestPlugInAPI>()); }

// Runs Initialize on a fresh object of each class in kRegistrationOrder and afterwards registers
// the user-defined contests. It is meant for the opening of the database, where the hook set by
// InstallHooks calls it. A failing class does not stop the rest and is not reported.
void RegisterBuiltInContests() {
    // Every row a class writes is kept together, or none of them when the class fails.
    auto registerClass = [](const QString& className) {
        // The try stands outside the transaction of the class: the exception has to leave
        // OneTransaction first for the rows to be taken back, and is stopped only after that.
        // Caught further in, the half-written rows would be kept.
        try {
            auto rules = CreateRulesClass(className);
            // A name in the order list without a creator is skipped silently, so the list may name
            // a class before it is built.
            if (!rules) return;
            if (DBInterface::gLogDatabase) {
                // This transaction lies inside the one that registerAll runs in. If the third
                // class throws, its own rows go, the rows of the first two stay, and the fourth
                // class is tried next.
                DBInterface::OneTransaction(*DBInterface::gLogDatabase, [&] { InitializeContestPlugIn(*rules); });
            } else {
                // Without an open log database there is nothing to group, but Initialize still
                // runs.
                InitializeContestPlugIn(*rules);
            }
        } catch (const std::exception&) {
        }
    };
    // One transaction for all of them: a single commit instead of one per row.
    auto registerAll = [&] {
        // No exception derived from std::exception comes out of registerClass, so one failing
        // class can not make the outer transaction take back all the others.
        for (const QString& className : kRegistrationOrder) registerClass(className);
    };
    if (DBInterface::gLogDatabase)
        DBInterface::OneTransaction(*DBInterface::gLogDatabase, registerAll);
    else
        registerAll();
    // The user-defined contests come after the built-in ones and outside their transaction, so a
    // failure here leaves the built-in rows untouched. The hook is tested first because it is
    // empty until InstallHooks has run.
    try {
        if (gUserDefinedContests.registerAll) gUserDefinedContests.registerAll();
    } catch (const std::exception&) {
    }
}

// Runs the loaders in order and records one entry for each of them, whatever the outcome. The
// caller gets no error back and has to look at LastSectionLoadReport to learn which lists are in
// place.
void LoadSectionLists() {
    QList<SectionLoadReport>& report = LastReport();
    // The report is shared and outlives the call, so entries of an earlier run must go first. A
    // reference obtained from LastSectionLoadReport before this call sees the change too.
    report.clear();
    auto runAll = [&] {
        // This walks the shared list itself, not a copy. A loader must therefore not call
        // RestoreSectionLoaders, which would replace the list under the loop.
        for (const SectionLoader& loader : SectionLoaders()) {
            // Each step starts as NotLoaded and keeps that result when its loader holds no
            // function, as after SetSectionLoader with an empty one. That is how a step that was
            // skipped differs from one that failed.
            SectionLoadReport step{loader.name, SectionLoadResult::NotLoaded, {}};
            if (loader.load) {
                try {
                    // A failing step takes back only its own changes.
                    if (DBInterface::gLogDatabase)
                        DBInterface::OneTransaction(*DBInterface::gLogDatabase, loader.load);
                    else
                        loader.load();
                    // Set only after the step's own transaction has returned without an exception.
                    // With a database open, the outer transaction around all steps is still
                    // running at this point.
                    step.result = SectionLoadResult::Loaded;
                } catch (const std::exception& e) {
                    // The exception ends here, so the outer transaction goes on with the next list
                    // and keeps the lists loaded before. The text is stored in the report and also
                    // written to the trace, under the name of the loader.
                    step.result = SectionLoadResult::Failed;
                    step.error = QString::fromUtf8(e.what());
                    TovoLoggerCommon::TraceLine(loader.name + QStringLiteral(": ") + step.error,
                                                TovoLoggerCommon::kTraceGeneral);
                }
            }
            // Stands outside the test and the try, so skipped and failed steps are entered as well
            // and the report has the same order and length as the list of loaders.
            report.append(step);
        }
    };
    // One commit for every list instead of one per list.
    if (DBInterface::gLogDatabase)
        DBInterface::OneTransaction(*DBInterface::gLogDatabase, runAll);
    else
        runAll();
}

const std::vector<FactoryKey>& FactoryKeys() { return kFactoryKeys; }

// Searches the table from the top and returns the class name of the first equal key, or an empty
// string when there is none. The comparison is exact, including upper and lower case: "WAERTTY"
// gives "CWAE", while "waertty" gives "". Several keys may share a class, so the way back from
// class to key is not unique.
QString ClassOfKey(const QString& key) {
    for (const FactoryKey& k : kFactoryKeys) {
        if (key == QLatin1String(k.key)) return QString::fromLatin1(k.className);
    }
    return {};
}

// Exact and case-sensitive like ClassOfKey. CreateContestObject asks this only after the class
// table gave no object, so the entry DX, which is in both lists, is already served by its table
// row.
bool IsGeneralLoggingKey(const QString& key) { return kGeneralLoggingKeys.contains(key); }

const QStringList& RegistrationOrder() { return kRegistrationOrder; }

// Answers from the creator map without making an object, so it is cheap and runs no constructor.
bool IsClassBuilt(const QString& className) { return Creators().count(className) > 0; }

// Makes a new object at each call, owned by the caller, and returns null for a name without a
// creator, including the empty name that ClassOfKey gives for an unknown key. Callers must test
// the result.
std::unique_ptr<IContest> CreateRulesClass(const QString& className) {
    const auto it = Creators().find(className);
    return it == Creators().end() ? nullptr : it->second();
}

// Compares the key table with the creator map and returns the keys, in table order, that lead to
// no object. An empty list means that the two tables agree. A key listed here would be treated by
// CreateContestObject as if it had no row.
QStringList KeysWithoutClass() {
    QStringList keys;
    for (const FactoryKey& k : kFactoryKeys) {
        if (!IsClassBuilt(QString::fromLatin1(k.className))) keys.append(QString::fromLatin1(k.key));
    }
    return keys;
}

// The list is made at the first call and then shared; the reference is writable, so changes made
// through it hold for every later LoadSectionLists until RestoreSectionLoaders.
std::vector<SectionLoader>& SectionLoaders() {
    static std::vector<SectionLoader> loaders = MakeSectionLoaders();
    return loaders;
}

// Replaces the whole list with fresh loaders and so undoes every SetSectionLoader. References to
// single loaders taken before this call are no longer valid.
void RestoreSectionLoaders() { SectionLoaders() = MakeSectionLoaders(); }

// Exchanges the function of one step and leaves its name, file, type and place in the order as
// they are. An empty function switches the step off, and LoadSectionLists then reports it as
// NotLoaded. The name must match exactly.
bool SetSectionLoader(const QString& name, std::function<void()> load) {
    for (SectionLoader& loader : SectionLoaders()) {
        if (loader.name == name) {
            loader.load = std::move(load);
            return true;
        }
    }
    // No loader has this name. Nothing was changed and no new step is added, so a caller has to
    // check the result to notice a mistyped name.
    return false;
}

// Returns the shared report and not a copy; the next LoadSectionLists clears and refills it, so a
// caller who wants to compare two runs must copy it.
const QList<SectionLoadReport>& LastSectionLoadReport() { return LastReport(); }

// Must run before a log database is opened, since the section lists and the contest rows are
// written through two of these hooks. None of the lambdas captures anything, so they stay valid
// for as long as they are installed, and calling this twice only sets the same functions again.
void InstallHooks() {
    // The factory makes a unique_ptr, while Contest takes shared ownership, so the object is
    // converted here. This is the path by which a contest name in the program reaches
    // CreateContestObject.
    Contest::SetFactory([](const QString& name) { return std::shared_ptr<IContest>(CreateContestObject(name)); });
    gUserDefinedContests.fileNames = [] { return UserDefContest::FilePaths(); };
    gUserDefinedContests.load = [](const QString& path) { return UserDefContest::LoadContestFile(path); };
    gUserDefinedContests.registerAll = [] { UserDefContest::RegisterUserDefinedContests(); };
    DBInterface::gLoadSectionListsHook = [] { LoadSectionLists(); };
    DBInterface::gRegisterBuiltInContestsHook = [] { RegisterBuiltInContests(); };
    // The country list asks the loaded contest whether WAE countries count and which zones.
    CountryHooks::UsesWAECountries = [] {
        // The station and its contest are looked up at each call and not when the hook is set, so
        // the answer follows a change of contest. Without a station or a loaded contest the answer
        // is false.
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        return contest && contest->UsesWAECountries();
    };
    CountryHooks::ZoneType = [] {
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        // Without a loaded contest the country list works with CQ zones.
        return contest ? contest->ZoneType() : QStringLiteral("CQ");
    };
}

// Undoes everything InstallHooks has set; the two must be kept in step when a hook is added. The
// section loaders and the last load report are not touched, so changed loaders need
// RestoreSectionLoaders as well.
void RemoveHooks() {
    Contest::SetFactory({});
    // Empties all three functions at once. The code above tests each of them before use, so
    // contest names can still be resolved afterwards, but without user-defined contests.
    gUserDefinedContests = {};
    DBInterface::gLoadSectionListsHook = nullptr;
    DBInterface::gRegisterBuiltInContestsHook = nullptr;
    CountryHooks::UsesWAECountries = nullptr;
    CountryHooks::ZoneType = nullptr;
}

}  // namespace SetupContests
