#pragma once
// The one way the program talks to fldigi: XML-RPC calls over HTTP to fldigi's own server on
// 127.0.0.1. The codec and the transport are ours (QXmlStreamReader/Writer over a QTcpSocket);
// clsFldigiXMLRPC wraps fldigi's methods in plain C++ types.
//
// A call of the client waits for its answer on the socket itself, bounded by a short time-out,
// and runs no event loop meanwhile: the program's timers cannot fire inside a call. A call that
// got no answer although the port took the connection makes the client fail every further call
// at once (Silenced) until the engine, asking without waiting (PendingCall), finds fldigi
// answering again (Resume): a fldigi that hangs, or a program holding its port, costs the window
// one time-out, never a freeze.
//
// Every member fails silently (fldigi's XML-RPC failures are not the operator's business while
// contesting): a failed call gives 0, 0.0, false or empty text. LastCallOk() tells the adapter
// whether the last exchange got a usable answer, so it can notice fldigi has stopped answering.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <QtGlobal>

namespace FldigiXmlRpc {

// One XML-RPC value.
struct Value {
    enum class Type { None, Int, Boolean, String, Double, Base64, Array, Struct };
    Type type = Type::None;
    qint64 intValue = 0;     // Int (range checked by the reader), Boolean 0/1
    double doubleValue = 0;  // Double
    QString text;            // String
    QByteArray bytes;        // Base64, decoded
    QList<Value> items;      // Array
    QList<QPair<QString, Value>> members;  // Struct

    static Value Int(qint64 v);
    static Value Boolean(bool v);
    static Value String(const QString& v);
    static Value Double(double v);
    static Value Base64(const QByteArray& v);
    // A struct member's value by name; None when absent.
    Value Member(const QString& name) const;
};

// What became of one call.
struct Response {
    enum class Outcome { NoAnswer, HttpError, Fault, Parsed, Unparsable };
    Outcome outcome = Outcome::NoAnswer;
    int httpStatus = 0;        // HttpError
    int faultCode = 0;         // Fault
    QString faultString;       // Fault
    QList<Value> params;       // Parsed
    QString parserText;        // Unparsable: what the reader found wrong
    // The connection was made: with NoAnswer, something holds the port but did not answer.
    bool reached = false;
};

// The request body of a call.
QByteArray EncodeCall(const QString& method, const QList<Value>& args);
// Reads a methodResponse body: Parsed, Fault or Unparsable.
Response DecodeResponse(const QByteArray& body);
// POSTs the call to http://127.0.0.1:port/RPC2 and waits for the answer at most timeoutMs.
Response Submit(quint16 port, const QString& method, const QList<Value>& args, int timeoutMs);

// How long one call may take before it counts as unanswered.
constexpr int kCallTimeoutMs = 1500;

// One call that does not wait: it runs from the event loop, emits Done once (with NoAnswer when
// nothing whole came within the time-out) and then deletes itself.
class PendingCall : public QObject {
    Q_OBJECT
public:
    PendingCall(quint16 port, const QString& method, const QList<Value>& args, int timeoutMs, QObject* parent);

signals:
    void Done(const FldigiXmlRpc::Response& response);

private:
    void Read(bool closed);
    void Finish(const Response& response);

    QTcpSocket* m_socket;
    QByteArray m_request;
    QByteArray m_data;
    QTimer m_timer;
    Response m_none;
    bool m_finished = false;
};

}  // namespace FldigiXmlRpc

class clsFldigiXMLRPC {
public:
    clsFldigiXMLRPC() = default;

    // fldigi's modem-name list as filled by AGetModemNames, indexed from 1.
    static constexpr int kModemNameCapacity = 200;
    QString FldigiModemNames(int index) const;
    void SetFldigiModemNames(int index, const QString& name);

    bool bIsRunning();
    QString sGetName();
    QString sGetVersion();
    QString sGetNameVersion();
    QString sGetConfigDirectory();
    QString sGetModemName();
    void AGetModemNames();
    int iGetModemId();
    int iGetModemMaxId();
    void sSetModembyName(const QString& ModemName);
    int iSetModembyID(int ModemID);
    int iSetModemCarrier(int ModemCarrier);
    int iIncModemCarrier(int Increment);
    int iGetModemCarrier();
    int iGetModemAFCRange();
    int iSetModemAFCRange(int AFCRange);
    int iIncModemAFCRange(int Increment);
    int iGetModemRXBandwidth();
    int iSetModemRXBandwidth(int BandWidth);
    int iIncModemRXBandwidth(int Increment);
    double dGetModemQuality();
    void ModemSearchUp();
    void ModemSearchDown();
    QString sGetStatus1();
    QString sGetStatus2();
    QString sGetSideBand();
    void sSetWFSideBand(const QString& SideBand);
    double dGetRFCarrierFrequency();
    void dSetRigRFCarrierFrequency(double Frequency);
    void dIncRFCarrierFrequency(double FrequencyIncrement);
    bool bGetAFCStatus();
    bool bSetAFCStatus(bool state);
    bool bToggleAFCStatus();
    bool bGetSquelchStatus();
    bool bSetSquelchStatus(bool state);
    bool bToggleSquelchStatus();
    double dGetSquelchLevel();
    void dSetSquelchLevel(double SquelchLevel);
    void dIncSquelchLevel(double Increment);
    bool bGetReverseStatus();
    bool bSetReverseStatus(bool state);
    bool bToggleReverseStatus();
    bool bGetLockStatus();
    bool bSetLockStatus(bool state);
    bool bToggleLockStatus();
    QString sGetTRXStatus();
    void StartTX();
    void StopTX();
    void Tune();
    void StartRSID();
    void AbortTX();
    int iGetMaxMacroNumber();
    void iExecuteMacroNumber(int MacroId);
    QString sGetLogFrequency();
    QString sGetLogTimeOn();
    QString sGetLogTimeOff();
    QString sGetLogCallsign();
    QString sGetLogName();
    QString sGetLogRSTIn();
    QString sGetLogRSTOut();
    QString sGetLogSerialNum();
    QString sGetLogState();
    QString sGetLogProvince();
    QString sGetLogCountry();
    QString sGetLogQTH();
    QString sGetLogBand();
    QString sGetLogSideband();
    QString sGetLogNotes();
    QString sGetLogGrid();
    QString sGetLogAzimuth();
    void nClearLogFields();
    void sSetLogCallsign(const QString& call);
    int iGetNumCharactersinRXBuffer();
    QString sGetRXTextold();
    void nClearRX();
    void sAddStringtoTXBuffer(const QString& TXString);
    void sAddByteStringtoTXBuffer(const QString& TXString);
    void nClearTX();
    bool bGetAutoSpotterStatus();
    bool bSetAutoSpotterStatus(bool state);
    bool bToggleAutoSpotterStatus();
    int iGetNumCallsSpotted();
    void Initialize(quint16 port);
    static QString ConvertFldigiModeToADIF(const QString& modemName);
    void FldigiTerminate();
    void nReleaseRigControl();
    void nTakeRigControl();
    QString sGetRXText();
    // What fldigi sent since the last reading ("tx.get_data"), whatever the last status was.
    QString sGetTXText();

    quint16 Port() const { return m_port; }
    int RxTextPosition() const { return m_rxTextPosition; }
    QString LastTRXStatus() const { return m_lastTRXStatus; }
    QString VersionDigits() const { return m_versionDigits; }
    QString ProgramName() const { return m_programName; }
    // The last exchange got an answer of the expected shape.
    bool LastCallOk() const { return m_lastCallOk; }
    // The received-text reader in use: fldigi before 3.20.22 only offers the older one.
    bool UsesOlderRxText() const;
    // How long each call may wait for fldigi (tests shorten it).
    void SetCallTimeoutMs(int ms) { m_timeoutMs = ms; }
    int CallTimeoutMs() const { return m_timeoutMs; }
    // A call went unanswered on a port that took the connection: every call fails at once, as if
    // unanswered, until Resume.
    bool Silenced() const { return m_silenced; }
    void Resume() { m_silenced = false; }

private:
    using Value = FldigiXmlRpc::Value;

    // One exchange, unless the client is silenced.
    FldigiXmlRpc::Response Exchange(const QString& method, const QList<Value>& args);
    // One exchange; the single parameter of the expected type, or nullopt-like None.
    Value Call(const QString& method, const QList<Value>& args, Value::Type expected);

    void PutRPCCommand(const QString& method);
    void PutRPCBytes(const QString& method, const QString& text);
    void PutRPCString(const QString& method, const QString& text);
    void PutRPCDouble(const QString& method, double value);
    int PutRPCInteger(const QString& method, int value);
    bool PutRPCBoolean(const QString& method, bool value);
    QString PutRPC2Integer(const QString& method, qint32 first, qint32 second);
    qint32 RequestRPCLong(const QString& method);
    int RequestRPCInteger(const QString& method);
    double RequestRPCDouble(const QString& method);
    bool RequestRPCBoolean(const QString& method);
    QString RequestRPCString(const QString& method);
    // Text read from a byte stream of fldigi's: a character cut between two readings is
    // completed by the next one.
    QString RequestRPCBytes(const QString& method, QStringDecoder& stream);
    bool BandwidthAllowed();

    quint16 m_port = 0;
    qint32 m_rxTextPosition = 0;
    QString m_lastTRXStatus;
    QString m_versionDigits;
    // fldigi's version as (major, minor, patch); empty when unknown.
    QList<int> m_versionParts;
    QString m_programName;
    QMap<int, QString> m_modemNames;
    bool m_lastCallOk = false;
    bool m_silenced = false;
    // fldigi's received and sent text are UTF-8, each read in pieces.
    QStringDecoder m_rxDecoder{QStringDecoder::Utf8};
    QStringDecoder m_txDecoder{QStringDecoder::Utf8};
    int m_timeoutMs = FldigiXmlRpc::kCallTimeoutMs;
};
