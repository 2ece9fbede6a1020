#pragma once
// The fields that contest rules read and write by name on a contact. A Contact offers them,
// and so do a cluster spot and a country, so the dupe and multiplier queries and the
// workability test can be asked about any of the three. Fields a spot or a country does not
// hold read as empty or 0 there, and writing them is ignored.

#include <QDateTime>
#include <QString>

class Country;

class ContactFields {
public:
    virtual ~ContactFields() = default;

    virtual QString CallSign() const = 0;
    virtual void SetCallSign(const QString& v) = 0;
    virtual double Freq() const = 0;
    virtual void SetFreq(double kHz) = 0;
    virtual double Band() const = 0;
    virtual void SetBand(double mhz) = 0;
    virtual QString Mode() const = 0;
    virtual void SetMode(const QString& v) = 0;
    virtual QDateTime Timestamp() const = 0;
    virtual void SetTimestamp(const QDateTime& v) = 0;
    virtual QString SNT() const = 0;
    virtual void SetSNT(const QString& v) = 0;
    virtual QString RCV() const = 0;
    virtual void SetRCV(const QString& v) = 0;
    virtual int SentNR() const = 0;
    virtual void SetSentNR(int v) = 0;
    virtual int NR() const = 0;
    virtual void SetNR(int v) = 0;
    virtual QString Sect() const = 0;
    virtual void SetSect(const QString& v) = 0;
    virtual QString Exchange1() const = 0;
    virtual void SetExchange1(const QString& v) = 0;
    virtual QString name() const = 0;
    virtual void Setname(const QString& v) = 0;
    virtual QString Comment() const = 0;
    virtual void SetComment(const QString& v) = 0;
    virtual QString MiscText() const = 0;
    virtual void SetMiscText(const QString& v) = 0;
    virtual QString GridSquare() const = 0;
    virtual void SetGridSquare(const QString& v) = 0;
    virtual QString CountryPrefix() const = 0;
    virtual void SetCountryPrefix(const QString& v) = 0;
    // The country of the call; may be null for an object that has none.
    virtual ::Country* CountryObject() const = 0;
    virtual int ZN() const = 0;
    virtual void SetZN(int v) = 0;
    virtual QString Power() const = 0;
    virtual void SetPower(const QString& v) = 0;
    virtual QString Continent() const = 0;
    virtual void SetContinent(const QString& v) = 0;
    virtual QString WPXPrefix() const = 0;
    virtual void SetWPXPrefix(const QString& v) = 0;
    virtual int Points() const = 0;
    virtual void SetPoints(int v) = 0;
    virtual QString RoverLocation() const = 0;
    virtual void SetRoverLocation(const QString& v) = 0;
    virtual int Run1Run2() const = 0;
    virtual void SetRun1Run2(int v) = 0;

    // Fields that only a contact holds; elsewhere they read as empty or 0.
    virtual QString QTH() const { return {}; }
    virtual void SetQTH(const QString&) {}
    virtual QString Prec() const { return {}; }
    virtual void SetPrec(const QString&) {}
    virtual int CK() const { return 0; }
    virtual void SetCK(int) {}

    // What kind of object answers: the queries differ for a country (no time of its own).
    enum class Kind { Contact, Spot, Country };
    virtual Kind FieldsKind() const { return Kind::Contact; }
};
