// The network record and the contactinfo document of a contact.

#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <utility>

#include "core/errors.h"
#include "core/station_services.h"
#include "logdb/network_record.h"
#include "network/globals.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using TovoLoggerCommon::ContactInfoDocument;
using TovoLoggerCommon::ParseQSOString;
using TovoLoggerCommon::QSOString;

// Checks the two forms in which a contact leaves the program: the record of fields each closed by
// "%", and the contactinfo XML document. Full supplies a contact with recognisable values,
// QSOString turns it into the record, and ParseQSOString builds a contact from that text, so most
// tests work on the record and its field positions. The last test sends the XML through the global
// interface pointer to a listener and compares it with ContactInfoDocument. Some tests switch the
// default locale or set that pointer, both shared by the whole process, so TearDown resets them.
class NetworkRecordTest : public ContactTest::ContactLogTest {
protected:
    // The listener is a local of its test and is already destroyed when this runs, so the pointer
    // is cleared before the base class takes the log down.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        gTovoInterface = nullptr;
        ContactLogTest::TearDown();
    }

    // A contact with every field of the record set to a value of its own.
    std::shared_ptr<Contact> Full() {
        auto c = Make(QStringLiteral("DL1ABC"), QStringLiteral("2026-11-28 13:05:09"), 14025.37);
        // Differs from the receive frequency, so that a swap of the two fields would show.
        c->SetXmitFrequency(14027.5);
        c->SetContestName(QStringLiteral("TEST"));
        c->SetSNT(QStringLiteral("579"));
        c->SetRCV(QStringLiteral("559"));
        c->SetStationPrefix(QStringLiteral("DL1"));
        // "%" ends a field of the record, so the one inside this text has to travel as "!".
        // Several texts below carry one for the same reason.
        c->SetQTH(QStringLiteral("Bonn%Beuel"));
        // "~" marks the end of a message but is left as it stands inside a field.
        c->Setname(QStringLiteral("Udo ~ Uwe"));
        c->SetComment(QStringLiteral("50% copy ~ QSB"));
        c->SetNR(123);
        c->SetSect(QStringLiteral("NRW"));
        c->SetPrec(QStringLiteral("A"));
        c->SetCK(71);
        c->SetZN(14);
        // Larger than 16 bits can hold, so a sent number squeezed into a short would come out
        // wrong.
        c->SetSentNR(100000);
        c->SetPoints(3);
        c->SetIsMultiplier1(1);
        c->SetIsMultiplier2(2);
        c->SetIsMultiplier3(1);
        c->SetPower(QStringLiteral("1%KW"));
        c->SetExchange1(QStringLiteral("X%1"));
        c->SetRadioNr(2);
        c->SetOperator(QStringLiteral("OP%~"));
        c->SetGridSquare(QStringLiteral("JO30%"));
        c->SetIsMultiplier3(1);
        c->SetMiscText(QStringLiteral("misc%~text"));
        c->SetContinent(QStringLiteral("EU"));
        c->SetContactType(QStringLiteral("%"));
        c->SetRun1Run2(1);
        c->SetRoverLocation(QStringLiteral("R%L"));
        c->SetRadioInterfaced(1);
        c->SetContactNetworkedCompNr(4);
        return c;
    }
};

TEST_F(NetworkRecordTest, RecordHasThirtyEightFieldsInOrderWithPointDecimals) {
    // German writes a decimal comma. With it as the default, a number formatted by locale would
    // give "14025,37" and fail below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString record = QSOString(*Full());
    ASSERT_TRUE(record.endsWith(QLatin1Char('%')));
    // The last field is closed by "%" as well. Without the chop, the split would add an empty 39th
    // entry.
    const QStringList f = record.chopped(1).split(QLatin1Char('%'));
    // An assertion rather than an expectation, since the fixed indexes below would run past a
    // shorter list.
    ASSERT_EQ(f.size(), 38) << record.toStdString();
    EXPECT_EQ(f[0], "2026-11-28 13:05:09");
    EXPECT_EQ(f[1], "DL1ABC");
    EXPECT_EQ(f[2], "14025.37");
    // The second decimal is always written: 14027.5 becomes "14027.50".
    EXPECT_EQ(f[3], "14027.50");
    EXPECT_EQ(f[8], "DL");  // the country's master prefix
    EXPECT_EQ(f[10], "Bonn!Beuel");
    EXPECT_EQ(f[11], "Udo ~ Uwe");
    EXPECT_EQ(f[12], "50! copy ~ QSB");
    EXPECT_EQ(f[18], "100000");
    EXPECT_EQ(f[23], "14.00");
    EXPECT_EQ(f[27], "OP!~");
    EXPECT_EQ(f[28], "JO30!");
    EXPECT_EQ(f[31], "misc!~text");
    EXPECT_EQ(f[33], "!");
    EXPECT_EQ(f[35], "R!L");
    EXPECT_EQ(f[37], "4");
}

TEST_F(NetworkRecordTest, NumbersTimesAndTextsInEveryRangeKeepTheirFieldForm) {
    // Decimals: two places, rounded half away from zero on the first 15 digits.
    const std::pair<double, const char*> decimals[] = {
        {14025.37, "14025.37"}, {-3.5, "-3.50"},         {0.0, "0.00"},           {-0.0, "0.00"},
        {0.125, "0.13"},        {9.995, "10.00"},        {-0.005, "-0.01"},       {-0.004, "0.00"},
        {1.8f, "1.80"},         {123456789012.34, "123456789012.34"},             {1e12, "1000000000000.00"},
        {std::nan(""), "0.00"}, {0.1 + 0.2, "0.30"},     {1234567.895, "1234567.90"},
    };
    auto c = Full();
    // 9.995 is held as about 9.9949999999999992, which plain rounding to two places would turn
    // into 9.99. Taken to 15 digits first it is 9.995 again and gives 10.00. A value that rounds
    // to zero loses its sign, so -0.004 gives "0.00" while -0.005 gives "-0.01", and a NaN is sent
    // as zero.
    for (const auto& [value, text] : decimals) {
        c->SetFreq(value);
        EXPECT_EQ(QSOString(*c).split(QLatin1Char('%'))[2], text) << value;
    }

    // Whole numbers in their full range.
    c->SetNR(-32768);
    // The sent number and the points use the full 32 bits, while the values for NR and the
    // computer number sit at the ends of the 16-bit range.
    c->SetSentNR(INT32_MIN);
    c->SetPoints(INT32_MAX);
    c->SetZN(0);
    c->SetRadioNr(-3);
    c->SetContactNetworkedCompNr(32767);
    // A text of any length and script, empty texts, and a contact without a time.
    const QString longText = QString(1000, QChar(0x4E2D)) + QStringLiteral("%\u00e9");
    c->SetComment(longText);
    c->SetQTH(QString());
    c->SetCallSign(QStringLiteral("%%"));
    // A contact without a time still fills its field: the null time is written as 1899-12-30, the
    // zero day of OLE dates.
    c->SetTimestamp(QDateTime());
    const QStringList f = QSOString(*c).split(QLatin1Char('%'));
    // The record isn't chopped here, so the 38 fields are followed by the empty text after the
    // last "%".
    ASSERT_EQ(f.size(), 39);
    EXPECT_EQ(f[0], "1899-12-30 00:00:00");
    EXPECT_EQ(f[1], "!!");
    EXPECT_EQ(f[10], "");
    // Nothing is cut from the 1000 characters, and the "%" behind them is still replaced.
    EXPECT_EQ(f[12], QString(1000, QChar(0x4E2D)) + QStringLiteral("!\u00e9"));
    EXPECT_EQ(f[13], "-32768");
    EXPECT_EQ(f[17], "0");
    EXPECT_EQ(f[18], "-2147483648");
    EXPECT_EQ(f[19], "2147483647");
    EXPECT_EQ(f[26], "-3");
    EXPECT_EQ(f[37], "32767");
    EXPECT_EQ(f[38], "");
}

TEST_F(NetworkRecordTest, RecordParsesBackIntoTheSameRecord) {
    const auto original = Full();
    const QString record = QSOString(*original);
    // A message end mark after the last field is not part of the record.
    const auto parsed = ParseQSOString(record + QStringLiteral("~"));
    // Comparing whole records covers all 38 fields at once. It works because the first pass has
    // already turned each "%" into "!", so a second pass finds nothing more to replace.
    EXPECT_EQ(QSOString(*parsed), record);
    // The replacement is one-way: the receiver keeps the "!" and can't tell it from one that was
    // typed.
    EXPECT_EQ(parsed->Comment(), "50! copy ~ QSB");
    EXPECT_EQ(parsed->MiscText(), "misc!~text");
    EXPECT_DOUBLE_EQ(parsed->Freq(), 14025.37);
    EXPECT_DOUBLE_EQ(parsed->Band(), 14);
    EXPECT_EQ(parsed->SentNR(), 100000);
    EXPECT_EQ(parsed->ContactNetworkedCompNr(), 4);
    EXPECT_EQ(parsed->Timestamp(), original->Timestamp());

    // An empty report of a CW contact travels as 599.
    auto plain = Make(QStringLiteral("K1AR"), QStringLiteral("2026-11-28 00:00:00"));
    const QStringList f = QSOString(*plain).split(QLatin1Char('%'));
    EXPECT_EQ(f[6], "599");
    // No transmit frequency is set on this contact, and the record then carries the same value in
    // both frequency fields.
    EXPECT_EQ(f[2], f[3]);
}

TEST_F(NetworkRecordTest, LogNumberIsTheReceiversUnlessDeleted) {
    auto c = Full();
    c->SetContestNR(7);
    // The sender's 7 means nothing in another log, so the parsed contact takes the number of the
    // log that is open here. Only -1, the mark of a deleted contact, passes through, as checked
    // next.
    EXPECT_EQ(ParseQSOString(QSOString(*c))->ContestNR(), log->ContestNR());
    c->SetContestNR(-1);
    EXPECT_EQ(ParseQSOString(QSOString(*c))->ContestNR(), -1);

    // An empty last field leaves the computer number as it is.
    QString record = QSOString(*Full());
    // Takes off the last field and its end mark. The "%" added below then closes a last field that
    // is empty, so the count stays at 38.
    record.chop(2);  // "4%"
    EXPECT_EQ(ParseQSOString(record + QStringLiteral("%"))->ContactNetworkedCompNr(), 0);
}

TEST_F(NetworkRecordTest, UnreadableNumbersFail) {
    const QStringList f = QSOString(*Full()).split(QLatin1Char('%'));
    // Gives a copy of the good record with one field replaced. The list still holds the empty
    // entry after the last "%", so the join restores the closing mark too.
    auto with = [&](int index, const QString& value) {
        QStringList g = f;
        g[index] = value;
        return g.join(QLatin1Char('%'));
    };
    EXPECT_THROW(ParseQSOString(with(13, "12x")), TypeMismatchError);
    // 40000 is a readable number but above 32767, so it fails as an overflow and not as a type
    // mismatch like the text in the line before.
    EXPECT_THROW(ParseQSOString(with(16, "40000")), OverflowError);
    EXPECT_THROW(ParseQSOString(with(0, "yesterday")), TypeMismatchError);
    EXPECT_THROW(ParseQSOString(with(2, "fast")), TypeMismatchError);
    // A record cut off after the call fails like an unreadable one; it doesn't give a half-filled
    // contact.
    EXPECT_THROW(ParseQSOString(QStringLiteral("2026-11-28 13:05:09%DL1ABC%")), TypeMismatchError);
}

// Receives what BroadcastContact hands to the global interface and keeps the documents in order,
// so a test can count and read them.
class Listener : public BroadcastServices {
public:
    bool IsBroadcastRadio() const override { return false; }
    void BroadcastContact(const QString& document) override { sent << document; }
    QStringList sent;
};

TEST_F(NetworkRecordTest, ContactInfoDocumentIsWellFormedAndComplete) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto c = Full();
    // Holds both "&" and "<", which would break the XML if written as they are.
    c->SetCallSign(QStringLiteral("A&B<1"));
    c->SetComment(QStringLiteral("tom & jerry <3 \"hi\""));
    c->SetFreq(1825.5);
    // Full set this to 14027.5, so both frequencies have to be moved to the new band.
    c->SetXmitFrequency(1825.5);
    Listener listener;
    gTovoInterface = &listener;
    TovoLoggerCommon::BroadcastContact(*c);
    ASSERT_EQ(listener.sent.size(), 1);
    const QString doc = listener.sent[0];
    // The broadcast takes the own call from the station; given the same call by hand, the builder
    // has to produce the identical text.
    EXPECT_EQ(doc, ContactInfoDocument(*c, QStringLiteral("DL1OWN")));

    ASSERT_TRUE(doc.endsWith(QStringLiteral("</contactinfo>\r\n")));
    // The final CR LF is chopped first, so the split gives exactly the 40 lines and no empty one
    // after them.
    const QStringList lines = doc.chopped(2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(lines[1], "<contactinfo>");
    EXPECT_EQ(lines[2], "\t<contestname>TEST</contestname>");
    EXPECT_EQ(lines[4], "\t<timestamp>2026-11-28 13:05:09</timestamp>");
    EXPECT_EQ(lines[5], "\t<mycall>DL1OWN</mycall>");
    EXPECT_EQ(lines[6], "\t<band>1.8</band>");
    // Frequencies are written as whole numbers, 100 times the stored value: 1825.5 gives 182550.
    // The band above keeps its decimal point even under the German locale.
    EXPECT_EQ(lines[7], "\t<rxfreq>182550</rxfreq>");
    EXPECT_EQ(lines[8], "\t<txfreq>182550</txfreq>");
    EXPECT_EQ(lines[11], "\t<call>A&amp;B&lt;1</call>");
    EXPECT_EQ(lines[35], "\t<radionr>2</radionr>");
    // The "%" stays here, as it separates nothing in XML. Only the record replaces it.
    EXPECT_EQ(lines[36], "\t<RoverLocation>R%L</RoverLocation>");
    EXPECT_EQ(lines[39], "</contactinfo>");

    c->SetFreq(14025.37);
    // 14025.37 has no exact binary form, so the product with 100 has to be rounded; cutting it
    // could give one less.
    EXPECT_TRUE(ContactInfoDocument(*c, {}).contains(QStringLiteral("<rxfreq>1402537</rxfreq>")));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // xmllint is an optional second opinion. The comparisons above have already run when it is
    // absent.
    if (xmllint.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "xmllint (libxml2-utils) is not installed";
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(doc.toUtf8());
    // Closing flushes the text to disk before the other process reads it. The file itself remains
    // until the object is destroyed at the end of the test.
    file.close();
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), file.fileName()});
    ASSERT_TRUE(lint.waitForFinished(10000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

}  // namespace
