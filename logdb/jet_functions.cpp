// The classic SQL functions that log queries and contest-rule fragments use, registered on
// every connection so that those fragments run as written.

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <cmath>
#include <limits>

#include "core/call_checks.h"
#include "core/day_number.h"
#include "core/errors.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/sql_internal.h"
#include "logdb/walked_rows.h"

namespace DBInterface::Internal {

namespace {

QString TextOf(sqlite3_value* v) {
    // The text must be fetched before its byte count, because sqlite3_value_text may convert the
    // value and the count belongs to the converted form. A NULL value yields a null pointer and so
    // an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // utf8 is gone once this function returns, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A value as a number, the way a conversion function takes it: numbers as they are, a text
// only when it is a number as a whole (blanks around it allowed).
bool NumberOf(sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        const QString text = TextOf(v);
        if (!VB::IsNumeric(text)) return false;
        *out = VB::CDbl(QStringView(text));
        return true;
    }
    default:
        return false;
    }
}

void ResultNumber(sqlite3_context* ctx, double d) {
    // Whole results go back as integers, so Val('14') reads 14 and not 14.0. The limit lies just
    // below 2^53, up to which a double holds every whole number exactly; larger and fractional
    // values stay floating point.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void Val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers keep their storage type and NULL stays NULL; other values are read as text by
    // VB::Val.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    default:
        ResultNumber(ctx, VB::Val(TextOf(argv[0])));
    }
}

// Reads a position or length for Left, Right and Mid. On failure it has already set the SQL error,
// so the caller returns without a result of its own.
bool CountArg(sqlite3_context* ctx, sqlite3_value* v, qsizetype* out) {
    double d = 0;
    // The range is tested before the cast, since converting a double that does not fit the integer
    // type is undefined in C++.
    if (!NumberOf(v, &d) || d < 0 || d > std::numeric_limits<int>::max()) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return false;
    }
    *out = static_cast<qsizetype>(d);
    return true;
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    qsizetype n = 0;
    if (CountArg(ctx, argv[1], &n)) ResultText(ctx, TextOf(argv[0]).left(n));
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    qsizetype n = 0;
    if (CountArg(ctx, argv[1], &n)) ResultText(ctx, TextOf(argv[0]).right(n));
}

void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    // A length of -1 makes QString::mid run to the end, which serves the two-argument form.
    qsizetype start = 0, length = -1;
    if (!CountArg(ctx, argv[1], &start)) return;
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    if (argc > 2 && !CountArg(ctx, argv[2], &length)) return;
    // SQL positions count from 1 and QString's from 0: Mid('ABCDE', 2, 3) becomes mid(1, 3) and
    // gives 'BCD'.
    ResultText(ctx, TextOf(argv[0]).mid(start - 1, length));
}

void Len(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Measures the text form in UTF-16 units, so Len(599) is 3.
    sqlite3_result_int64(ctx, TextOf(argv[0]).size());
}

void MobileOffLand(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, TovoLoggerCommon::IsMobileOffLand(TextOf(argv[0])) ? 1 : 0);
}

// Never Null: a row without a contact type counts as every logged row does.
void CountsNothing(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // If the result were NULL, a condition that negates it would be NULL too and the row would
    // drop out of the query; 0 keeps it in.
    sqlite3_result_int(ctx, argc > 0 && !AnyNull(argc, argv) && DBInterface::IsCountsNothingType(TextOf(argv[0])) ? 1 : 0);
}

// Never Null: a row without a mode is of no kind.
void ModeKind(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_result_int(ctx, argc > 0 && !AnyNull(argc, argv) ? DBInterface::ModeKindOf(TextOf(argv[0])) : 0);
}

void UCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, TextOf(argv[0]).toUpper());
}

void LCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, TextOf(argv[0]).toLower());
}

void IsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

// CInt and CLng: halves round to the even neighbour; out of range is an overflow.
template <int (*Convert)(double)>
void ToWhole(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    double d = 0;
    if (!NumberOf(argv[0], &d)) return sqlite3_result_error(ctx, "Type mismatch", -1);
    // A C++ exception must not travel through SQLite's C code, so an overflow thrown by Convert
    // becomes an SQL error here.
    try {
        sqlite3_result_int64(ctx, Convert(d));
    } catch (const TovoError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void CStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads 0.3. A whole value
    // such as 14.0 reads 14, where SQLite's own text would be 14.0.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        return ResultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
    ResultText(ctx, TextOf(argv[0]));
}

template <bool Floor>
void IntOrFix(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], &d)) return sqlite3_result_error(ctx, "Type mismatch", -1);
    // The two differ only below zero: for -2.5, Int gives -3 and Fix gives -2.
    ResultNumber(ctx, Floor ? std::floor(d) : std::trunc(d));
}

// A stored date-time; a number counts as a day number (days since 1899-12-30).
bool DateOf(sqlite3_value* v, QDateTime* out) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        *out = DayNumber::ToDateTime(sqlite3_value_double(v));
        return out->isValid();
    }
    *out = SqlToDateTime(TextOf(v));
    return out->isValid();
}

// "m" is the month and "n" the minute, "yyyy" the year and "y" the day of the year. August lies in
// quarter (8 - 1) / 3 + 1 = 3. A "ww" week turns over on weekday 1: when January 1 has weekday 7
// it gives 6 / 7 + 1 = 1, and January 2 gives 7 / 7 + 1 = 2. An unknown interval returns false and
// leaves *out alone.
bool DatePartOf(const QString& interval, const QDateTime& dt, qint64* out) {
    const QString i = interval.toLower();
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (i == QLatin1String("yyyy")) *out = d.year();
    else if (i == QLatin1String("q")) *out = (d.month() - 1) / 3 + 1;
    else if (i == QLatin1String("m")) *out = d.month();
    else if (i == QLatin1String("y")) *out = d.dayOfYear();
    else if (i == QLatin1String("d")) *out = d.day();
    else if (i == QLatin1String("w")) *out = VB::Weekday(d);
    else if (i == QLatin1String("ww")) *out = (d.dayOfYear() - 1 + VB::Weekday(QDate(d.year(), 1, 1)) - 1) / 7 + 1;
    else if (i == QLatin1String("h")) *out = t.hour();
    else if (i == QLatin1String("n")) *out = t.minute();
    else if (i == QLatin1String("s")) *out = t.second();
    else return false;
    return true;
}

void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL date gives NULL whatever the interval is. A NULL interval reads as empty text,
    // matches no part and ends in the error below.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!DateOf(argv[1], &dt)) return sqlite3_result_error(ctx, "Type mismatch", -1);
    qint64 part = 0;
    if (argc < 2 || !DatePartOf(TextOf(argv[0]), dt, &part))
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    sqlite3_result_int64(ctx, part);
}

// The interval is fixed at compile time, so each date part gets a function of its own with the
// signature of Fn.
template <const char* Interval>
void DatePartFixed(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!DateOf(argv[0], &dt)) return sqlite3_result_error(ctx, "Type mismatch", -1);
    qint64 part = 0;
    // The return value can be ignored because the instances registered below use only intervals
    // that DatePartOf knows.
    DatePartOf(QLatin1String(Interval), dt, &part);
    sqlite3_result_int64(ctx, part);
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kYear[] = "yyyy";
constexpr char kMonth[] = "m";
constexpr char kDay[] = "d";
constexpr char kHour[] = "h";
constexpr char kMinute[] = "n";
constexpr char kSecond[] = "s";

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

}  // namespace

void RegisterJetFunctions(sqlite3* db) {
    struct Entry {
        const char* name;
        int args;
        Fn fn;
    };
    // SQLite tells functions apart by name and argument count, so mid and datepart have an entry
    // for each form. It ignores the case of a name, so "val" also serves Val.
    static const Entry entries[] = {
        {"val", 1, Val},
        {"left", 2, Left},
        {"right", 2, Right},
        {"mid", 2, Mid},
        {"mid", 3, Mid},
        {"len", 1, Len},
        {TovoLoggerCommon::kMobileOffLandFunction, 1, MobileOffLand},
        {DBInterface::kCountsNothingFunction, 1, CountsNothing},
        {DBInterface::kModeKindFunction, 1, ModeKind},
        {"ucase", 1, UCase},
        {"lcase", 1, LCase},
        {"isnull", 1, IsNull},
        {"cint", 1, ToWhole<VB::CInt>},
        {"clng", 1, ToWhole<VB::CLng>},
        {"cstr", 1, CStr},
        {"int", 1, IntOrFix<true>},
        {"fix", 1, IntOrFix<false>},
        {"datepart", 2, DatePart},
        {"datepart", 3, DatePart},
        {"year", 1, DatePartFixed<kYear>},
        {"month", 1, DatePartFixed<kMonth>},
        {"day", 1, DatePartFixed<kDay>},
        {"hour", 1, DatePartFixed<kHour>},
        {"minute", 1, DatePartFixed<kMinute>},
        {"second", 1, DatePartFixed<kSecond>},
    };
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so a function in this
    // table must not come to depend on the clock or other changing state.
    for (const Entry& e : entries)
        sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, e.fn, nullptr,
                                   nullptr, nullptr);
}

}  // namespace DBInterface::Internal
