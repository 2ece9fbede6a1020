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

    virtual QString CallSign() const { return {}; }
    virtual void SetCallSign(const QString&) {}
    virtual double Freq() const { return 0; }
    virtual void SetFreq(double) {}
    virtual double Band() const { return 0; }
    virtual void SetBand(double) {}
    virtual QString Mode() const { return {}; }
    virtual void SetMode(const QString&) {}
    virtual QDateTime Timestamp() const { return {}; }
    virtual void SetTimestamp(const QDateTime&) {}
    virtual QString SNT() const { return {}; }
    virtual void SetSNT(const QString&) {}
    virtual QString RCV() const { return {}; }
    virtual void SetRCV(const QString&) {}
    virtual int SentNR() const { return 0; }
    virtual void SetSentNR(int) {}
    virtual int NR() const { return 0; }
    virtual void SetNR(int) {}
    virtual QString Sect() const { return {}; }
    virtual void SetSect(const QString&) {}
    virtual QString Exchange1() const { return {}; }
    virtual void SetExchange1(const QString&) {}
    virtual QString name() const { return {}; }
    virtual void Setname(const QString&) {}
    virtual QString Comment() const { return {}; }
    virtual void SetComment(const QString&) {}
    virtual QString MiscText() const { return {}; }
    virtual void SetMiscText(const QString&) {}
    virtual QString GridSquare() const { return {}; }
    virtual void SetGridSquare(const QString&) {}
    virtual QString CountryPrefix() const { return {}; }
    virtual void SetCountryPrefix(const QString&) {}
    // The country of the call; may be null for an object that has none.
    virtual ::Country* CountryObject() const { return nullptr; }
    virtual int ZN() const { return 0; }
    virtual void SetZN(int) {}
    virtual QString Power() const { return {}; }
    virtual void SetPower(const QString&) {}
    virtual QString Continent() const { return {}; }
    virtual void SetContinent(const QString&) {}
    virtual QString WPXPrefix() const { return {}; }
    virtual void SetWPXPrefix(const QString&) {}
    virtual int Points() const { return 0; }
    virtual void SetPoints(int) {}
    virtual QString RoverLocation() const { return {}; }
    virtual void SetRoverLocation(const QString&) {}
    virtual int Run1Run2() const { return 0; }
    virtual void SetRun1Run2(int) {}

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

    // The answer of multiplier kind 1, 2 or 3 while it is known to stand (a rescored contact
    // whose fields are as they were when it was asked); null: ask.
    virtual const bool* KnownMultiplier(int) const { return nullptr; }
};
