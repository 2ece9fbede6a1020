#pragma once
// What the entry windows ask of the check (partial-call) window while it is loaded.

#include <QColor>
#include <QString>

// The check (partial-call) window, while it is loaded.
class CheckWindowServices {
public:
    virtual ~CheckWindowServices() = default;
    // The call and the exchange typed so far; fieldName names the box the operator is in
    // ("Exchange1", "Sect", "GridSquare", "Name", "MiscText" or "").
    virtual void Update(const QString& call, const QString& exchange1, const QString& grid, const QString& section,
                        const QString& misc, const QString& name, const QString& fieldName) = 0;
    // The colour the check window gives the call (its own partial-match colouring).
    virtual QColor DetermineColor(const QString& call) = 0;
};
// The loaded check window; nullptr when it is not loaded.
inline CheckWindowServices* gCheckWindow = nullptr;
