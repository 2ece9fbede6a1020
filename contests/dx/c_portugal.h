#pragma once
// Portugal, CW and SSB together: everybody works everybody; stations of Portugal, the Azores and
// Madeira send their district, all others a serial number. Countries and, for contacts with
// Portuguese stations, districts, each once per band; a district counts five times in the
// claimed score. Single operators only, nothing at or below 3500 kHz.

#include "contests/dx/rules_kit.h"

class CPortugal : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("CT"); }
    int Nummults() override { return 2; }
    QString SectionADIFName() override { return QStringLiteral("District"); }
    int CabrilloFormat() override { return 99; }
    // Each district counts five times, as in the claimed score.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + 5 * m2 + m3) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Dst,DXC"); }
    QString GenericPrintStringHeader() override {
        return QStringLiteral(
            "Date     Time    Freq Mode  MyCall        Exchange  Call             Exchange      Mult   Mult    Pts");
    }
    QString DefaultContestExchange(ContestInstance& log) override;
    // Only single operators take part: a log of any other operator category is refused.
    std::vector<EntryCategory> EntryCategories(ContestInstance&) override {
        return {{QStringLiteral("OperatorCategory"), QStringLiteral("SINGLE-OP"), true}};
    }
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    // Saturday 00:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeCT();
    static bool IsCT(const ContactFields& contact);
};
