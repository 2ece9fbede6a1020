// The fldigi client against a stand-in server: the codec, the failures that must read as neutral
// values, the received-text readers chosen by fldigi's version, and the guards.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <functional>

#include "digital/engines/fldigi_xmlrpc.h"
#include "fldigi_fake_server.h"
#include "platform/msg_box.h"
#include "tests/support/reserved_ports.h"

namespace {

using FldigiTest::FakeServer;
using FldigiTest::RecordedCall;
using FldigiXmlRpc::Response;
using FldigiXmlRpc::Value;

// Each case is wrapped in a complete one-parameter answer, decoded, and checked first for its type
// and then for the field that type fills. A boolean has no field of its own: it arrives in
// intValue as 0 or 1.
TEST(FldigiCodec, ReadsEveryValueTypeFldigiSends) {
    struct Case {
        const char* name;
        QByteArray value;
        Value::Type type;
        // Expectations made in here run inside the loop's trace, so a failure still names its
        // case. An ASSERT leaves only the lambda, and the loop goes on with the next case.
        std::function<void(const Value&)> check;
    };
    // The two spellings i4 and int both decode to Int, and a value without a type element is a
    // String, also when it is empty. 40000 has to survive whole here: the codec keeps 32 bits, and
    // the narrowing to 16 is left to the client's members.
    const Case cases[] = {
        {"i4", "<value><i4>-12</i4></value>", Value::Type::Int, [](const Value& v) { EXPECT_EQ(v.intValue, -12); }},
        {"int", "<value><int>40000</int></value>", Value::Type::Int, [](const Value& v) { EXPECT_EQ(v.intValue, 40000); }},
        {"boolean", "<value><boolean>1</boolean></value>", Value::Type::Boolean, [](const Value& v) { EXPECT_EQ(v.intValue, 1); }},
        {"string", "<value><string>a &amp; b</string></value>", Value::Type::String,
         [](const Value& v) { EXPECT_EQ(v.text, QStringLiteral("a & b")); }},
        {"untyped", "<value>RX</value>", Value::Type::String, [](const Value& v) { EXPECT_EQ(v.text, QStringLiteral("RX")); }},
        {"untyped empty", "<value></value>", Value::Type::String, [](const Value& v) { EXPECT_TRUE(v.text.isEmpty()); }},
        {"double", "<value><double>14070150.000000</double></value>", Value::Type::Double,
         [](const Value& v) { EXPECT_DOUBLE_EQ(v.doubleValue, 14070150.0); }},
        {"base64", "<value><base64>Q1EgVEVT</base64></value>", Value::Type::Base64,
         [](const Value& v) { EXPECT_EQ(v.bytes, QByteArray("CQ TES")); }},
        {"array", "<value><array><data><value>RTTY</value><value><string></string></value><value>BPSK31</value></data></array></value>",
         Value::Type::Array,
         [](const Value& v) {
             // Stops before items[2] is read from a list that is too short. The empty string in
             // the middle counts as an item, so BPSK31 is the third one and not the second.
             ASSERT_EQ(v.items.size(), 3);
             EXPECT_EQ(v.items[2].text, QStringLiteral("BPSK31"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The XML declaration, the line break and the tab around the value are there on purpose:
        // white space between elements must not be taken for the value or for a part of it.
        const Response r = FldigiXmlRpc::DecodeResponse("<?xml version=\"1.0\"?>\n<methodResponse><params><param>\n\t" +
                                                        c.value + "\n</param></params></methodResponse>");
        // Both ASSERTs stand before params[0], which exists only in an answer that parsed. On
        // failure the parser's own words are printed.
        ASSERT_EQ(r.outcome, Response::Outcome::Parsed) << r.parserText.toStdString();
        ASSERT_EQ(r.params.size(), 1);
        EXPECT_EQ(r.params[0].type, c.type);
        c.check(r.params[0]);
    }
}

// A fault is a well-formed answer and gets its own outcome with code and text, while anything that
// cannot be read in full becomes Unparsable and gives no half-read value.
TEST(FldigiCodec, AFaultItsStructAndBrokenAnswersAreToldApart) {
    const Response fault = FldigiXmlRpc::DecodeResponse(
        "<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>4</int></value></member>"
        "<member><name>faultString</name><value><string>no such method</string></value></member></struct></value>"
        "</fault></methodResponse>");
    EXPECT_EQ(fault.outcome, Response::Outcome::Fault);
    EXPECT_EQ(fault.faultCode, 4);
    EXPECT_EQ(fault.faultString, QStringLiteral("no such method"));

    // Besides the empty and the cut-off text, these are a number without digits, a number above
    // the 32-bit limit of 2147483647, a character outside the base64 alphabet, a type element the
    // decoder does not take, and a root element that is not methodResponse.
    const QByteArray broken[] = {
        "",
        "<methodResponse><params><param><value><i4>12",                       // cut off
        "<methodResponse><params><param><value><i4>x</i4></value></param></params></methodResponse>",
        "<methodResponse><params><param><value><i4>99999999999</i4></value></param></params></methodResponse>",
        "<methodResponse><params><param><value><base64>*</base64></value></param></params></methodResponse>",
        "<methodResponse><params><param><value><date>1</date></value></param></params></methodResponse>",
        "<html>not rpc</html>",
    };
    for (const QByteArray& b : broken) {
        SCOPED_TRACE(b.toStdString());
        const Response r = FldigiXmlRpc::DecodeResponse(b);
        EXPECT_EQ(r.outcome, Response::Outcome::Unparsable);
        // Holds for the empty answer as well: whoever reports the failure can count on some text
        // to show.
        EXPECT_FALSE(r.parserText.isEmpty());
    }
}

// The encoder writes the type element from each Value's type, so the caller's choice of Value::Int
// or Value::Boolean decides what fldigi sees.
TEST(FldigiCodec, ACallCarriesItsArgumentsTypedAndEscaped) {
    const QByteArray call = FldigiXmlRpc::EncodeCall(
        QStringLiteral("text.add_tx"), {Value::String(QStringLiteral("<CQ> & DE")), Value::Int(-3), Value::Boolean(true),
                                        Value::Double(14070150), Value::Base64("K1")});
    EXPECT_TRUE(call.contains("<methodName>text.add_tx</methodName>"));
    // The ampersand has to be escaped before or together with the angle brackets. Done last, it
    // would turn the finished &lt; into &amp;lt;.
    EXPECT_TRUE(call.contains("<string>&lt;CQ&gt; &amp; DE</string>"));
    EXPECT_TRUE(call.contains("<i4>-3</i4>"));
    EXPECT_TRUE(call.contains("<boolean>1</boolean>"));
    // Fixed notation with six decimals keeps every Hz. A default format with six significant
    // digits would give 1.40702e+07, which is another frequency and has an exponent that XML-RPC
    // does not allow.
    EXPECT_TRUE(call.contains("<double>14070150.000000</double>"));
    // The two bytes of "K1" are 4B 31, which makes three base64 characters and one of padding.
    EXPECT_TRUE(call.contains("<base64>SzE=</base64>"));
}

// Gives each case a server of its own and a client already pointed at it, with no version and no
// transmit state asked yet. Several members behave differently once those are known.
class FldigiClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder is shared by the whole process, so boxes from an earlier test would
        // otherwise be counted in this one.
        Platform::MsgBoxRecorder::Clear();
        client.Initialize(server.Port());
        client.SetCallTimeoutMs(1000);
    }
    // Replaces the answer for all later requests. Most functions passed here refer to locals of
    // the test body, so the client must make no call after that body has returned, for example
    // from a TearDown.
    void Reply(std::function<QByteArray(const RecordedCall&)> r) { server.SetReply(std::move(r)); }

    // Declared before the client, so it is built first and destroyed last: the port exists when
    // SetUp asks for it and as long as the client lives.
    FakeServer server;
    clsFldigiXMLRPC client;
};

// A caller cannot tell a failure from a true 0, false or empty text by the value alone. LastCallOk
// makes the difference, and it speaks of the latest call only, so it is read right after the
// member it belongs to.
TEST_F(FldigiClient, EveryKindOfFailureGivesTheNeutralValue) {
    struct Case {
        const char* name;
        QByteArray answer;
    };
    // "wrong type" sends the text 1500 where an int is expected. It is not converted, although the
    // digits would allow it: the type must match. "two values" fails because a member expects
    // exactly one, and the first is not picked out.
    const Case cases[] = {
        {"fault", FakeServer::Fault(1, QStringLiteral("boom"))},
        {"HTTP error", FakeServer::Http("<methodResponse/>", 500)},
        {"two values", FakeServer::Params("<param><value><i4>1</i4></value></param><param><value><i4>2</i4></value></param>")},
        {"wrong type", FakeServer::Untyped(QStringLiteral("1500"))},
        {"unparsable", FakeServer::Http("<methodResponse><params>")},
        {"not HTTP", QByteArray("hello\r\n\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply([&](const RecordedCall&) { return c.answer; });
        EXPECT_EQ(client.iGetModemCarrier(), 0);
        EXPECT_FALSE(client.LastCallOk());
        EXPECT_EQ(client.bGetAFCStatus(), false);
        EXPECT_EQ(client.dGetRFCarrierFrequency(), 0.0);
        EXPECT_EQ(client.iGetNumCharactersinRXBuffer(), 0);
        // The untyped 1500 is a proper string, so for this member alone that case is a success and
        // would return "1500".
        if (QByteArray(c.name) != "wrong type") EXPECT_EQ(client.sGetModemName(), QString());
    }
    // These members fail without a word to the operator; a box for each failed call would pile up
    // under a poll.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(FldigiClient, AnswersArriveInTheMembersTypes) {
    Reply([](const RecordedCall& call) {
        if (call.method == QLatin1String("modem.get_carrier")) return FakeServer::Answer(Value::Int(1500));
        if (call.method == QLatin1String("text.get_rx_length")) return FakeServer::Answer(Value::Int(40000));
        if (call.method == QLatin1String("main.get_frequency")) return FakeServer::Answer(Value::Double(14070150));
        if (call.method == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(QStringLiteral("rx"));
        // Echoes the argument, so what bSetLockStatus returns below shows both what was sent and
        // how the answer was read.
        if (call.method == QLatin1String("main.set_lock")) return FakeServer::Answer(call.params.value(0));
        if (call.method == QLatin1String("fldigi.name")) return FakeServer::Untyped(QStringLiteral("fldigi"));
        return FakeServer::Untyped(QString());
    });
    EXPECT_EQ(client.iGetModemCarrier(), 1500);
    EXPECT_TRUE(client.LastCallOk());
    // A 32-bit answer is kept where 32 bits are asked for.
    EXPECT_EQ(client.iGetNumCharactersinRXBuffer(), 40000);
    EXPECT_DOUBLE_EQ(client.dGetRFCarrierFrequency(), 14070150.0);
    EXPECT_EQ(client.sGetTRXStatus(), QStringLiteral("rx"));
    // The client remembers the state it last read; sGetRXText later chooses its reader by it
    // without asking again.
    EXPECT_EQ(client.LastTRXStatus(), QStringLiteral("rx"));
    EXPECT_TRUE(client.bSetLockStatus(true));
    EXPECT_FALSE(client.bSetLockStatus(false));
    EXPECT_TRUE(client.bIsRunning());
    EXPECT_EQ(client.ProgramName(), QStringLiteral("fldigi"));
    // The arguments went as typed.
    const auto calls = server.Calls();
    // Finds the first of the two lock calls, the one with true. The ASSERT after it keeps the end
    // iterator from being dereferenced.
    const auto lock = std::find_if(calls.begin(), calls.end(), [](const RecordedCall& c) { return c.method == "main.set_lock"; });
    ASSERT_NE(lock, calls.end());
    EXPECT_EQ(lock->params.value(0).type, Value::Type::Boolean);
}

// fldigi 4.1.23 reads its switches back as an int 0 or 1, sets them with a boolean answer.
TEST_F(FldigiClient, TheSwitchesReadBackAsBooleanOrAsTheIntsFldigiSends) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool value;
        bool ok;
    };
    // Only 0 and 1 count as switch positions. An int 2 is not rounded to on, and the string "1" is
    // not converted: both give false with ok false, where a switch that is really off gives false
    // with ok true.
    const Case cases[] = {
        {"boolean on", FakeServer::Answer(Value::Boolean(true)), true, true},
        {"boolean off", FakeServer::Answer(Value::Boolean(false)), false, true},
        {"int 1, as 4.1.23", FakeServer::Answer(Value::Int(1)), true, true},
        {"int 0, as 4.1.23", FakeServer::Answer(Value::Int(0)), false, true},
        {"int 2", FakeServer::Answer(Value::Int(2)), false, false},
        {"string", FakeServer::Untyped(QStringLiteral("1")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply([&](const RecordedCall&) { return c.answer; });
        // The four getters share one signature, so each of the six answers is put to every one of
        // them through a member pointer, 24 calls in all.
        for (auto get : {&clsFldigiXMLRPC::bGetAFCStatus, &clsFldigiXMLRPC::bGetLockStatus, &clsFldigiXMLRPC::bGetReverseStatus,
                         &clsFldigiXMLRPC::bGetSquelchStatus}) {
            EXPECT_EQ((client.*get)(), c.value);
            EXPECT_EQ(client.LastCallOk(), c.ok);
        }
    }
}

// 40000 lies above 32767. Cut down to 16 bits it would become 40000 - 65536 = -25536, a carrier
// that looks like an answer; the client gives 0 and marks the call as failed instead. The setter's
// result keeps the same rule.
TEST_F(FldigiClient, AnIntThatDoesNotFitSixteenBitsIsNoAnswer) {
    Reply([](const RecordedCall&) { return FakeServer::Answer(Value::Int(40000)); });
    EXPECT_EQ(client.iGetModemCarrier(), 0);
    EXPECT_FALSE(client.LastCallOk());
    EXPECT_EQ(client.iSetModemCarrier(40000), 0);
}

TEST_F(FldigiClient, SilenceAndAMissingServerCostAtMostTheTimeOut) {
    // An empty reply makes the server take the request and say nothing, so the client's own
    // time-out has to end the call.
    Reply([](const RecordedCall&) { return QByteArray(); });
    client.SetCallTimeoutMs(300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(client.sGetModemName(), QString());
    // The lower bound shows that the call really waited, with 50 ms of slack below the 300 for
    // timer rounding. The upper one is wide, so that a busy machine does not fail it.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 3000);
    // One request and no more: a silent retry would double the time the caller is held.
    EXPECT_EQ(server.Count(QStringLiteral("modem.get_name")), 1);

    // Nobody listening: refused at once.
    const quint16 freePort = TestSupport::ReservedPort();
    clsFldigiXMLRPC nobody;
    nobody.Initialize(freePort);
    t.restart();
    EXPECT_FALSE(nobody.bIsRunning());
    EXPECT_LT(t.elapsed(), 1000);
    // Before Initialize there is no port to call.
    clsFldigiXMLRPC fresh;
    EXPECT_EQ(fresh.Port(), 0);
    EXPECT_EQ(fresh.sGetName(), QString());
}

// sGetRXText decides from what the client has already been told. From 3.20.22 on, or with no
// version asked, the state picks rx.get_data or tx.get_data, and "tune" counts as sending; below
// that the older text.get_rx is used.
TEST_F(FldigiClient, TheReaderOfReceivedTextFollowsTheVersionAndTheTransmitState) {
    QString version;
    QString status;
    // Version and status are read by reference at each request, so the loop changes the answers by
    // assigning to them.
    Reply([&](const RecordedCall& call) {
        if (call.method == QLatin1String("fldigi.version")) return FakeServer::Untyped(version);
        if (call.method == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(status);
        if (call.method == QLatin1String("rx.get_data")) return FakeServer::Answer(Value::Base64("rx text"));
        if (call.method == QLatin1String("tx.get_data")) return FakeServer::Answer(Value::Base64("tx text"));
        if (call.method == QLatin1String("text.get_rx_length")) return FakeServer::Answer(Value::Int(7));
        if (call.method == QLatin1String("text.get_rx")) return FakeServer::Answer(Value::Base64("old way"));
        return FakeServer::Untyped(QString());
    });
    struct Case {
        const char* version;  // nullptr: never asked
        const char* status;
        const char* method;   // the request that reads the text, nullptr for none
        const char* text;
    };
    const Case cases[] = {
        {nullptr, "rx", "rx.get_data", "rx text"},
        {"", "rx", "text.get_rx", "old way"},         // asked, no answer: "0", the older reader
        {"3.20.21", "rx", "text.get_rx", "old way"},
        {"3.20.22", "rx", "rx.get_data", "rx text"},
        {"3.21.83", "tx", "tx.get_data", "tx text"},
        // The digits alone (4123) would put 4.1.23 below 3.20.22.
        {"4.1.23", "tune", "tx.get_data", "tx text"},
        {"4.1.23", "", nullptr, ""},
        {"4.1.23", "weird", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version ? c.version : "(none)") + " / " + c.status);
        // A new client for each case, because version and state stay with the client and would
        // decide the next case too.
        clsFldigiXMLRPC fresh;
        fresh.Initialize(server.Port());
        if (c.version) {
            version = QString::fromLatin1(c.version);
            fresh.sGetVersion();
        }
        status = QString::fromLatin1(c.status);
        // An empty status means that the state was never asked, unlike an empty version, which is
        // asked and gets an empty answer.
        if (*c.status) fresh.sGetTRXStatus();
        // Drops the version and status requests, so that the list below holds only what sGetRXText
        // sends itself.
        server.ClearCalls();
        EXPECT_EQ(fresh.sGetRXText(), QString::fromLatin1(c.text));
        const QStringList methods = server.Methods();
        // Looks for the method instead of comparing the whole list, since the older reader asks
        // text.get_rx_length as well. Where no reader fits, nothing at all may be sent.
        if (c.method)
            EXPECT_TRUE(methods.contains(QString::fromLatin1(c.method))) << methods.join(',').toStdString();
        else
            EXPECT_TRUE(methods.isEmpty()) << methods.join(',').toStdString();
    }
    version = QStringLiteral("4.1.23");
    EXPECT_EQ(client.sGetVersion(), QStringLiteral("4123"));
    EXPECT_EQ(client.VersionDigits(), QStringLiteral("4123"));
    // An empty version answer also replaces the digits kept from before: 4123 becomes "0", so an
    // old value does not live on.
    version.clear();
    EXPECT_EQ(client.sGetVersion(), QString());
    EXPECT_EQ(client.VersionDigits(), QStringLiteral("0"));
}

// The older reader asks for the length, fetches from its own position to that length and moves the
// position there. At 30001, just past the limit, it fetches start 100 and count 30001 - 100 =
// 29901, then clears fldigi's text and starts again at 0.
TEST_F(FldigiClient, TheOlderReaderKeepsItsPlaceAndClearsFldigisTextPast30000Characters) {
    int length = 100;
    Reply([&](const RecordedCall& call) {
        if (call.method == QLatin1String("fldigi.version")) return FakeServer::Untyped(QStringLiteral("3.20.21"));
        if (call.method == QLatin1String("text.get_rx_length")) return FakeServer::Answer(Value::Int(length));
        if (call.method == QLatin1String("text.get_rx"))
            return FakeServer::Answer(Value::Base64(QByteArray(int(call.params.value(1).intValue), 'e')));
        return FakeServer::Untyped(QString());
    });
    // Without this the version would be unknown and the newer rx.get_data would be used. The
    // transmit state is never asked here: the older reader does without it.
    client.sGetVersion();
    EXPECT_EQ(client.sGetRXText().size(), 100);
    EXPECT_EQ(client.RxTextPosition(), 100);
    length = 30001;
    server.ClearCalls();
    EXPECT_EQ(client.sGetRXText().size(), 29901);
    const auto calls = server.Calls();
    // Length, text, clear, in this order. Clearing before the fetch would lose the 29901
    // characters not yet read.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].method, QStringLiteral("text.get_rx"));
    EXPECT_EQ(calls[1].params.value(0).intValue, 100);
    EXPECT_EQ(calls[1].params.value(1).intValue, 29901);
    EXPECT_EQ(calls[2].method, QStringLiteral("text.clear_rx"));
    // A position left at 30001 would point far beyond the emptied text, and what arrives next
    // would be passed over.
    EXPECT_EQ(client.RxTextPosition(), 0);

    // The position goes back to 0 even when fldigi does not answer the clear.
    length = 50;
    client.sGetRXText();
    EXPECT_EQ(client.RxTextPosition(), 50);
    Reply([](const RecordedCall&) { return FakeServer::Http("", 500); });
    client.nClearRX();
    EXPECT_EQ(client.RxTextPosition(), 0);
}

TEST_F(FldigiClient, GuardedMembersAskFirstOrSendNothing) {
    QString modem = QStringLiteral("BPSK31");
    Reply([&](const RecordedCall& call) {
        if (call.method == QLatin1String("main.get_max_macro_id")) return FakeServer::Answer(Value::Int(47));
        if (call.method == QLatin1String("modem.get_name")) return FakeServer::Untyped(modem);
        if (call.method == QLatin1String("modem.get_bandwidth")) return FakeServer::Answer(Value::Int(250));
        return FakeServer::Untyped(QString());
    });
    // The limit itself is refused and only values above 4 are sent, so an empty or zero frequency
    // never reaches the rig.
    client.dSetRigRFCarrierFrequency(4);
    EXPECT_EQ(server.Count(QStringLiteral("main.set_rig_frequency")), 0);
    client.dSetRigRFCarrierFrequency(4.5);
    EXPECT_EQ(server.Count(QStringLiteral("main.set_rig_frequency")), 1);

    // The highest macro number comes from fldigi, here 47. It is itself allowed, 48 is dropped,
    // and so the two calls make one run_macro.
    client.iExecuteMacroNumber(47);
    client.iExecuteMacroNumber(48);
    EXPECT_EQ(server.Count(QStringLiteral("main.run_macro")), 1);

    struct Case {
        const char* modem;
        int result;
        int requests;
    };
    // The modem name is asked first, and the bandwidth only for names that have one to give.
    // BPSK31 therefore costs one request and returns 0, CW costs two and returns 250. The
    // comparison is case-sensitive: "cw" is not CW.
    for (const Case& c : {Case{"BPSK31", 0, 1}, Case{"FELDHELL", 250, 2}, Case{"CW", 250, 2}, Case{"cw", 0, 1}}) {
        SCOPED_TRACE(c.modem);
        modem = QString::fromLatin1(c.modem);
        server.ClearCalls();
        EXPECT_EQ(client.iGetModemRXBandwidth(), c.result);
        EXPECT_EQ(int(server.Calls().size()), c.requests);
    }
}

TEST_F(FldigiClient, ModemNamesBecomeAdifModesAndTheListSkipsEmptyNames) {
    // Not a plain cutting of prefixes: BPSK31 loses its B while QPSK63 stays whole, and MFSK-4
    // becomes MFSK16 while MFSK-8 becomes MFSK8. Names match by case, and one that matches nothing
    // comes back unchanged, as olivia-8-500 does.
    const std::pair<const char*, const char*> modes[] = {
        {"BPSK31", "PSK31"}, {"QPSK63", "QPSK63"}, {"DomEX11", "DOMINO"}, {"FSK-H105", "FMHELL"},
        {"MFSK-4", "MFSK16"}, {"MFSK-8", "MFSK8"}, {"OLIVIA-8-500", "OLIVIA"}, {"olivia-8-500", "olivia-8-500"},
        {"THRBX2", "THRBX"}, {"RTTY", "RTTY"},
    };
    for (const auto& [name, adif] : modes)
        EXPECT_EQ(clsFldigiXMLRPC::ConvertFldigiModeToADIF(QString::fromLatin1(name)), QString::fromLatin1(adif)) << name;

    // A marker in the slot behind the two names to come. Slots are filled from 1; if the empty
    // name took one, BPSK31 would land in slot 3 and overwrite it. It also shows that slots beyond
    // the new list are not emptied.
    client.SetFldigiModemNames(3, QStringLiteral("kept"));
    Reply([](const RecordedCall&) {
        return FakeServer::Params(
            "<param><value><array><data><value>RTTY</value><value></value><value>BPSK31</value></data></array></value></param>");
    });
    client.AGetModemNames();
    EXPECT_EQ(client.FldigiModemNames(1), QStringLiteral("RTTY"));
    EXPECT_EQ(client.FldigiModemNames(2), QStringLiteral("BPSK31"));
    EXPECT_EQ(client.FldigiModemNames(3), QStringLiteral("kept"));
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());

    // Only this member tells the operator what went wrong.
    Reply([](const RecordedCall&) {
        return FakeServer::Params("<param><value>a</value></param><param><value>b</value></param>");
    });
    client.AGetModemNames();
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts()[0],
              QStringLiteral("RequestRPCArray Error - Expecting one return parameter, received '2'."));
}

// Every answer is a fault, yet all five commands go out: none depends on the success of the one
// before.
TEST_F(FldigiClient, CommandsWhoseAnswerIsNotReadSendTheirArguments) {
    Reply([](const RecordedCall&) { return FakeServer::Fault(3, QStringLiteral("whatever")); });
    client.sSetModembyName(QStringLiteral("BPSK31"));
    client.sSetWFSideBand(QStringLiteral("USB"));
    client.dSetSquelchLevel(12.5);
    // The é is outside ASCII, so it shows the encoding of the bytes: UTF-8 gives C3 A9, where
    // Latin-1 would give the single byte E9.
    client.sAddByteStringtoTXBuffer(QStringLiteral("K1\u00e9"));
    client.FldigiTerminate();
    const auto calls = server.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].params.value(0).text, QStringLiteral("BPSK31"));
    EXPECT_EQ(calls[1].params.value(0).text, QStringLiteral("USB"));
    EXPECT_DOUBLE_EQ(calls[2].params.value(0).doubleValue, 12.5);
    EXPECT_EQ(calls[3].method, QStringLiteral("text.add_tx_bytes"));
    EXPECT_EQ(calls[3].params.value(0).bytes, QByteArray("K1\xc3\xa9"));
    EXPECT_EQ(calls[4].method, QStringLiteral("fldigi.terminate"));
    EXPECT_EQ(calls[4].params.value(0).type, Value::Type::Int);
    EXPECT_EQ(calls[4].params.value(0).intValue, 0);
}

// fldigi's text is UTF-8, read in pieces: a character above 127 is one character, also where a
// reading ends inside it, and the received and the sent text are two streams.
TEST_F(FldigiClient, TextAbove127IsReadAsUtf8AcrossReadings) {
    QList<QByteArray> rxPieces;
    QList<QByteArray> txPieces;
    QString status = QStringLiteral("rx");
    Reply([&](const RecordedCall& call) {
        if (call.method == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(status);
        // Hands out one piece for each reading. When the list is empty the request falls through
        // to the fault.
        if (call.method == QLatin1String("rx.get_data") && !rxPieces.isEmpty()) return FakeServer::Answer(Value::Base64(rxPieces.takeFirst()));
        if (call.method == QLatin1String("tx.get_data") && !txPieces.isEmpty()) return FakeServer::Answer(Value::Base64(txPieces.takeFirst()));
        return FakeServer::Fault(1, QStringLiteral("none"));
    });
    // Needed before the first reading: with the state unknown sGetRXText would send nothing and
    // return an empty text.
    client.sGetTRXStatus();
    // The first reading gives "caf" and holds back C3; the second completes the é with A9 and
    // holds back E2 82; the third completes the euro sign with AC and reads the last letter whole.
    rxPieces = {QByteArray("caf\xc3"), QByteArray("\xa9 \xe2\x82"), QByteArray("\xac \xd0\x96")};
    // The second literal is split because a hex escape takes in every hex digit that follows, and
    // the b and e of "ber" would become part of it.
    txPieces = {QByteArray("\xc3"), QByteArray("\x9c" "ber")};
    QString rx;
    QString tx;
    // The readings alternate on purpose. After the first round both streams hold a lone C3; with
    // one decoder for both, the second C3 would follow the first and spoil both characters.
    for (int i = 0; i < 3; ++i) {
        rx += client.sGetRXText();
        if (i < 2) tx += client.sGetTXText();
    }
    EXPECT_EQ(rx, QStringLiteral("caf\u00e9 \u20ac \u0416"));
    EXPECT_EQ(tx, QStringLiteral("\u00dcber"));
}

}  // namespace
