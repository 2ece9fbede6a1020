#pragma once
// HBC: four Sunday-morning hours in CW and SSB, without 160 and 80 m. A station sends a serial
// number or its HB/HQ designator; what is received is kept as text in Sect. The multiplier is
// each designator, once per band.

#include "contests/dx/rules_kit.h"

class CHBC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("HBC"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("IARU"); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001 HB0000"); }
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 1.25); }
    QDateTime EndOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 1.0 + 10.0 / 24.0); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("HB#"); }
    QString CabrilloString(Contact& contact) override;

    // A serial number to three digits, a designator to its two letters and four digits
    // (HB12 -> HB0012); any other text unchanged.
    static QString NormalisedDesignator(const QString& sect);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station sends a designator rather than a serial number.
    bool IsMeHBHQ() const;
    QString OwnLastWord() const;
};
