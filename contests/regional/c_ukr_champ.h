#pragma once
// The Ukrainian championships and cup: Ukrainian stations work each other with a serial number
// and their oblast; the open RTTY championship admits everybody, and there an oblast counts
// apart in each country. A contact that brings an oblast new on the band in the session is
// worth 12 points, any other 2. Each contest runs in sessions of its own.

#include "contests/regional/session_championship_rules.h"

class CUkrChamp : public SessionChampionshipRules {
public:
    QString MultWindowType() const override { return QStringLiteral("Ukrainian"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    QString MultSqlString(ContactFields& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time   Freq   Mode  MyCall          Exch     Call               Exch");
    }
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("Obl"); }

    // The oblast a Ukrainian call tells by its fourth character; "" when it tells none or is no
    // plain home call (IsPlainHomeCall).
    static QString DistrictFromCall(const QString& call);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsOpen() const;
    static bool IsUkrainian(ContactFields& contact);
    bool IsMeUkrainian() const;
    // The own oblast: the sent exchange up to its first blank.
    QString SentDistrict() const;
    // The exchange box whose serial was last split off into the received-number box.
    const QLineEdit* m_splitBox = nullptr;
};
