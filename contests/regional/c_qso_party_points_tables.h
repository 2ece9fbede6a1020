#pragma once
// The QSO parties' scoring tables: the points of one contact by party, mode class, power and
// band; the bonus each party gives for its bonus stations and rover locations; the Cabrillo
// layouts of the QSO line; how each party counts a multiplier again (per band, per mode) and
// which modes it takes as one. The rules class reads these tables; everything that needs the
// log or the lookups stays in the class.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace QsoPartyTables {

// The three mode classes of the points tables.
enum class ModeClass { Phone, CW, Digital };
// Phone is AM, FM or a mode ending "SB"; CW a mode beginning "CW"; digital anything else.
ModeClass ModeClassOf(const QString& mode);

// What the points of one contact depend on, read from the contact, the own station and the
// log before the table is asked.
struct PointInputs {
    QString party;             // the log's subtype
    QString mode;              // the contact's mode
    QString call;              // the worked call
    QString exchange1;         // the validated received exchange
    QString name;              // the worked station's category (MD)
    double kHz = 0;            // the contact's frequency
    QString power;             // the own power category (the log's)
    QString ownCountry;        // the own country prefix
    QString contactCountry;    // the contact's country prefix
    bool roverLog = false;     // the own log is a rover log
    // The text is a county of the party (its county key is not empty); asked only where a
    // rule needs it, since it is a lookup.
    std::function<bool(const QString&)> isCounty;
};

// The points of a valid contact that is no special station.
int ContactPoints(const PointInputs& in);

// The power factor p of the parties that score by power ("" when the party scores no such way:
// then 1 is returned).
int PowerFactor(const QString& party, const QString& power);

// The special stations of ON and NH: the calls come from the settings (contest data). 0 for
// any other party or call.
int SpecialPoints(const QString& party, const QString& call, const QString& mode, const QStringList& specialCalls);

// The setting that holds a party's special calls, "" for parties without any.
QString SpecialCallsSetting(const QString& party);

// ---- bonus ------------------------------------------------------------------------------

// How the contacts with the listed calls are counted.
enum class BonusCount {
    None,          // no bonus list
    EveryContact,  // every contact with a listed call
    Once,          // one contact in all
    EachEntry,     // each listed call once
    ModeBandSlots, // each listed call once per slot of mode and band (MCC)
    ModeSlots,     // once on CW, once on phone, once on RTTY or PSK (WA)
    WvSlots,       // once per slot of CW, phone, RTTY or PSK on 80 to 10 m (WV)
    NcTiers,       // each listed call once: one contact 50, two or more 150; counties alike (NC)
};

struct BonusRule {
    BonusCount count = BonusCount::None;
    int points = 0;            // points per counted contact or slot
    int roverMinimum = 0;      // 0: no rover bonus; 1: every distinct location
    int roverPoints = 0;       // points per rover location that counts
};

// The party's bonus rule (None for parties without a bonus).
BonusRule BonusRuleOf(const QString& party);

// The setting that holds a party's default bonus-station list ("" for parties without a list).
QString BonusCallsSetting(const QString& party);

// One slot of the slot counts: the mode class of the counting query and the frequency (kHz)
// whose band it counts on (0: any band).
struct BonusSlot {
    int modeClass;
    double kHz;
};
// The slots of a slot count, in order.
std::vector<BonusSlot> BonusSlots(BonusCount count);

// NC: the bonus of one of its tiers by the number of distinct entries worked.
int NcTierPoints(int worked);
// NC's second tier: the contacts whose Exchange1 is one of these counties (Transylvania and
// Hyde), as the keys of the shipped NC county list: Exchange1 always holds the list's key.
inline const QString kNcBonusCounties = QStringLiteral("TRAN,HYDE");

// ---- Cabrillo ---------------------------------------------------------------------------

// One field of a QSO line's exchange part.
enum class CabField { MyCall, SNT, Location, Call, RCV, RcvdLast, RcvdFirst, SentFirst, Name, SentNR, NR };
struct CabColumn {
    CabField field;
    int width;  // ignored for the serial numbers, written "0000"
};
// The layout of the party's QSO line; empty for a party whose line the framework writes.
std::vector<CabColumn> CabrilloLayout(const QString& party);
// 99 for the parties with their own line, 1 (the framework's generic line) for the others.
int CabrilloFormat(const QString& party);

// ---- multipliers ------------------------------------------------------------------------

// 1 per band, 2 per mode, 3 per band and mode, 4 once.
int MultPer(const QString& party, bool inState);
// The clause that makes CW and the digital modes count apart or as one, "" for the default.
QString DigitalModeClause(const QString& party, const QString& mode);

}  // namespace QsoPartyTables
