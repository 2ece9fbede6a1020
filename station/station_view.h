#pragma once
// The station object (gStation) as the code below it reads it (gStationView).

#include "core/station_services.h"

class GlobalStationView : public StationView {
public:
    static GlobalStationView& Instance();

    bool Exists() const override;
    QString MyCall() const override;
    int FocusWindowNr() override;
    EntryWindowServices* EntryWindowFor(int radioNr) const override;
    EntryWindowServices* FocusWindow() const override;
    // Raises the station's MessageArrived with the info window's colour 0.
    void ShowInfoMessage(const QString& text) override;
};
