#pragma once
// The RSGB's short weekday contests: the 80 m club championship (serials only, one point a
// contact, at least one station of each contact in the United Kingdom) and the low-power
// contest (serial and power report; points by the power received). Beside them the Sunday
// morning postcode contest, where each contact passes on the postcode received in the one
// before, and the Bulgarian open contests, which pass on the serial received before and let a
// station be worked again once a fixed number of minutes has gone by. None has multipliers.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "contests/regional/regional_rules_base.h"

// What the two classes share: no multipliers, the score is the point total, and the sent
// exchange of the log is the serial.
class RsgbShortRulesBase : public RegionalRulesBase {
public:
    bool IsShowMyCountryStations() override { return true; }
    QString ZoneType() override { return QStringLiteral("CQ"); }
    QString MultSqlString(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString2(ContactFields&) override { return RulesKit::kExit; }
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int MultiplierBands() override { return 1000; }
    int MinimumOffTime() override { return 30; }
    int CabrilloFormat() override { return 99; }
    ScoreValue ComputeScore(int points, int, int, int) override { return points; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SetSentExch(const QString& text) override { return text.mid(48, 6); }

protected:
    // A serial of up to three digits, not 0.
    static bool IsValidSerial(int nr) { return nr > 0 && nr <= 999; }
    // The date, time, frequency and mode that open each printed line.
    static QString PrintLineStart(Contact& contact);
    // MULTI-MULTI logs write the networked computer's number, MULTI-TWO logs the run.
    QString Transmitter(Contact& contact);
};

class CRSGB80MCC : public RsgbShortRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    bool IsWorkable(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     SentNr    Rcv     RcvNr"); }
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    // The Monday of the date's week, 20:00 in February and March, else 19:00, for 90 minutes.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time   Freq   Md    MyCall       Exch      Call            Exch     Pts");
    }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeUK();
    static bool IsUK(const ContactFields& contact);
};

class CRSGBLP : public RsgbShortRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    // The own power is the operator's to give: "10W" would go out as the station's unnoticed.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001 Power"); }
    bool IsWorkable(ContactFields&) override { return true; }
    QString QsoErrorString(Contact& contact) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt     SentNr      Rcv     RcvNr   Power"); }
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    // The Tuesday of the date's Monday-based week, 09:00 to 12:00.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral(
            "Date     Time   Freq   Mode  MyCall        RST Exch       Call            RST  Exch    Pts");
    }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The power the log sends: the last word of its sent exchange.
    QString SentPower();
};

// The postcode contest (ROPOCO) and the Bulgarian open contests (LZOPEN, LZDOMESTIC,
// LZFIELD60) in one class, told apart by the log's contest name.
class CROPOCO : public RsgbShortRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    int IsMultPer(int) override { return 1; }
    QString MultWindowType() const override { return QStringLiteral("SECTION"); }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SetSentExch(const QString& text) override { return text; }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString FrameText(Contact&) override;
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    // The Sunday after the Saturday on or before the date: 07:00 to 09:00 for the postcode
    // contest, 00:00 to 15:00 for the open contests.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral(
            "Date     Time   Freq   Mode MyCall       RST  Snt           Call            RST  Rcvd         Pts");
    }

    // The spot store's dupe marks of calls whose re-work window has run out are cleared, and
    // the spot windows told once when any changed. It sweeps only when at least 10 s of the
    // millisecond tick have gone by since the last sweep (the first always); true when it swept.
    bool SweepSpotStore(std::int64_t nowTick);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsROPOCO() { return ContestName() == QLatin1String("ROPOCO"); }
    // The minutes after which a station may be worked again.
    int LZTimeValue() { return ContestName() == QLatin1String("LZFIELD60") ? 60 : 30; }
    bool IsMeUK();
    static bool IsUK(const ContactFields& contact);

    std::optional<std::int64_t> m_lastSweepTick;
};
