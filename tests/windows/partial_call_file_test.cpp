#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/windows/partial_call_fixture.h"
#include "tests/support/loaded_digital_window.h"

namespace {

using Platform::MsgBoxRecorder;
using PartialCallTest::PartialCallFileTest;

// Every pair of two call characters as a call of its own: a search then tells by its result
// which section it read.
QStringList EveryPair() {
    const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/");
    QStringList calls;
    for (QChar a : chars)
        for (QChar b : chars) calls << QString(a) + b;
    return calls;
}

// A file whose only non-empty section is that of the entry.
QByteArray FileWithSection(int entry, const QByteArray& section) {
    QByteArray out(PartialCallLayout::kIndexBytes, '\0');
    for (int n = 0; n < PartialCallLayout::kIndexEntries; ++n) {
        const quint32 v = static_cast<quint32>(PartialCallLayout::kIndexBytes + (n > entry ? section.size() : 0));
        for (int b = 0; b < 4; ++b) out[4 * n + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    return out + section + QByteArray(2, '\0');
}

void SetEntry(QByteArray& file, int entry, qint32 value) {
    for (int b = 0; b < 4; ++b) file[4 * entry + b] = static_cast<char>((static_cast<quint32>(value) >> (8 * b)) & 0xFF);
}

TEST_F(PartialCallFileTest, PairChoiceAndNotAvailable) {
    WriteCalls(QStringLiteral("master.dta"), EveryPair());  // the contest names "Master.DTA"
    struct {
        const char* partial;
        const char* fromEnd;    // the section read with the last pair, "N/A" for none
        const char* fromStart;  // with the first pair
    } cases[] = {
        {"K", "N/A", "N/A"},        {"K?", "N/A", "N/A"},       {"?K", "N/A", "N/A"},
        {"K1", "K1", "K1"},         {"K?1", "N/A", "N/A"},      {"W1?B", "W1", "W1"},
        {"W1A?B", "1A", "W1"},      {"W-1", "A1", "WA"},  // outside the alphabet counts as "A"
        {"w1ab", "AB", "W1"},       {"??K1??", "K1", "K1"},
    };
    for (const auto& c : cases) {
        for (const bool fromEnd : {true, false}) {
            // A matcher that takes every call shows the whole section.
            gCallMatcher = std::make_shared<CallMatcher>();
            const QString got = DBInterface::ReadMasterDTA(c.partial, fromEnd, 12000);
            EXPECT_EQ(got, fromEnd ? c.fromEnd : c.fromStart) << c.partial << (fromEnd ? " from the end" : " from the start");
        }
    }
    // A search that finds nothing is no "N/A".
    EXPECT_EQ(Search(QStringLiteral("K1ZZZ"), true), QStringList());
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1ZZZ"), true, 12000), QString());
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty());
}

TEST_F(PartialCallFileTest, TheWalkGivesEachCallOnceInUpperCaseWithControlBytesBlank) {
    const int k1 = PartialCallLayout::PairEntry(u'K', u'1');
    // An equal neighbour, a control byte and lower case; the walk reads the section backwards.
    const char section[] = "\0\0K1\x07Z\0K1ZZ\0K1ABC\0K1ABC\0K1AAA\0k1low\0";
    WriteDataFile(QStringLiteral("Master.DTA"), FileWithSection(k1, QByteArray(section, sizeof(section) - 1)));
    gCallMatcher = std::make_shared<CallMatcher>();  // every call
    EXPECT_EQ(SearchWith(QStringLiteral("K1"), true), (QStringList{"K1LOW", "K1AAA", "K1ABC", "K1ZZ", "K1 Z"}));
    // The writer stores each section descending, so the walk gives the calls ascending.
    WriteCalls(QStringLiteral("Master.DTA"), {"K1ZZ", "K1ABC", "AK1", "K1AAA", "XK1Q", "K1ABC"});
    DBInterface::CloseMasterDTA();
    EXPECT_EQ(Search(QStringLiteral("K1"), true), (QStringList{"AK1", "K1AAA", "K1ABC", "K1ZZ", "XK1Q"}));
    EXPECT_EQ(Search(QStringLiteral("K1A"), true), (QStringList{"K1AAA", "K1ABC"}));
    EXPECT_EQ(Search(QStringLiteral("K1A?C"), false), (QStringList{"K1AAA", "K1ABC"}));  // N+1 and wildcard
}

TEST_F(PartialCallFileTest, ResultLimitAndLengthCap) {
    QStringList calls;
    for (int i = 0; i < 400; ++i) calls << QStringLiteral("QX%1").arg(i, 3, 10, QLatin1Char('0'));
    WriteCalls(QStringLiteral("Master.DTA"), calls);
    const QStringList fifty = Search(QStringLiteral("QX"), true);
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(fifty.first(), "QX000");
    EXPECT_EQ(fifty.last(), "QX049");
    const TestSupport::LoadedDigitalWindow digital(1);
    EXPECT_EQ(Search(QStringLiteral("QX"), true).size(), 350);
    // The walk ends after the call that takes the text past the cap.
    EXPECT_EQ(Search(QStringLiteral("QX"), true, 20), (QStringList{"QX000", "QX001", "QX002", "QX003"}));
}

TEST_F(PartialCallFileTest, MissingFileIsToldOnceUntilItIsFound) {
    WriteCalls(QStringLiteral("Master.DTA"), {"K1ABC"});
    EXPECT_EQ(Search(QStringLiteral("K1A"), true), (QStringList{"K1ABC"}));
    DBInterface::CloseMasterDTA();
    ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("Master.DTA"))));
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A"));
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A"));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral("Master.DTA not found in ") + Platform::DataFolder() +
                                                   QStringLiteral(" -- download from the internet and try again."));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("MASTER.DTA Error"));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
    EXPECT_TRUE(DBInterface::MasterDTAPath().isEmpty());

    WriteCalls(QStringLiteral("MASTER.dta"), {"K1ABC"});  // found again, in another spelling
    EXPECT_EQ(Search(QStringLiteral("K1A"), true), (QStringList{"K1ABC"}));
    ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("MASTER.dta"))));
    DBInterface::CloseMasterDTA();
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A"));
    EXPECT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
}

TEST_F(PartialCallFileTest, AnotherContestsFileNeverAnswersFromTheOldBlock) {
    // Same sizes, so the same offsets and blocks; only the calls differ.
    const QByteArray a = PartialCallLayout::Build({"K1AAA", "K1AAB"});
    WriteDataFile(QStringLiteral("a.dta"), a);
    WriteCalls(QStringLiteral("b.dta"), {"K1BBA", "K1BBB"});
    contest->SetMasterDTA(QStringLiteral("a.dta"));
    EXPECT_EQ(Search(QStringLiteral("K1"), true), (QStringList{"K1AAA", "K1AAB"}));
    // The third character of the first call of the K1 section: "K1A.." in one file, "K1B.." in the other.
    const int k1 = PartialCallLayout::PairEntry(u'K', u'1');
    const auto* index = reinterpret_cast<const unsigned char*>(a.constData()) + 4 * k1;
    const qint64 at = (index[0] | index[1] << 8 | index[2] << 16) + 2 + 2;
    EXPECT_EQ(DBInterface::LoadMasterCallsBlock(at), QStringLiteral("A"));
    // The contest changes without anyone closing the file.
    contest->SetMasterDTA(QStringLiteral("B.DTA"));
    EXPECT_EQ(Search(QStringLiteral("K1"), true), (QStringList{"K1BBA", "K1BBB"}));
    EXPECT_EQ(DBInterface::LoadMasterCallsBlock(at), QStringLiteral("B"));
    contest->SetMasterDTA(QStringLiteral("a.dta"));
    DBInterface::CloseMasterDTA();
    EXPECT_EQ(Search(QStringLiteral("K1"), true), (QStringList{"K1AAA", "K1AAB"}));
}

TEST_F(PartialCallFileTest, DamagedIndexGivesNotAvailableAndOneLogLine) {
    const int k1 = PartialCallLayout::PairEntry(u'K', u'1');
    const QByteArray sound = PartialCallLayout::Build({"K1ABC", "W1AW"});
    struct Damage {
        const char* what;
        qint32 start, end;
    };
    const qint32 size = static_cast<qint32>(sound.size());
    const Damage damages[] = {
        {"negative start", -40, 5500},       {"start inside the index", 100, 5500},
        {"end past the file", 5480, size + 1000}, {"end before start", 5600, 5500},
        {"huge negative end", 5480, INT32_MIN},
    };
    for (const Damage& d : damages) {
        QByteArray file = sound;
        SetEntry(file, k1, d.start);
        SetEntry(file, k1 + 1, d.end);
        WriteDataFile(QStringLiteral("Master.DTA"), file);
        QFile::remove(DataFile(QStringLiteral("ErrorLog.txt")));
        DBInterface::CloseMasterDTA();
        EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A")) << d.what;
        EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A")) << d.what;
        EXPECT_EQ(ErrorLog().count(QStringLiteral("ReadMasterDTA")), 1) << d.what << ": " << ErrorLog().toStdString();
        // Other sections of the same file still answer.
        EXPECT_EQ(Search(QStringLiteral("W1A"), true), (QStringList{"W1AW"})) << d.what;
    }

    // A section longer than any sound file holds; and a file shorter than its index.
    QByteArray big = sound + QByteArray(5 << 20, 'X');
    SetEntry(big, k1 + 1, static_cast<qint32>(big.size()));
    WriteDataFile(QStringLiteral("Master.DTA"), big);
    DBInterface::CloseMasterDTA();
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A"));
    WriteDataFile(QStringLiteral("Master.DTA"), sound.left(100));
    DBInterface::CloseMasterDTA();
    EXPECT_EQ(DBInterface::ReadMasterDTA(QStringLiteral("K1A"), false, 12000), QStringLiteral("N/A"));
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty());
}

TEST(MergeCallLists, MergesWithoutDuplicatesUpToTheLimit) {
    EXPECT_EQ(DBInterface::MergeCallLists({"A1A", "C1C", "E1E"}, {"B1B", "C1C", "D1D", "F1F"}),
              (QStringList{"A1A", "B1B", "C1C", "D1D", "E1E", "F1F"}));
    EXPECT_EQ(DBInterface::MergeCallLists({}, {"B1B"}), QStringList{"B1B"});
    EXPECT_EQ(DBInterface::MergeCallLists({"A1A", "A1A"}, {}), (QStringList{"A1A", "A1A"}));  // inside one list they stay
    QStringList a, b;
    for (int i = 0; i < 60; ++i) {
        a << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
        b << QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    const QStringList merged = DBInterface::MergeCallLists(a, b);
    ASSERT_EQ(merged.size(), 51);  // the limit, and one call of b after it
    EXPECT_EQ(merged[49], "A49");
    EXPECT_EQ(merged[50], "B00");
}

}  // namespace
