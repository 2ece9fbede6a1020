#pragma once
// The Belarusian championship on CW and on phone: Belarusian stations work each other with a
// serial number and their region, in sessions of 30 minutes from 04:00 in which the regions
// count anew on each band. A contact is worth 4 points when it brings a region new on the band
// in the session, else 2; a contact with a call already logged on the band in the session 3
// or 1.

#include "contests/regional/session_championship_rules.h"

class CBFRRChamp : public SessionChampionshipRules {
public:
    QString MultWindowType() const override { return QStringLiteral("BFRRChamp"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    QString MultSqlString(ContactFields& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("SentNr     RcvNr   District"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time   Freq   Mode  MyCall        Exch       Call             Exch");
    }
    // The own region is the operator's to give: a region's code (Minsk city's "CT") would go out
    // as the station's own unnoticed.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001 District"); }
    bool IsWorkable(ContactFields& contact) override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("Dis"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsBelarus(ContactFields& contact);
    bool IsMeBelarus() const;
    // The own region: the last word of the log's sent exchange.
    QString SentRegion() const;
};
