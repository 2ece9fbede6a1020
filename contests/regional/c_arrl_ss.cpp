#include "contests/regional/c_arrl_ss.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// A serial number is kept up to 10000, a check up to 99.
constexpr int kArrlSsMaxSerial = 10000;
constexpr int kArrlSsMaxCheck = 99;

// A typed number kept up to its largest value; a number too long to read is that value too.
int ArrlSsCapped(const QString& digits, int max) {
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    return !ok || value > max ? max : int(value);
}

// Digits as the number they stand for, leading zeros dropped, however long.
QString ArrlSsNumberText(QString digits) {
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return digits;
}

bool ArrlSsEndsInDigit(const QString& word) { return !word.isEmpty() && word.back().isDigit(); }

}  // namespace

void CArrlSs::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"SSCW", "ARRL SS CW", "ARRL-SS-CW", "CW", 1, "Sect", "N/A", "N/A", 2, 2, "3.0"},
                          {"SSSSB", "ARRL SS SSB", "ARRL-SS-SSB", "SSB", 1, "Sect", "N/A", "N/A", 2, 2, "3.0"},
                      });
}

QDateTime CArrlSs::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(30 * 3600); }

ScoreValue CArrlSs::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// The check (the year first licensed) is the operator's to give: a number would go out as the
// station's own unnoticed, "CK" is refused by the Cabrillo export until it is replaced.
QString CArrlSs::DefaultContestExchange(ContestInstance&) { return QStringLiteral("A CK ") + Api().ARRLSection(); }

bool CArrlSs::IsWorkable(ContactFields& contact) { return SweepstakesCountries().contains(contact.CountryPrefix()); }

QString CArrlSs::MultSqlString(ContactFields& object) {
    if (object.FieldsKind() == ContactFields::Kind::Country || object.Sect().isEmpty()) return kExit;
    return QLatin1Char(' ') + Equals(QStringLiteral("Sect"), object.Sect());
}

QString CArrlSs::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    if (contact.Prec().isEmpty()) return QStringLiteral("Missing/Invalid Precedence");
    if (contact.CK() == -1) return QStringLiteral("Missing/Invalid Check");
    if (contact.Sect().isEmpty()) return QStringLiteral("Missing/Invalid Section");
    return QString();
}

QString CArrlSs::ValidPrecedence(const QString& text) {
    const QString p = text.toUpper();
    return p.size() == 1 && QStringLiteral("ABQUMS").contains(p) ? p : QString();
}

void CArrlSs::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    ParseExchange(contact, BoxText(exchangeField));
}

void CArrlSs::ParseExchange(Contact& contact, const QString& text) {
    ContestPlugInAPI& api = Api();
    QString serial, check, section, precedence;
    bool callSeen = false;
    bool serialSeen = false;
    auto sectionOf = [&api](const QString& word) { return api.ValidateViaLookup(QStringLiteral("SECTION"), word); };
    QString rest = text;
    QString word;
    while (TakeLastWord(rest, word)) {
        const int n = int(word.size());
        const QChar last = word.back();
        if (n > 1 && !last.isDigit() && IsDigits(word.left(n - 1))) {
            // A serial with the precedence joined to it: it replaces a serial a two-digit word gave.
            if (!serialSeen) {
                serial = ArrlSsNumberText(word.left(n - 1));
                serialSeen = true;
            }
            if (precedence.isEmpty()) precedence = ValidPrecedence(QString(last));
        } else if (IsCallLike(word)) {
            if (!callSeen) {
                contact.SetCallSign(word);
                callSeen = true;
            }
        } else if (n <= 3 || ArrlSsEndsInDigit(word) || IsDigits(word.left(n - 1))) {
            if (IsDigits(word)) {
                if (n != 2) {
                    if (!serialSeen) {
                        serial = word;
                        serialSeen = true;
                    }
                } else if (!check.isEmpty() && !serialSeen) {
                    // A second two-digit number left of the check is taken for the serial.
                    if (serial.isEmpty()) serial = word;
                } else if (check.isEmpty()) {
                    check = word;
                }
            } else if (n >= 2) {
                if (section.isEmpty()) section = sectionOf(word);
            } else if (precedence.isEmpty()) {
                precedence = ValidPrecedence(word);
            }
        } else if (n >= 4 && !last.isDigit() && !IsDigits(word)) {
            // A check joined to the section: two digits (or, failing that, the digits before the
            // last three characters), the section from the third character on.
            for (const int digits : {n - 2, n - 3}) {
                if (!IsDigits(word.left(digits))) continue;
                if (check.isEmpty()) check = ArrlSsNumberText(word.left(digits));
                if (section.isEmpty()) section = sectionOf(word.mid(2));
            }
        }
    }
    contact.SetCK(-1);
    contact.SetNR(serial.isEmpty() ? 0 : ArrlSsCapped(serial, kArrlSsMaxSerial));
    if (!check.isEmpty()) contact.SetCK(ArrlSsCapped(check, kArrlSsMaxCheck));
    contact.SetSect(section);
    contact.SetPrec(precedence);
}

void CArrlSs::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    QString text;
    if (contact.NR() > 0) text = Zeros(contact.NR(), 3);
    if (!contact.Prec().isEmpty()) text += contact.Prec();
    if (contact.CK() != -1) text += QLatin1Char(' ') + Zeros(contact.CK(), 2);
    if (!contact.Sect().isEmpty()) text += QLatin1Char(' ') + contact.Sect();
    if (exchangeField && text.trimmed() != QLatin1String("00")) exchangeField->setText(text);
}

QString CArrlSs::FrameText(Contact& contact) {
    if (contact.CallSign().isEmpty()) return QStringLiteral("Snt Nr        Nr  Prec  CK  Section");
    QString text = QStringLiteral("Snt Nr        ") + QString::number(contact.NR()) + contact.Prec() + QLatin1Char(' ') +
                   contact.CallSign() + QLatin1Char(' ');
    if (contact.CK() != -1) text += Zeros(contact.CK(), 2) + QLatin1Char(' ');
    return (text + contact.Sect()).trimmed();
}

void CArrlSs::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SntNrText 600, SSExchange 2000")); }

void CArrlSs::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 600, NR 600, Prec 500, CK 500, Sect 600, "
                                     "IsMultiplier1 400, Points 500"));
}
