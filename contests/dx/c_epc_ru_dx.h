#pragma once
// EPC RU DX: a BPSK63 contest in which every station sends a number (its 4-digit EPC number,
// or a 3-digit serial) and its 4-character grid square, typed as one word or apart.
// Countries, squares and Russian oblasts are the multipliers, each once per band; 160 m counts
// double.

#include "contests/dx/rules_kit.h"

class CEPCRUDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("OBLAST"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString&) override { return QString(); }
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 3; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("GRID"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SntNR     NR/EPCNr    Grid"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SpecialInstructions() override {
        return QStringLiteral("Please make sure that information in the header of the log file is correct.");
    }
    // Saturday 04:00 UTC to Sunday 04:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 4.0 / 24); }
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m3 + m2 + m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Grd,OBL"); }
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRussianStation(ContactFields& station) const;
    bool IsMeRussianStation() const;
};
