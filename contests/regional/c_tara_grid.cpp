/*
 * Answers the logging program's questions about a grid contest: when it runs, what is sent and
 * received, what counts as a multiplier and how a contact is printed. The received grid carries
 * most of it: QsoErrorString checks it, MultSqlString builds the multiplier condition from it, and
 * RcvdExch and CabrilloString write it out. The class keeps no state of its own here; the own
 * station's data come from Api() at each call.
 */
#include "contests/regional/c_tara_grid.h"

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CTaraGrid::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"TARAGRID", "Tara Grid Dip", "TARA_GRID_DIP", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "2.0"}});
}

QDateTime CTaraGrid::StartOfContest(const QDateTime& date) {
    // The Friday before the Saturday on or before the day after: a Friday is its own contest
    // day, not the week before's.
    return FridayBefore(date.addDays(1)).addSecs(19 * 3600);
}

// Built on StartOfContest, so both ends move together: Friday 19:00 plus 33 hours is Sunday 04:00.
QDateTime CTaraGrid::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(33 * 3600); }

// Both factors are widened to ScoreValue before the product is taken. It has to agree with
// ScoreSqlString: 120 points and 35 grids give 4200 in either.
ScoreValue CTaraGrid::ComputeScore(int points, int mult1, int, int) { return ScoreValue(points) * ScoreValue(mult1); }

QString CTaraGrid::MultSqlString(ContactFields& object) { return Equals(QStringLiteral("GridSquare"), object.GridSquare()); }

QString CTaraGrid::QsoErrorString(Contact& contact) { return Api().GridErrorString(contact.GridSquare(), 4); }

QString CTaraGrid::DefaultContestExchange(ContestInstance&) { return Api().MyGridSquare().left(4); }

// Cut to the four-character square: "JO22ab" goes out as "JO22", while a shorter text stays as it
// is.
QString CTaraGrid::SentExch(Contact&) { return Api().ContestSentExch().left(4); }

QString CTaraGrid::RcvdExch(Contact& contact) { return contact.GridSquare(); }

QString CTaraGrid::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The sent exchange goes in uncut here, unlike in SentExch, and the received name and grid
    // share one field of 14.
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(api.ContestSentExch(), 14) +
           ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(contact.name() + QLatin1Char(' ') + contact.GridSquare(), 14);
}

void CTaraGrid::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("NameText 1100, GridSquareText 1100")); }

void CTaraGrid::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 700, Name 1000, GridSquare 1000, Points 600"));
}
