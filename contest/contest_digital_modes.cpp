/*
 * Translates digital mode names between what the operator types, what the log stores and what
 * fldigi calls its modem. Two constant tables carry the work: one gives a contest key its single
 * mode, the other pairs the logged PSK names with fldigi's. The functions are plain lookups in
 * them and change no state. A name or key that is not found comes back as an empty string, which a
 * caller has to test for.
 */
#include "contest/contest_digital_modes.h"

#include <QHash>

#include "contest/contest.h"
#include "station/station.h"

namespace ContestDigitalModes {

namespace {

// The contests whose rules refuse every mode but one (each refuses a contact in another mode
// with its own "Wrong Mode" text).
const QHash<QString, QString>& OnlyModes() {
    // Keys must stand in upper case, since OnlyMode raises the key it is given before the lookup.
    static const QHash<QString, QString> modes = {
        {QStringLiteral("EUPSKDX"), QStringLiteral("PSK63")},
        {QStringLiteral("EPCRUDX"), QStringLiteral("PSK63")},
        {QStringLiteral("EPCWWDX"), QStringLiteral("PSK63")},
        {QStringLiteral("EPCPSK63QP"), QStringLiteral("PSK63")},
    };
    return modes;
}

// The PSK modems by the log's name and by fldigi's.
struct PskModem {
    const char* logged;
    const char* fldigi;
};
constexpr PskModem kPskModems[] = {
    {"PSK31", "BPSK31"},   {"PSK63", "BPSK63"},   {"PSK125", "BPSK125"},   {"PSK250", "BPSK250"},
    {"QPSK31", "QPSK31"},  {"QPSK63", "QPSK63"},  {"QPSK125", "QPSK125"},  {"QPSK250", "QPSK250"},
};

bool IsPsk(const QString& loggedMode) {
    for (const PskModem& m : kPskModems)
        if (loggedMode == QLatin1String(m.logged)) return true;
    return false;
}

}  // namespace

QString OnlyMode(const QString& contestKey) { return OnlyModes().value(contestKey.toUpper()); }

QString CurrentOnlyMode() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? OnlyMode(contest->name()) : QString();
}

QString ModeOfCommand(const QString& typed, const QString& contestKey) {
    const QString text = typed.trimmed().toUpper();
    if (text == QLatin1String("RTTY")) return text;
    if (text == QLatin1String("PSK")) {
        const QString only = OnlyMode(contestKey);
        // An empty string is no PSK mode either, so a contest without a row falls through to
        // PSK31.
        return IsPsk(only) ? only : QStringLiteral("PSK31");
    }
    for (const PskModem& m : kPskModems)
        if (text == QLatin1String(m.logged) || text == QLatin1String(m.fldigi)) return QLatin1String(m.logged);
    return {};
}

const QStringList& ModemCommands() {
    static const QStringList commands = [] {
        QStringList list;
        for (const PskModem& m : kPskModems) {
            list << QLatin1String(m.logged);
            // The QPSK modems have the same name in both columns and would otherwise be listed
            // twice; the eight rows give twelve commands.
            if (!list.contains(QLatin1String(m.fldigi))) list << QLatin1String(m.fldigi);
        }
        return list;
    }();
    return commands;
}

QString FldigiModem(const QString& loggedMode) {
    if (loggedMode == QLatin1String("RTTY")) return loggedMode;
    // The match is exact, so the caller passes the logged spelling in upper case; ModeOfCommand
    // returns it that way.
    for (const PskModem& m : kPskModems)
        if (loggedMode == QLatin1String(m.logged)) return QLatin1String(m.fldigi);
    return {};
}

QString HowToSet(const QString& loggedMode) {
    return QStringLiteral(" - enter ") + loggedMode + QStringLiteral(" in the call box");
}

}  // namespace ContestDigitalModes
