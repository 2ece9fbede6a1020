#pragma once
// Nauryz DX: the IARU championship's exchange, a zone or, from the stations of the contest's
// list, their abbreviation; a list station scores 10 points and is the second multiplier.

#include "contests/dx/c_iaru.h"

class CNaur : public CIaru {
public:
    QString MultWindowType() const override { return QStringLiteral("NAUR"); }
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    ITU-Zone/Obl"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
    Points PointsTable() const override { return {10, 1, 3, 5}; }
};
