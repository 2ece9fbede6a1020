// The received-text processor: printing, pausing, word ends, call colouring and the grab-list
// offers, garbled-text search in the partial-call file, and byte streams of any shape.

#include <gtest/gtest.h>

#include <QColor>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <map>
#include <memory>

#include "core/call_checks.h"
#include "core/settings_store.h"
#include "digital/window/digital_processing.h"
#include "digital/window/rx_box.h"
#include "platform/msg_box.h"
#include "tests/windows/partial_call_fixture.h"

namespace RxProcessingTest {

// White is what the host reports as its received-text colour, and Colours prints it as a dot. Red
// is the status given to a call without an entry of its own, so a coloured call shows as a run of
// R.
const QColor kRxProcessingWhite(255, 255, 255);
const QColor kRxProcessingRed(255, 0, 0);

// A host that keeps its boxes, answers every call with red (countries known unless listed)
// and records the grab-list offers.
class RxProcessingHost : public DigitalProcessingHost {
public:
    RxBox* RxBoxFor(int index) override {
        auto& box = boxes[index];
        // Boxes are made on first use, with the engine limit up to index 10 and the attached limit
        // from 11 on. The host owns them, so clearing the map destroys them and the next request
        // for an index yields an empty box.
        if (!box) box = std::make_unique<RxBox>(index, index >= 11 ? RxBox::kAttachedLimit : RxBox::kEngineLimit);
        return box.get();
    }
    QString HostName() const override { return name; }
    QColor RxTextColour() const override { return kRxProcessingWhite; }
    QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) override {
        // Noted before the country is looked up, so statusAsked also tells about calls that end up
        // neither coloured nor offered. The form is call@radio, for example K1ABC@1.
        statusAsked << call + QLatin1Char('@') + QString::number(radioNr);
        // The country travels through the reference and the colour through the return value. A
        // call listed in noCountry still gets a colour back, and it is up to the processor to
        // disregard it.
        countryKnown = !noCountry.contains(call);
        return status.value(call, kRxProcessingRed);
    }
    void CalltextList(const QString& call) override { grabbed << call; }
    void RemoveCallfromList(const QString& call) override { removed << call; }
    void TNCCmdPromptFound() override { ++prompts; }

    std::map<int, std::unique_ptr<RxBox>> boxes;
    QString name = QStringLiteral("DigitalInterface");
    QSet<QString> noCountry;
    QHash<QString, QColor> status;
    QStringList statusAsked, grabbed, removed;
    int prompts = 0;
};

class RxProcessingTest : public PartialCallTest::PartialCallFileTest {
protected:
    void SetUp() override {
        PartialCallFileTest::SetUp();
        // Emptied for each test, because some tests count the recorded boxes or expect none at
        // all.
        Platform::MsgBoxRecorder::Clear();
        processor.InitHostForm(&host, 1, 0);
    }
    void FeedEach(const QString& text, int index = 4) {
        // One piece per character, as from a live receiver. This matters for the results: a blank
        // ends a word only when it arrives as a piece of its own.
        for (QChar c : text) Feed(QString(c), index);
    }
    void Feed(const QString& text, int index = 4) {
        // The processor works on a local copy, so the caller's text stays as it was.
        QString piece = text;
        processor.RxComData(piece, index);
    }
    QString Shown(int index = 4) { return host.RxBoxFor(index)->toPlainText(); }
    // The fore (or back) colour of each character of the box, as text: "." for the RX colour
    // (or no back colour), "R" red, "?" any other.
    QString Colours(int index = 4, bool background = false) {
        QString out;
        QTextDocument* doc = host.RxBoxFor(index)->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // The line break between two blocks counts as one dot, which keeps the marks in step
            // with the characters of Shown.
            if (b != doc->begin()) out += QLatin1Char('.');
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat fmt = f.charFormat();
                QChar mark = QLatin1Char('.');
                if (background) {
                    // In background mode B stands for a back colour of whatever shade, so this
                    // mode tells where the tint lies but not which one it is.
                    if (fmt.background().style() != Qt::NoBrush) mark = QLatin1Char('B');
                } else if (fmt.foreground().color() == kRxProcessingRed) {
                    mark = QLatin1Char('R');
                } else if (fmt.foreground().color() != kRxProcessingWhite) {
                    mark = QLatin1Char('?');
                }
                // A fragment is a run of characters in one format, so its mark is repeated for its
                // length.
                out += QString(f.length(), mark);
            }
        }
        return out;
    }

    RxProcessingHost host;
    // Declared after host and therefore destroyed before it, since it goes on using the host
    // pointer handed over in SetUp.
    DigitalProcessing processor;
};

TEST_F(RxProcessingTest, OnlyTheCallOfALineIsColouredAndOfferedAtItsBlank) {
    FeedEach(QStringLiteral("CQ TEST K1ABC "));
    EXPECT_EQ(Shown(), QStringLiteral("CQ TEST K1ABC "));
    // Eight dots cover "CQ TEST ", five R cover K1ABC, and the last dot is the closing blank,
    // which keeps the plain colour.
    EXPECT_EQ(Colours(), QStringLiteral("........RRRRR."));
    EXPECT_EQ(host.grabbed, QStringList{QStringLiteral("K1ABC")});
    // A single question was asked: CQ and TEST were dropped as non-calls before the host was
    // consulted.
    EXPECT_EQ(host.statusAsked, QStringList{QStringLiteral("K1ABC@1")});
    EXPECT_EQ(processor.WordBuffer(4), QString());
    EXPECT_EQ(processor.WordColor(), kRxProcessingRed);
}

TEST_F(RxProcessingTest, WordEndsAreOnlyPiecesThatAreABlankOrALineEnd) {
    struct Case {
        const char* name;
        QStringList pieces;
        QStringList grabbed;
    } cases[] = {
        {"call and blank in one piece wait for the next end", {"K1ABC "}, {}},
        {"the next lone blank examines it", {"K1ABC ", " "}, {"K1ABC"}},
        {"a CR ends a word", {"W", "1", "A", "W", "\r"}, {"W1AW"}},
        {"an LF ends a word", {"W1AW", "\n"}, {"W1AW"}},
        {"CR LF ends a word", {"W1AW", "\r\n"}, {"W1AW"}},
        {"no call in a 15-character run", {"K", "1", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", " "}, {}},
        {"lower case is taken up", {"k1abc", " "}, {"K1ABC"}},
    };
    // Each case gets its own host and processor, so no half-finished word or earlier offer leaks
    // into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RxProcessingHost fresh;
        DigitalProcessing p;
        p.InitHostForm(&fresh, 1, 0);
        for (QString piece : c.pieces) p.RxComData(piece, 4);
        EXPECT_EQ(fresh.grabbed, c.grabbed);
    }
    host.grabbed.clear();
    // Text in box 9 is asked about for radio 2, whereas box 4 asks for radio 1. The cases above
    // used hosts of their own, so this is the sole entry in the fixture's list.
    Feed(QStringLiteral("DL1ABC"), 9);
    Feed(QStringLiteral(" "), 9);
    EXPECT_EQ(host.statusAsked, QStringList{QStringLiteral("DL1ABC@2")});
}

TEST_F(RxProcessingTest, ACrPrintsAsALineEndAndStrippingDropsRepeatedOnes) {
    FeedEach(QStringLiteral("AB\rCD"));
    EXPECT_EQ(Shown(), QStringLiteral("AB\nCD"));
    processor.Options.stripLinefeeds = true;
    // Dropping the box makes the next feed start in an empty one, so the second expectation holds
    // only the new text. The processor itself is not reset.
    host.boxes.clear();
    FeedEach(QStringLiteral("X\r\r\rY"));
    EXPECT_EQ(Shown(), QStringLiteral("X\nY"));
}

// In AB1CDEFGH the last digit is at index 2, so three more characters are kept and AB1CDE remains.
// With several digits the last one counts: AB1C2DEFG becomes AB1C2DEF. Calls with a stroke stay
// whole, even VP2E/K1ABCD, which has four letters after its last digit. Seven letters without a
// digit give an empty string.
TEST_F(RxProcessingTest, TrimCallSuffixCutsLongCallsThreeAfterTheirLastDigit) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"AB1CDEFGH", "AB1CDE"}, {"K1ABC", "K1ABC"}, {"AB1CDEF", "AB1CDE"}, {"DL1AB/P", "DL1AB/P"},
                 {"VP2E/K1ABCD", "VP2E/K1ABCD"}, {"K1AB2CD", "K1AB2CD"}, {"ABCDEFG", ""}, {"AB1C2DEFG", "AB1C2DEF"}};
    for (const auto& c : cases) EXPECT_EQ(DigitalProcessing::TrimCallSuffix(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(RxProcessingTest, ACallWithoutCountryIsNeitherColouredNorGrabbed) {
    host.noCountry << QStringLiteral("K1ABC");
    FeedEach(QStringLiteral("K1ABC "));
    // The host did answer red here. The unknown country alone keeps the call in the plain colour
    // and off the grab list.
    EXPECT_EQ(Colours(), QStringLiteral("......"));
    EXPECT_TRUE(host.grabbed.isEmpty());
}

TEST_F(RxProcessingTest, PausedTextShowsAtTheEndOfThePauseAndHoldsAtMostABoxFull) {
    FeedEach(QStringLiteral("AB "));
    processor.pausevar(true, 4);
    FeedEach(QStringLiteral("K1ABC "));
    // While paused, the box keeps its old text and new characters gather in the pause buffer.
    // Ending the pause prints them and empties the buffer.
    EXPECT_EQ(Shown(), QStringLiteral("AB "));
    processor.pausevar(false, 4);
    EXPECT_EQ(Shown(), QStringLiteral("AB K1ABC "));
    EXPECT_EQ(processor.PauseBuffer(4), QString());

    processor.pausevar(true, 4);
    // One piece of 50000 characters checks the bound twice, first on the buffer while paused and
    // then on the box once the buffer is printed into it.
    const QString lot(50000, QLatin1Char('x'));
    Feed(lot);
    EXPECT_LE(processor.PauseBuffer(4).size(), RxBox::kEngineLimit);
    processor.pausevar(false, 4);
    EXPECT_LE(host.RxBoxFor(4)->Length(), RxBox::kEngineLimit);
    EXPECT_TRUE(processor.PauseBuffer(4).isEmpty());

    // Another processor's box of the same number (a browser channel) is not held by this pause.
    processor.pausevar(true, 4);
    RxProcessingHost otherHost;
    DigitalProcessing other;
    other.InitHostForm(&otherHost, 1, 0);
    QString text = QStringLiteral("CQ DE W1AW ");
    other.RxComData(text, 4);
    EXPECT_EQ(otherHost.RxBoxFor(4)->toPlainText(), QStringLiteral("CQ DE W1AW "));
    EXPECT_TRUE(processor.RxPaused(4));
    EXPECT_FALSE(other.RxPaused(4));
}

TEST_F(RxProcessingTest, TheTncPromptIsFoundWhereverItIsSplit) {
    const QString prompt = QStringLiteral("xx cmd:");
    // The cuts run from 0 to 7 inclusive, so the first or second piece is also empty once. An
    // empty piece must neither lose the prompt nor count it a second time.
    for (int cut = 0; cut <= prompt.size(); ++cut) {
        SCOPED_TRACE(cut);
        RxProcessingHost fresh;
        DigitalProcessing p;
        p.InitHostForm(&fresh, 1, 0);
        QString a = prompt.left(cut), b = prompt.mid(cut);
        p.RxComData(a, 4);
        p.RxComData(b, 4);
        EXPECT_EQ(fresh.prompts, 1);
        // A found prompt leaves a single blank in the word buffer instead of its own letters.
        EXPECT_EQ(p.WordBuffer(4), QStringLiteral(" "));
    }
    // The same text in box 3 is not reported, although the host and the processor are otherwise
    // set up alike.
    Feed(QStringLiteral("cmd:"), 3);
    EXPECT_EQ(host.prompts, 0);
}

TEST_F(RxProcessingTest, ABackspaceTakesBackOneCharacterAndOnAnEmptyBoxPrintsNothing) {
    // With nothing to take back, the control character must not be printed and no error may be
    // logged.
    Feed(QString(QChar(8)));
    EXPECT_EQ(Shown(), QString());
    FeedEach(QStringLiteral("AB"));
    Feed(QString(QChar(8)));
    EXPECT_EQ(Shown(), QStringLiteral("A"));
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_F(RxProcessingTest, BackgroundHighlightingColoursACallAtTheVeryStartAndTintsTheColour) {
    processor.Options.highlighting = QStringLiteral("Background");
    FeedEach(QStringLiteral("K1ABC "));
    EXPECT_EQ(Colours(4, true), QStringLiteral("BBBBB."));
    // The pure red from the host is lightened to FF3E3E, and the word colour kept afterwards is
    // this tint, not the host's answer.
    EXPECT_EQ(processor.WordColor(), QColor(0xFF, 0x3E, 0x3E));
    const struct {
        QColor in, out;
    } tints[] = {{QColor(0, 0, 255), QColor(0x66, 0xB3, 0xFF)}, {QColor(0x10, 0xC0, 0x10), QColor(0x83, 0xFF, 0x00)},
                 {QColor(1, 2, 3), QColor(1, 2, 3)}};
    for (auto t : tints) {
        QColor c = t.in;
        // The colour is passed by reference and changed in place. With no box and an empty word
        // there is nothing to mark, so only the tinting is tested. A colour without a tint, such
        // as 1, 2, 3, comes back unchanged.
        DigitalProcessing::HighLightBackgroundWord(nullptr, QString(), c);
        EXPECT_EQ(c, t.out);
    }
    // This option governs colouring only: W1AW stays plain and is still offered. K1ABC in the list
    // below comes from the first half of the test.
    processor.Options.highlighting = QStringLiteral("None");
    FeedEach(QStringLiteral("W1AW "), 3);
    EXPECT_EQ(Colours(3), QStringLiteral("....."));
    EXPECT_EQ(host.grabbed, (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W1AW")}));
}

TEST_F(RxProcessingTest, TheBoxStaysUnderItsLimit) {
    for (int i = 0; i < 300; ++i) FeedEach(QStringLiteral("CQ TEST "));
    EXPECT_LE(host.RxBoxFor(4)->Length(), RxBox::kEngineLimit);
    // The rounds feed 2400 characters. The lower bound makes sure that trimming leaves a good
    // stretch of text and does not simply empty the box.
    EXPECT_GT(host.RxBoxFor(4)->Length(), 1300);
    // Box 12 is created with the attached limit, so 800 characters must shrink to a far shorter
    // length than in box 4.
    for (int i = 0; i < 100; ++i) FeedEach(QStringLiteral("CQ TEST "), 12);
    EXPECT_LE(host.RxBoxFor(12)->Length(), 301);
}

TEST_F(RxProcessingTest, GarbledTextFindsKnownCallsAndKeepsOnlyTheLatest) {
    // The search matches against this file, so it has to exist before the first character is fed.
    WriteCalls(QStringLiteral("Master.DTA"), {QStringLiteral("DL1ABC"), QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    processor.Options.findCallsInGarbage = true;
    FeedEach(QStringLiteral("QZK1ABCQZXW1AWQ"));
    EXPECT_EQ(host.grabbed, (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W1AW")}));
    // Finding W1AW withdraws the earlier K1ABC from the grab list, so a garbled stream holds one
    // offer at a time.
    EXPECT_EQ(host.removed, QStringList{QStringLiteral("K1ABC")});
    EXPECT_EQ(processor.GarbageCall(), QStringLiteral("W1AW"));
    // Four red characters are just W1AW: the five of K1ABC have gone back to another colour.
    EXPECT_EQ(Colours().count(QLatin1Char('R')), 4);

    // A long blank-free stream keeps the word buffer short.
    FeedEach(QString(500, QLatin1Char('Q')));
    EXPECT_LE(processor.WordBuffer(4).size(), DigitalProcessing::kGarbageWordKeep);

    // The second argument is the fragment looked up. K1 leads to K1ABC, which is contained in the
    // text regardless of case. When no known call fits, as with QQ, the text is returned as it
    // came in.
    EXPECT_EQ(processor.MasterMatchinGarbage(QStringLiteral("xxk1abcxx"), QStringLiteral("K1"), 4, true), QStringLiteral("K1ABC"));
    EXPECT_EQ(processor.MasterMatchinGarbage(QStringLiteral("xxqqxx"), QStringLiteral("QQ"), 4, true), QStringLiteral("xxqqxx"));
    EXPECT_TRUE(DigitalMMTYIo::FindInMasterDTA(QStringLiteral("K1ABC")));
    EXPECT_TRUE(gFoundInMasterDTA);
    // Only a whole call counts, so K1AB is not found although K1ABC begins with it. The global
    // flag follows the result of the latest lookup, including back to false.
    EXPECT_FALSE(DigitalMMTYIo::FindInMasterDTA(QStringLiteral("K1AB")));
    EXPECT_FALSE(gFoundInMasterDTA);
}

TEST_F(RxProcessingTest, AMissingPartialCallFileSwitchesTheGarbageSearchOff) {
    processor.Options.findCallsInGarbage = true;
    FeedEach(QStringLiteral("QZK"));
    // Three characters arrive but one message appears: the failed search turns the option off, so
    // the operator is not told again with each character.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, QStringLiteral("MASTER.DTA Error"));
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts()[0].contains(QStringLiteral("Finding calls in Garbage has been disabled!")));
    EXPECT_FALSE(processor.Options.findCallsInGarbage);
}

// Byte streams of every kind: NUL, 0x80-0xFF, lone CR and LF, backspaces, "cmd:", calls.
// Every cut of one fixed-seed stream into a piece and the rest, one character at a time:
// nothing breaks, buffers stay bounded and only valid calls reach the grab list.
TEST_F(RxProcessingTest, RandomByteStreamsCutAnywhereStayBoundedAndGrabOnlyCalls) {
    WriteCalls(QStringLiteral("Master.DTA"), {QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    // The seed is fixed so that a failure can be repeated. The same generator also supplies the
    // long stream further down, so changing the draws here changes that data too.
    QRandomGenerator random(20261215);
    const char* words[] = {"K1ABC", "W1AW", "cmd:", "CQ", "DE", "\r", "\n", "\b", "\b\b"};
    QString stream;
    while (stream.size() < 400) {
        // About one draw in three adds a whole word, since calls and prompts would hardly ever
        // arise from random characters. The others add one character from 0 to 255.
        if (random.bounded(3) == 0) {
            stream += QString::fromLatin1(words[random.bounded(int(std::size(words)))]);
        } else {
            stream += QChar(ushort(random.bounded(256)));
        }
    }
    const auto check = [](const RxProcessingHost& h, const DigitalProcessing& p) {
        for (const QString& call : h.grabbed) {
            QString copy = call;
            EXPECT_TRUE(TovoLoggerCommon::IsValidCall(copy)) << call.toStdString();
        }
        // The word buffer may be one character longer than the kept length, also when the garbage
        // search is off.
        EXPECT_LE(p.WordBuffer(4).size(), DigitalProcessing::kGarbageWordKeep + 1);
        // Each box is held to its own limit, which depends on the index it was created with.
        for (const auto& [i, box] : h.boxes) EXPECT_LE(box->Length(), box->MaxLength());
    };
    for (bool garbage : {false, true}) {
        // With the search off each cut is tried, and with it on only every seventh: 0, 7, 14 and
        // so on.
        for (int cut = 0; cut <= stream.size(); cut += garbage ? 7 : 1) {
            RxProcessingHost h;
            DigitalProcessing p;
            p.InitHostForm(&h, 1, 0);
            p.Options.findCallsInGarbage = garbage;
            QString head = stream.left(cut);
            // The head goes in as one piece and the rest singly, so the same text meets both ways
            // of arriving. At cut 0 the head is empty, and at the last cut the rest is.
            p.RxComData(head, 4);
            for (QChar c : stream.mid(cut)) {
                QString piece(c);
                p.RxComData(piece, 4);
            }
            check(h, p);
        }
    }
    // Master.DTA was written at the start, so the garbage search had no reason to report a missing
    // file.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());

    // 100 kB without a blank, with and without the garbage search.
    for (bool garbage : {false, true}) {
        RxProcessingHost h;
        DigitalProcessing p;
        p.InitHostForm(&h, 1, 0);
        p.Options.findCallsInGarbage = garbage;
        QString big(100 * 1024, QLatin1Char('E'));
        // Every 61st E is replaced by a character from 33 to 255. Starting at 33 leaves out the
        // blank, CR and LF, so none of these ends the word.
        for (int i = 0; i < big.size(); i += 61) big[i] = QChar(ushort(random.bounded(33, 256)));
        p.RxComData(big, 4);
        // Single characters follow the large piece, to show that the buffers also stay bounded
        // when text trickles in after it.
        for (int i = 0; i < 3000; ++i) {
            QString piece(QChar(ushort(random.bounded(33, 256))));
            p.RxComData(piece, 4);
        }
        check(h, p);
    }
}

}  // namespace RxProcessingTest
