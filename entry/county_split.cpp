// QSO parties: a mobile on a county line counts in every county it touches, and a rover may
// itself sit on one. The exchange holds the counties joined by "/", the rover's own counties
// are the county-line list; one contact is logged per received county and own county.

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/logging_road.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"
#include "platform/msg_box.h"

namespace {

const QString kQsoParty = QStringLiteral("QSOPARTY");

QString SubType() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SubType() : QString();
}

}  // namespace

namespace TovoLoggerCommon {

void RejectCountyExchange(const QString& county) {
    MsgBox(QStringLiteral("The county exchange '") + county + QStringLiteral("' is not logged because it is incorrect!"),
           vbExclamation, QStringLiteral("Invalid Exchange Not Logged"));
    CommonWithVemb::WriteErrorLog(QStringLiteral("QSO Party ") + SubType() + QStringLiteral(" county entry ") + county +
                                  QStringLiteral(" not logged."));
}

}  // namespace TovoLoggerCommon

void EntryWindow::CompleteCountyAbbreviation(QString& county, QString& statePrefix) {
    if (!DBInterface::ValidateInLookup(kQsoParty, county, QStringLiteral("7QP")).isEmpty()) {
        statePrefix = county.left(2);
        return;
    }
    const QString newEngland = DBInterface::ValidateInLookup(kQsoParty, county, QStringLiteral("NEWE"));
    if (!newEngland.isEmpty()) {
        county = newEngland;
        return;
    }
    if (county.length() == 3 && !statePrefix.isEmpty() &&
        !DBInterface::ValidateInLookup(kQsoParty, statePrefix + county, QStringLiteral("7QP")).isEmpty())
        county = statePrefix + county;
}

bool EntryWindow::LogInStateCounty(Contact& contact, const QString& county, const QString& ownLocation,
                                   bool& loggedOne, bool resetRx, bool force) {
    const QString subType = SubType();
    const QString section = stn ? stn->ARRLSection() : QString();
    QString type;
    if (subType == QStringLiteral("IN")) {
        if (section == QStringLiteral("IN")) type = QStringLiteral("50SINInSt");
    } else if (subType == QStringLiteral("NEWE")) {
        if (QStringList{"CT", "EMA", "WMA", "RI", "VT", "NH", "ME"}.contains(section))
            type = QStringLiteral("50SNEInSt");
    } else if (subType == QStringLiteral("7QP")) {
        if (QStringList{"WWA", "EWA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ"}.contains(section))
            type = QStringLiteral("50s7QInSt");
    }
    const QString key = type.isEmpty() ? QString() : DBInterface::ValidateInLookup(type, county, QString());
    if (key.isEmpty()) {
        TovoLoggerCommon::RejectCountyExchange(county);
        return false;
    }
    contact.SetMiscText(county);
    contact.SetSect(key);
    contact.SetExchange1(key);
    contact.ComputePoints();
    LogContact2(force, resetRx, ownLocation, loggedOne);
    if (LogFailed) return false;
    loggedOne = true;
    return true;
}

void EntryWindow::LogQsoPartyContact(bool force, bool resetRx) {
    const auto contact = stn->ContactFor(m_radioNr);
    const QString exchange = Exchange1Text->isHidden() ? QString() : Exchange1Text->text();
    const QString subType = SubType();
    Contact saved;
    // The contact as the wipe after the last written row left it: a county refused after that
    // row must not carry the split's note or exchange into the next contact.
    Contact wiped;
    bool restoredSinceWipe = false;
    bool loggedOne = false;
    bool stopped = false;
    QString statePrefix;

    // Before the first written contact the contact is noted and kept; after it (the window has
    // been wiped) it is restored from the kept copy.
    auto takeOrRestore = [&] {
        if (loggedOne) {
            contact->CopyFrom(saved);
            restoredSinceWipe = true;
            return;
        }
        if (!contact->Comment().contains(exchange))
            contact->SetComment(contact->Comment().isEmpty() ? exchange : exchange + QLatin1Char(' ') + contact->Comment());
        saved.CopyFrom(*contact);
    };
    auto noteWiped = [&] {
        wiped.CopyFrom(*contact);
        restoredSinceWipe = false;
    };
    // A refused contact ends the split: the operator corrects it and logs all of it again.
    // Once the operator has chosen to log the contest's error anyway, the other contacts of
    // the same exchange go in the same way, with the same note: asking again would leave the
    // split half logged, since the window has been wiped meanwhile.
    auto logOne = [&](bool forced, const QString& ownLocation) {
        if (!ConfirmedError.isEmpty()) {
            forced = true;
            const QString comment = contact->Comment();
            if (!comment.contains(ConfirmedError))
                contact->SetComment(comment.isEmpty() ? ConfirmedError
                                                      : comment.left(60) + QLatin1Char(',') + ConfirmedError);
        }
        LogContact2(forced, resetRx, ownLocation, loggedOne);
        if (LogFailed) {
            stopped = true;
        } else {
            loggedOne = true;
            noteWiped();
        }
    };
    auto countyStep = [&](QString county, const QString& ownLocation) {
        if (stopped) return;
        county = county.trimmed();
        if (county.length() <= 1) return;
        takeOrRestore();
        if (QStringList{"7QP", "NEWE", "IN", "IN7QPNE"}.contains(subType)) CompleteCountyAbbreviation(county, statePrefix);
        const QString key = DBInterface::ValidateInLookup(kQsoParty, county, subType);
        if (key.isEmpty()) {
            if (LogInStateCounty(*contact, county, ownLocation, loggedOne, resetRx, force || !ConfirmedError.isEmpty()))
                noteWiped();
            // A county nobody knows is only warned about; a refused contact ends the split.
            else if (LogFailed)
                stopped = true;
            return;
        }
        contact->SetExchange1(county);
        if (subType == QStringLiteral("IN") || subType == QStringLiteral("IN7QPNE")) {
            contact->SetMiscText(county);
        } else if (subType == QStringLiteral("NEWE")) {
            contact->SetMiscText(county);
            contact->SetSect(key.right(2));
        } else if (subType == QStringLiteral("7QP") || subType == QStringLiteral("MARAC")) {
            contact->SetMiscText(county);
            contact->SetSect(key.left(2));
        } else if (subType == QStringLiteral("PA")) {
            // Each county of the line carries its own ARRL section (EPA or WPA), as the county
            // typed alone does: the rules read it from the county, not from the line's first.
            if (const auto contest = stn->CurrentContest()) contest->Exchange1Changed(*contact, nullptr);
        }
        contact->ComputePoints();
        logOne(false, ownLocation);
    };

    LogFailed = false;
    const auto log = stn->CurrentContestInstance();
    const bool split = exchange.contains(QLatin1Char('/'));
    const QString countyLine = gCountyLine.trimmed();
    if (!(log && log->IsRoverMode())) {
        if (!split) {
            LogContact2(force, resetRx, QString(), false);
            return;
        }
        for (const QString& part : exchange.split(QLatin1Char('/'))) countyStep(part, QString());
    } else if (countyLine.isEmpty()) {
        if (!split) {
            LogContact2(force, resetRx, stn->RoverQTH(), false);
            return;
        }
        for (const QString& part : exchange.split(QLatin1Char('/'))) countyStep(part, stn->RoverQTH());
    } else {
        for (QString own : countyLine.split(QLatin1Char(','))) {
            own = own.trimmed();
            if (own.length() <= 1 || stopped) continue;
            takeOrRestore();
            if (split) {
                for (const QString& part : exchange.split(QLatin1Char('/'))) {
                    contact->CopyFrom(saved);
                    restoredSinceWipe = loggedOne;
                    countyStep(part, own);
                }
            } else {
                contact->ComputePoints();
                logOne(force, own);
            }
        }
    }
    if (loggedOne && restoredSinceWipe) contact->CopyFrom(wiped);
    // Nothing written at all counts as a refusal for the callers.
    if (!loggedOne) LogFailed = true;
}
