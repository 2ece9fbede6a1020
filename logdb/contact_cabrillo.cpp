// The one-line export forms of a contact: the Cabrillo QSO line in each of the contest
// formats, the REG1TEST (EDI) record and the printed log line.
//
// The Cabrillo layouts are rows of fixed-width columns laid side by side: a value stands at
// the left of its column, padded with blanks and cut when longer. Sponsors' robots read the
// lines by whitespace, so every column keeps its separating blank. A call is never cut: a
// longer one is written whole and moves the rest of the line right.

#include <QHash>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/error_handler.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"

namespace {

const QString kExportErrorTitle = QStringLiteral("Cabrillo Export Error");

Contest* ContactCabrilloCurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }
ContestInstance* CurrentLog() { return gStation ? gStation->CurrentContestInstanceObject() : nullptr; }

Contest& RequireContest() {
    Contest* c = ContactCabrilloCurrentContest();
    if (!c) throw ObjectNotSetError();
    return *c;
}

QString ContactCabrilloCurrentContestName() {
    const Contest* c = ContactCabrilloCurrentContest();
    return c ? c->name() : QString();
}

QString MyCall() { return gStation ? gStation->MyCall() : QString(); }

// A value in a column of that width: left-placed, padded with blanks, cut when longer.
QString Col(const QString& value, int width) { return value.left(width).leftJustified(width, QLatin1Char(' ')); }

// A call in a column of that width whose last place is the separating blank.
QString CallCol(const QString& call, int width) { return ContestPlugInAPI::CallPad(call, width - 1); }

// A number right-aligned in `digits` columns, then a blank. A longer number is written
// whole: the line grows rather than losing digits of a serial number.
QString RightNumberCol(int number, int digits) {
    return QString::number(number).rightJustified(digits, QLatin1Char(' ')) + QLatin1Char(' ');
}

QString Zeros(double value, int digits) { return VB::FormatZeros(value, digits); }

// The frequency the line carries: the logged one, or the band's when asked to and the
// contact was typed in rather than read from a controlled radio.
double LineFrequency(const Contact& c, bool checkForNonIntfcRadio) {
    if (checkForNonIntfcRadio && c.RadioInterfaced() == 0) return TovoLoggerCommon::BandKHzFromFreq(c.Freq());
    return c.Freq();
}

bool IsIn(const QString& value, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (value == QLatin1String(item)) return true;
    return false;
}

// Mode words of the 81-column layout.
QString ModeWordA(const QString& mode) {
    if (IsIn(mode, {"CW", "CW-R"})) return QStringLiteral("CW");
    if (IsIn(mode, {"USB", "LSB", "AM", "SSB"})) return QStringLiteral("PH");
    if (IsIn(mode, {"RTTY", "RTTY-R"})) return QStringLiteral("RY");
    if (IsIn(mode, {"PSK31", "PSK63", "PSK125"})) {
        // Contests that group the digital modes count PSK as RTTY.
        if (Contest* contest = ContactCabrilloCurrentContest()) {
            Contact probe;
            probe.SetMode(mode);
            if (!contest->DigitalModeSqlString(probe).isEmpty()) return QStringLiteral("RY");
        }
        const QString name = ContactCabrilloCurrentContestName();
        if (IsIn(name, {"RSGB80MCC", "EAPSK"})) return QStringLiteral("PS");
        if (IsIn(name, {"RUSDXPSK", "EUPSKDX", "RFCDIGI", "EPCRUDX", "EPCPSK63QP"})) {
            if (mode == QLatin1String("PSK31")) return QStringLiteral("PS");
            if (mode == QLatin1String("PSK63")) return QStringLiteral("PM");
            return QStringLiteral("PO");
        }
        return QStringLiteral("PK");
    }
    if (IsIn(mode, {"QPSK31", "QPSK63", "QPSK125", "QPSK250"}))
        return ContactCabrilloCurrentContestName() == QLatin1String("CISDXQPSK") ? QStringLiteral("QM") : QStringLiteral("QP");
    return mode.left(2);
}

// Mode words of the 93-column layout.
QString ModeWordB(const QString& mode) {
    if (IsIn(mode, {"CW", "CW-R"})) return QStringLiteral("CW");
    if (IsIn(mode, {"USB", "LSB", "AM"})) return QStringLiteral("PH");
    if (IsIn(mode, {"RTTY", "RTTY-R", "PSK31", "PSK63", "PSK125"})) return QStringLiteral("RY");
    return mode.left(3);
}

// Mode words of the 85-column layout.
QString ModeWordC(const QString& mode) {
    if (IsIn(mode, {"CW", "CW-R"})) return QStringLiteral("CW");
    if (IsIn(mode, {"USB", "LSB", "PH"})) return QStringLiteral("PH");
    if (IsIn(mode, {"RTTY", "RTTY-R"})) return QStringLiteral("RY");
    return QString();
}

QString DateTimeCols(const Contact& c) {
    const QDateTime ts = c.Timestamp().toUTC();
    return Col(ts.toString(QStringLiteral("yyyy-MM-dd")), 11) + Col(ts.toString(QStringLiteral("HHmm")), 5);
}

// "QSO:" to the time (30 columns) of the 81-column layout.
QString HeadA(const Contact& c, bool checkForNonIntfcRadio) {
    const double kHz = LineFrequency(c, checkForNonIntfcRadio);
    const QString freq = kHz < 50000 ? Zeros(kHz, 1) : c.CabrilloBand();
    return Col(QStringLiteral("QSO:"), 5) + freq.left(5).rightJustified(5, QLatin1Char(' ')) + QLatin1Char(' ') +
           Col(ModeWordA(c.Mode()), 3) + DateTimeCols(c);
}

// "QSO:" to the time of the 93- and 85-column layouts.
QString HeadBC(const Contact& c, bool checkForNonIntfcRadio, const QString& modeWord) {
    return Col(QStringLiteral("QSO:"), 5) + Col(Zeros(LineFrequency(c, checkForNonIntfcRadio), 5), 6) +
           Col(modeWord, 3) + DateTimeCols(c);
}

// The report column (4) and the exchange column (7) of the 81-column layout: an exchange of
// up to 6 characters leaves the report as it is; a longer one brings its own report in its
// first 4 characters.
void PlaceExchange(const QString& exchange, QString& reportCol, QString& exchangeCol) {
    if (exchange.size() <= 6) {
        exchangeCol = Col(exchange, 7);
    } else {
        reportCol = Col(exchange.left(4), 4);
        exchangeCol = Col(exchange.mid(4, 6), 7);
    }
}

void BadExchange(const Contact& c) {
    MsgBox(QStringLiteral("Bad exchange for: ") + c.CallSign() + QStringLiteral(" @ ") +
               VB::FormatGeneralDate(c.Timestamp()),
           vbCritical, QStringLiteral("QSO Error"));
}

// The two fields of an exchange in the 93-column layout: words `first` and `first + 1`
// (0-based) of the exchange split at every single blank, when it has that many words.
void ExchangeWords(const QString& exchange, int first, QString& wide, QString& narrow) {
    const QStringList words = exchange.split(QLatin1Char(' '));
    if (words.size() >= first + 2) {
        wide = Col(words[first].left(10), 11);
        narrow = Col(words[first + 1], 4);
    } else {
        wide = Col(QString(), 11);
        narrow = Col(QString(), 4);
    }
}

// Band designators that differ from the band's whole number of MHz.
const QHash<int, QString>& BandDesignators() {
    static const QHash<int, QString> map = {
        {420, QStringLiteral("432")},       {1240, QStringLiteral("1.2G")},     {2300, QStringLiteral("2.3G")},
        {3300, QStringLiteral("3.4G")},     {5650, QStringLiteral("5.7G")},     {10000, QStringLiteral("10G")},
        {24000, QStringLiteral("24G")},     {47000, QStringLiteral("47G")},     {76000, QStringLiteral("75G")},
        {119000, QStringLiteral("119G")},   {142000, QStringLiteral("142G")},   {241000, QStringLiteral("241G")},
        {300000, QStringLiteral("300G")}};
    return map;
}

}  // namespace

// ---------------------------------------------------------------- Cabrillo

QString Contact::CabrilloBand() const {
    const double band = Band();
    const auto it = BandDesignators().constFind(static_cast<int>(band));
    if (it != BandDesignators().constEnd() && static_cast<double>(it.key()) == band) return it.value();
    return QString::number(static_cast<qint64>(band));
}

QString Contact::CabrilloString(bool CheckForNonIntfcRadio) {
    const int fmt = RequireContest().contestobj()->CabrilloFormat();
    switch (fmt) {
    case 0:
        MsgBox(QStringLiteral("Cabrillo not supported for this contest"), vbCritical, kExportErrorTitle);
        return QString();
    case 1:
        return CabrilloString1(CheckForNonIntfcRadio);
    case 2:
    case 3:
        return CabrilloString2(fmt, CheckForNonIntfcRadio);
    case 4:
    case 5:
    case 6:
        return CabrilloString4(fmt, CheckForNonIntfcRadio);
    case 99:
        return CabrilloString99(CheckForNonIntfcRadio);
    default:
        MsgBox(QStringLiteral("Invalid Cabrillo format specified for contest"), vbCritical, kExportErrorTitle);
        return QString();
    }
}

QString Contact::CabrilloString1(bool CheckForNonIntfcRadio) {
    return CommonWithVemb::GuardValue(this, "CabrilloString1", QString(), [&] {
        Contest& contest = RequireContest();
        const QString head = HeadA(*this, CheckForNonIntfcRadio);
        QString sntCol = Col(SNT().left(3), 4);
        QString rcvCol = Col(RCV().left(3), 4);

        const QString sent = contest.SentExch(*this);
        SetSNT(sent);
        QString sentCol;
        PlaceExchange(sent, sntCol, sentCol);
        QString rcvdCol;
        PlaceExchange(contest.RcvdExch(*this), rcvCol, rcvdCol);
        if (rcvdCol.trimmed().isEmpty()) BadExchange(*this);

        QString transmitter = QStringLiteral(" ");
        if (const ContestInstance* log = CurrentLog(); log && (log->IsMultiOne() || log->IsMultiTwo()))
            transmitter = QString::number(Run1Run2() - 1).left(1);
        return head + CallCol(MyCall(), 14) + sntCol + sentCol + CallCol(CallSign(), 14) + rcvCol + rcvdCol + transmitter;
    });
}

QString Contact::CabrilloString2(int fmt, bool CheckForNonIntfcRadio) {
    return CommonWithVemb::GuardValue(this, "CabrilloString2", QString(), [&] {
        Contest& contest = RequireContest();
        const int first = fmt == 3 ? 1 : 0;
        const QString sent = VB::Trim(contest.SentExch(*this));
        SetSNT(sent);
        QString sentWide, sentNarrow, rcvdWide, rcvdNarrow;
        ExchangeWords(sent, first, sentWide, sentNarrow);
        ExchangeWords(VB::Trim(contest.RcvdExch(*this)), first, rcvdWide, rcvdNarrow);
        if (rcvdWide.trimmed().isEmpty()) BadExchange(*this);

        const int radio = static_cast<int>(RadioNr());
        const QString transmitter = QString::number(radio > 0 ? radio - 1 : 0).left(1);
        return HeadBC(*this, CheckForNonIntfcRadio, ModeWordB(Mode())) + CallCol(MyCall(), 11) +
               RightNumberCol(SentNR(), 4) + sentWide + sentNarrow + CallCol(CallSign(), 11) + RightNumberCol(NR(), 4) +
               rcvdWide + rcvdNarrow + transmitter;
    });
}

QString Contact::CabrilloString4(int fmt, bool CheckForNonIntfcRadio) {
    return CommonWithVemb::GuardValue(this, "CabrilloString4", QString(), [&] {
        const ContestInstance* log = CurrentLog();
        if (!log) throw ObjectNotSetError();
        const QString logSent = log->SentExchange();
        QString sent, rcvd;
        switch (fmt) {
        case 4:
            sent = Zeros(SentNR(), 4) + QLatin1Char(' ') + logSent;
            rcvd = Zeros(NR(), 4) + QLatin1Char(' ') + Prec() + QLatin1Char(' ') + Zeros(CK(), 2) + QLatin1Char(' ') +
                   Col(Sect(), 3);
            break;
        case 5:
            sent = logSent + Zeros(SentNR(), 3);
            rcvd = Sect() + Zeros(NR(), 3);
            break;
        default:
            sent = logSent + QLatin1Char(' ');
            // A name longer than its 12 columns is cut, so the contact keeps its line.
            rcvd = name().left(12).rightJustified(12, QLatin1Char(' ')) + QLatin1Char(' ') + Zeros(CK(), 2) +
                   QLatin1Char(' ') + Sect() + QStringLiteral("   ");
            break;
        }
        return HeadBC(*this, CheckForNonIntfcRadio, ModeWordC(Mode())) + CallCol(MyCall(), 11) + Col(sent, 14) +
               CallCol(CallSign(), 11) + Col(rcvd, 19);
    });
}

QString Contact::CabrilloString99(bool CheckForNonIntfcRadio) {
    return CommonWithVemb::GuardValue(this, "CabrilloString99", QString(), [&] {
        Contest& contest = RequireContest();
        QString line = HeadA(*this, CheckForNonIntfcRadio) + contest.ContactCabrilloString(*this);
        if (IsQTC()) line.replace(0, 3, QStringLiteral("QTC"));
        return line;
    });
}

// ---------------------------------------------------------------- REG1TEST

QString Contact::REG1TESTString() const {
    const QDateTime ts = Timestamp().toUTC();
    const QString mode = Mode();
    QString modeCode;
    if (IsIn(mode, {"USB", "LSB"}))
        modeCode = QStringLiteral("1");
    else if (IsIn(mode, {"CW", "CW-R"}))
        modeCode = QStringLiteral("2");
    else if (mode == QLatin1String("AM"))
        modeCode = QStringLiteral("5");
    else if (mode == QLatin1String("FM"))
        modeCode = QStringLiteral("6");
    else if (IsIn(mode, {"RTTY", "RTTY-R"}))
        modeCode = QStringLiteral("7");
    const bool vhfnac = ContestName() == QLatin1String("VHFNAC");

    const QStringList fields = {ts.toString(QStringLiteral("yyMMdd")),
                                ts.toString(QStringLiteral("HHmm")),
                                CallSign(),
                                modeCode,
                                SNT(),
                                vhfnac ? QString() : Zeros(SentNR(), 3),
                                RCV(),
                                vhfnac ? QString() : Zeros(NR(), 3),
                                QString(),
                                GridSquare(),
                                QString::number(Points()),
                                QString(),
                                Sect().isEmpty() ? QString() : QStringLiteral("N"),
                                QString(),
                                Points() == 0 ? QStringLiteral("D") : QString()};
    return fields.join(QLatin1Char(';'));
}

// ---------------------------------------------------------------- printed log

QString Contact::BaseGenericPrintStringHeader() {
    return QStringLiteral("Freq  Md Date       Time MyCall        Exch       Call          Exch              Pt ");
}

QString Contact::GenericPrintStringHeader() {
    const QString own = RequireContest().contestobj()->GenericPrintStringHeader();
    return own.isEmpty() ? BaseGenericPrintStringHeader() : own;
}

QString Contact::BaseGenericPrintString() {
    const QString line = CabrilloString(false).mid(5);
    const QString contest = ContactCabrilloCurrentContestName();
    const bool showMult = IsMultiplier1() != 0 && contest != QLatin1String("QSOPARTY") &&
                          contest != QLatin1String("ARRL-SCR");
    return line + Col(showMult ? Exchange1() : QString(), 6) + QLatin1Char(' ') + QString::number(Points());
}

QString Contact::GenericPrintString() {
    const QString own = RequireContest().contestobj()->GenericPrintString(*this);
    return own.isEmpty() ? BaseGenericPrintString() : own;
}
