// The shipped partial-call file, written by the build from Debian's MASTER.SCP, against a
// scan of MASTER.SCP itself with the same matcher.

#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "platform/data_folder.h"
#include "tests/core/qstring_print.h"
#include "tests/windows/partial_call_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using PartialCallTest::PartialCallFileTest;

const QString kCallList = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");

// Finds the pair of characters under which a search text is looked up: the first pair without a
// wildcard from the start, or the last one when useLastPair is set. For 1AB?C from the end, ?C and
// B? are passed over and AB is taken. Returns -1 when no such pair exists, also for texts shorter
// than two characters.
int PairOf(const QString& partial, bool useLastPair) {
    const qsizetype n = partial.size();
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const qsizetype i = useLastPair ? n - 2 - k : k;
        if (partial[i] != u'?' && partial[i + 1] != u'?')
            return PartialCallLayout::PairEntry(partial[i].unicode(), partial[i + 1].unicode());
    }
    return -1;
}

TEST_F(PartialCallFileTest, ShippedFileAnswersAsAScanOfTheCallList) {
    const QString shipped = Platform::ShippedDataFolder() + QStringLiteral("/master.dta.init");
    // A missing call list skips the test, as it comes from a package; a missing shipped file is a
    // failure of the build.
    if (!QFile::exists(kCallList)) TOVO_SKIP_WITHOUT_PEER() << "package hamradio-files is not installed: no " << kCallList.toStdString();
    ASSERT_TRUE(QFile::exists(shipped)) << "the build ships no " << shipped.toStdString();
    ASSERT_TRUE(QFile::copy(shipped, DataFile(QStringLiteral("master.dta"))));

    // The index: ascending, after itself and inside the file.
    QFile file(DataFile(QStringLiteral("master.dta")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    qint64 previous = PartialCallLayout::kIndexBytes;
    for (int n = 0; n < PartialCallLayout::kIndexEntries; ++n) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 4 * n;
        // Four bytes, lowest first, read as a signed number. An entry with the top bit set becomes
        // negative and fails the check against previous.
        const qint64 v = static_cast<qint32>(p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24);
        ASSERT_GE(v, previous) << "entry " << n;
        ASSERT_LE(v, bytes.size()) << "entry " << n;
        previous = v;
    }

    // The calls of the list by the pairs they hold, ascending.
    const QStringList calls = PartialCallLayout::ReadCallList(kCallList);
    ASSERT_GT(calls.size(), 80000);
    std::vector<QStringList> byPair(PartialCallLayout::kPairCount);
    for (const QString& call : calls) {
        QList<int> seen;
        for (qsizetype i = 0; i + 1 < call.size(); ++i) {
            const int e = PartialCallLayout::PairEntry(call[i].unicode(), call[i + 1].unicode());
            // A call holding a pair twice, as K1AA1A holds 1A, is listed once under it.
            if (!seen.contains(e)) byPair[e] << call;
            seen << e;
        }
    }
    for (QStringList& list : byPair) list.sort();

    int searched = 0, withWildcard = 0, nonEmpty = 0;
    for (int i = 0; i < 2000; ++i) {
        // The stride of 7919 spreads the samples over the whole list and gives the same ones on
        // each run. Lengths go from 2 to 5, cut to the call's own length, and the start is chosen
        // so that the piece stays inside the call.
        const QString call = calls[(static_cast<qsizetype>(i) * 7919) % calls.size()];
        const qsizetype length = std::min<qsizetype>(2 + i % 4, call.size());
        QString partial = call.mid((i * 31) % (call.size() - length + 1), length);
        if (i % 4 == 3 && partial.size() >= 3) {
            partial[(i / 4) % partial.size()] = u'?';
            ++withWildcard;
        }
        for (const bool fromEnd : {true, false}) {
            const QString got = DBInterface::ReadMasterDTA(partial, fromEnd, 12000);
            const int entry = PairOf(partial, fromEnd);
            // Without a pair to look up, or with only two characters of which one is a wildcard,
            // the reader answers N/A and there is nothing to compare.
            if (entry < 0 || (partial.size() <= 2 && partial.contains(u'?'))) {
                EXPECT_EQ(got, QStringLiteral("N/A")) << partial.toStdString();
                continue;
            }
            gCallMatcher = std::make_shared<CallMatcher>();
            gCallMatcher->SetCopiedCall(partial);
            QStringList expected;
            CallMatcher scan;
            scan.SetCopiedCall(partial);
            for (const QString& candidate : byPair[entry]) {
                // The expected list stops at 50 calls, as the search result does.
                if (expected.size() == 50) break;
                if (scan.IsMatch(candidate)) expected << candidate;
            }
            const QStringList result = SearchWith(partial, fromEnd);
            ASSERT_EQ(result, expected) << partial.toStdString() << (fromEnd ? " from the end" : " from the start");
            ++searched;
            if (!result.isEmpty()) ++nonEmpty;
        }
    }
    // 2000 samples in two directions make at most 4000 searches. The lower bounds keep the test
    // from passing because nearly all samples were skipped.
    EXPECT_GT(searched, 3500);
    EXPECT_GT(withWildcard, 400);
    EXPECT_GT(nonEmpty, 3000);
}

}  // namespace
