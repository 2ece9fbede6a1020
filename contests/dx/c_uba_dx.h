#pragma once
// UBA DX, CW and SSB: everybody works everybody; Belgian stations add their province to the
// report and serial number. Points by the side and the worked station's country; Belgian
// stations count countries, the others the Belgian provinces, 48 European countries and the
// Belgian prefixes; each once per band. A log without multipliers scores its points.

#include "contests/dx/rules_kit.h"

class CUbaDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("ON"); }
    int Nummults() override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    int CabrilloFormat() override { return 99; }
    // A log without multipliers scores its points.
    QString ScoreSqlString() override {
        return QStringLiteral("case when m1 + m2 + m3 = 0 then 1 else m1 + m2 + m3 end * TotalPoints as TotalScore");
    }
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv        Nr          SentNr   Prov "); }
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 13:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact&) override { return QString(); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeON();
    static bool IsON(const ContactFields& contact);
    static bool IsEUCountry(const ContactFields& contact);
};
