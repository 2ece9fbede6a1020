#pragma once
// An entry window as far as the status line goes: remembers the last status text and picture.

#include <QString>

#include "core/station_services.h"

namespace TestSupport {

struct StatusWindow : EntryWindowServices {
    QString text, picture;
    double lastRxFreq = 0;
    void SetStatusBarText(const QString& t, const QString& p) override {
        text = t;
        picture = p;
    }
    QString CallOrSpot() const override { return {}; }
    void SetDupeColor() override {}
    void SetMultColor() override {}
    void SetLastRxFreq(double kHz) override { lastRxFreq = kHz; }
};

}  // namespace TestSupport
