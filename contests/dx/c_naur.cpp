/*
 * Registers a contest on top of the CIaru rules and tightens its exchange check, so that a section
 * that is not a zone must be found in the NAUR lookup.
 */
#include "contests/dx/c_naur.h"

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"

using namespace DxRules;

void CNaur::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"NAURYZDX", "NAURYZDX", "NAURYZDX", "Both", 3, "Sect", "HQ", "N/A", 2, 1, "3.0"}});
}

QString CNaur::QsoErrorString(Contact& contact) {
    // An error found here, or a valid zone, settles the matter before the lookup is asked.
    const QString error = ZoneOrIdentifierError(contact);
    if (!error.isEmpty() || IsZone(contact.Sect())) return error;
    return Api().ValidateViaLookup(QStringLiteral("NAUR"), contact.Sect()).isEmpty()
               ? QStringLiteral("Missing/Invalid Section")
               : QString();
}

void CNaur::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 1000"));
}
