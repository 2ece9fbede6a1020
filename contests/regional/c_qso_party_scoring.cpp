// The QSO parties' points, bonus stations, multipliers, Cabrillo QSO line and log columns.
// Until these rules are written every member gives the plain answer: no points, no bonus,
// the framework's own multiplier, mode and column answers.

#include "contests/regional/c_qso_party.h"

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

int CQSOPartyNR::SpecialPoints(Contact&) { return 0; }

int CQSOPartyNR::ComputePoints(Contact&) { return 0; }

int CQSOPartyNR::PartyPoints(Contact&) { return 0; }

CQSOPartyNR::ModeClass CQSOPartyNR::ModeClassOf(const QString&) { return ModeClass::Digital; }

int CQSOPartyNR::BonusPoints() { return 0; }

QString CQSOPartyNR::DefaultBonusStationCalls() const { return QString(); }

QString CQSOPartyNR::MultSqlString(ContactFields& contact) { return RegionalRulesBase::MultSqlString(contact); }

QString CQSOPartyNR::MultSqlString2(ContactFields& contact) { return RegionalRulesBase::MultSqlString2(contact); }

int CQSOPartyNR::IsMultPer(int multNr) { return RegionalRulesBase::IsMultPer(multNr); }

QString CQSOPartyNR::DigitalModeSqlString(ContactFields& contact) {
    return RegionalRulesBase::DigitalModeSqlString(contact);
}

int CQSOPartyNR::CabrilloFormat() { return RegionalRulesBase::CabrilloFormat(); }

QString CQSOPartyNR::CabrilloString(Contact& contact) { return RegionalRulesBase::CabrilloString(contact); }

QString CQSOPartyNR::CabrilloLocation(Contact&) { return QString(); }

void CQSOPartyNR::LogInfo(LogItems& items) { RegionalRulesBase::LogInfo(items); }
