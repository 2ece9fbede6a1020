#pragma once
// A program state for user-defined contests: own station DL1ABC (Germany, Europe, JO62QM), the
// factory installed, and helpers that write contest files into the data folder's
// UserDefinedContests and load a contest from them as the operator's choice does.

#include <QByteArray>
#include <QString>
#include <memory>

#include "contests/c_user_choice.h"
#include "contests/contest_factory.h"
#include "contests/user_def_contest.h"
#include "core/globals.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/contest/contest_fixture.h"

namespace UdcTesting {

class UdcTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        UserDefContest::Reset();
        SetupContests::InstallHooks();
        auto own = std::make_shared<Country>();
        own->SetCountryPrefix("DL");
        own->SetContinent("EU");
        station->SetMyCountry(own);
        station->SetMyCall("DL1ABC");
        station->SetGridSquare("JO62QM");
        log->SetModeCategory("MIXED");
        log->SetSentExchange("599 001");
    }
    void TearDown() override {
        DBInterface::gResetDupesTimeSource = nullptr;
        DBInterface::gTourDurationMinSource = nullptr;
        gMultsEverySession = true;
        SetupContests::RemoveHooks();
        UserDefContest::Reset();
        ContestStateTest::TearDown();
    }

    QString WriteUdc(const QString& fileName, const QByteArray& text) {
        return WriteDataFile("UserDefinedContests/" + fileName, text);
    }

    // Registers the files as a start-up does, then loads the contest of that name.
    CUserChoice& Use(const QString& name) {
        UserDefContest::RegisterUserDefinedContests();
        LoadContest(name);
        auto* rules = dynamic_cast<CUserChoice*>(contest->contestobj().get());
        if (!rules) {
            ADD_FAILURE() << name.toStdString() << " is not a user-defined contest";
            static CUserChoice none;
            return none;
        }
        return *rules;
    }

    // A contact on 20 m CW from a station of that country and continent.
    static std::unique_ptr<Contact> Qso(const QString& call, const QString& prefix = "K", const QString& continent = "NA") {
        auto c = std::make_unique<Contact>();
        c->SetCallSign(call);
        c->SetCountryPrefix(prefix);
        if (c->CountryObject()) {
            c->CountryObject()->SetCountryPrefix(prefix);
            c->CountryObject()->SetContinent(continent);
        }
        c->SetMode("CW");
        c->SetFreq(14025);
        return c;
    }
};

}  // namespace UdcTesting
