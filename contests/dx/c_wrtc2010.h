#pragma once
// WRTC: runs alongside the IARU HF championship with its exchange, but counts countries and
// headquarters stations and weights the points differently.

#include "contests/dx/c_iaru.h"

class CWRTC2010 : public CIaru {
public:
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSummaryMultNames() override { return QStringLiteral("Cty,HQ"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
    Points PointsTable() const override { return {2, 2, 3, 5}; }
};
