#pragma once
// Ways to learn more about a call: the call-book look-up (an outside call-book library with a
// tagged reply), the call-look-up web page and a web search; and the master call-sign
// database's check that a call exists.

#include <QByteArray>
#include <QString>
#include <QUrl>

// The outside call-book library. Only one platform has it; elsewhere the default answers
// "not available" and the callers take their fallback.
class CallBookLookup {
public:
    virtual ~CallBookLookup() = default;
    virtual bool IsAvailable() const { return false; }
    // Looks the call up in the call-book data folder; a positive result means found, and the
    // reply (at most bufferLength 8-bit characters) is left in buffer.
    virtual int LookupCallSign(const QByteArray& folder, const QByteArray& call, int bufferLength,
                               QByteArray& buffer) {
        (void)folder, (void)call, (void)bufferLength, (void)buffer;
        return 0;
    }
};
// The library in use; never null (the default answers "not available").
CallBookLookup& CallBook();
// Replaces it (tests); nullptr puts the default back.
void SetCallBook(CallBookLookup* lookup);

// One call-book look-up and its result.
class Buckmaster {
public:
    QString SearchCall() const { return m_SearchCall; }
    void SetSearchCall(const QString& v) { m_SearchCall = v; }
    QString CallSign() const { return m_CallSign; }
    void SetCallSign(const QString& v) { m_CallSign = v; }
    QString FirstName() const { return m_FirstName; }
    void SetFirstName(const QString& v) { m_FirstName = v; }
    QString LastName() const { return m_LastName; }
    void SetLastName(const QString& v) { m_LastName = v; }
    QString MiddleName() const { return m_MiddleName; }
    void SetMiddleName(const QString& v) { m_MiddleName = v; }
    QString Address() const { return m_Address; }
    void SetAddress(const QString& v) { m_Address = v; }
    QString City() const { return m_City; }
    void SetCity(const QString& v) { m_City = v; }
    QString State() const { return m_State; }
    void SetState(const QString& v) { m_State = v; }
    QString PostalCode() const { return m_PostalCode; }
    void SetPostalCode(const QString& v) { m_PostalCode = v; }
    // Year, month and day in eight digits, as the library gives it.
    QString BirthDate() const { return m_BirthDate; }
    void SetBirthDate(const QString& v) { m_BirthDate = v; }
    double Latitude() const { return m_Latitude; }
    void SetLatitude(double v) { m_Latitude = v; }
    double Longitude() const { return m_Longitude; }
    void SetLongitude(double v) { m_Longitude = v; }
    QString County() const { return m_County; }
    void SetCounty(const QString& v) { m_County = v; }
    QString GridSquare() const { return m_GridSquare; }
    void SetGridSquare(const QString& v) { m_GridSquare = v; }
    QString QSLManager() const { return m_QSLManager; }
    void SetQSLManager(const QString& v) { m_QSLManager = v; }
    QString LicenseClass() const { return m_LicenseClass; }
    void SetLicenseClass(const QString& v) { m_LicenseClass = v; }
    QString URL() const { return m_URL; }
    void SetURL(const QString& v) { m_URL = v; }
    QString Email() const { return m_Email; }
    void SetEmail(const QString& v) { m_Email = v; }

    // Looks the call up through CallBook(); the library's result, 0 when nothing was done.
    int LookupCall(const QString& call);
    // Stores the fields of a library reply: the found call first, then tag characters
    // (codes 181-210) each followed by its value.
    void ParseReply(const QByteArray& reply);
    // The description of the last look-up, each line ended by CR.
    QString LongDescription() const;

private:
    QString m_SearchCall, m_CallSign, m_FirstName, m_LastName, m_MiddleName, m_Address, m_City, m_State,
        m_PostalCode, m_BirthDate, m_County, m_GridSquare, m_QSLManager, m_LicenseClass, m_URL, m_Email;
    double m_Latitude = 0;
    double m_Longitude = 0;
};

namespace TovoLoggerCommon {

// The call-book description in a message box, or the call-look-up web page when there is no
// call-book library.
void ShowCallBookInfo(const QString& call);
// Opens the call-look-up web page of the call; nothing for an empty call.
void ShowCallLookupPage(const QString& call);
// Opens a web search for the text; nothing for an empty text.
void ShowWebSearch(const QString& text);
// The addresses the two above open.
QUrl CallLookupPageUrl(const QString& call);
QUrl WebSearchUrl(const QString& text);

}  // namespace TovoLoggerCommon

namespace DBInterface {

// True when the master call-sign database holds the call's base call (a portable call is
// found by its home call). False without the database or on an error (logged).
bool CheckCall(const QString& call);
// True while the master call-sign database is open.
bool IsMasterCallDatabaseOpen();

}  // namespace DBInterface
