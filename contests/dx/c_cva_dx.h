#pragma once
// CVA DX in CW and SSB, around Brazil: Brazilian stations send their state, the rest "DX",
// a few a category word. The club station scores 10 points; the states count per band, the
// countries once in the contest.

#include "contests/dx/rules_kit.h"

// The club station's calls, one a line, in the data folder: the operator enters them when the
// sponsor names them.
inline const QString kCvaClubStationsFile = QStringLiteral("CVA Club Stations.txt");

class CCVADX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BRASIL"); }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 1; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt       Rcv    Exchange"); }
    int IsMultPer(int multNr) override { return multNr == 1 ? 1 : multNr == 2 ? 4 : 0; }
    bool IsQsoNumbersByBand() override;
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sec,DXC"); }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString SpecialInstructions() override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time  Freq    Mode MyCall       RST  Snt  Call            RST  Rcvd  Mult Pts");
    }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString QsoErrorString(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // Saturday 21:00 UTC for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.875); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

    // The state a Brazilian call implies, "CVA" for the club station, "" when none.
    static QString GetPYStateFromCall(const ContactFields& contact);
    // The club station's calls from the data folder's list (none while it names none).
    static QStringList ClubStations();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
