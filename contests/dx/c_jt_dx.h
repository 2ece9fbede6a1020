#pragma once
// JT DX, around Mongolia, mixed (CW and SSB) and RTTY: report and CQ zone. Countries and each
// Mongolian station count once per band; points by country and continent.

#include "contests/dx/rules_kit.h"

class CJTDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("Section"); }
    QString FrameText(Contact&) override { return QStringLiteral(" Snt         Rcv      Exch "); }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsQsoNumbersByBand() override;
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("JT,DXC"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 00:00 UTC for a day.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    // The Cabrillo reader: the sent exchange at columns 49-54, the call at 56-68 and the
    // received zone at 74-79 of a QSO line as CabrilloString writes it.
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in Mongolia.
    bool IsMeJT() const;
    // The station's country record is Mongolia.
    static bool IsJT(const ContactFields& contact);
};
