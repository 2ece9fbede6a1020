#pragma once
// CQ-M: every station sends a report and a serial number; countries are the multiplier, with
// European and Asiatic Russia one country. Two Russian stations score by whether their
// oblasts lie in the same federal district.

#include "contests/dx/rules_kit.h"

class CCQM : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override {
        return QStringLiteral(" Snt         SntNR        Rcv        RcvNR");
    }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString ScoreSqlString() override { return QStringLiteral("(m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC"); }

    // The federal district (1-8) of an oblast code; 0 for any other code.
    static int FedDistForObl(const QString& oblast);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRussianStation(ContactFields& station) const;
    bool IsMeRussianStation() const;
    QString OblastFor(ContactFields& station) const;
    QString MyOblast() const;
    bool IsSameFederalDistrict(ContactFields& station) const;
};
