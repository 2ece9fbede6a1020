/*
 * Answers the StationView calls by handing them to the station that gStation points to. The view
 * keeps no pointer of its own, so a call reaches whichever station is installed at that moment.
 */
#include "station/station_view.h"

#include "core/globals.h"
#include "station/station.h"

GlobalStationView& GlobalStationView::Instance() {
    static GlobalStationView view;
    return view;
}

// Tests the pointer itself instead of going through Installed().
bool GlobalStationView::Exists() const { return gStation != nullptr; }

QString GlobalStationView::MyCall() const { return Installed(gStation).MyCall(); }

int GlobalStationView::FocusWindowNr() { return Installed(gStation).FocusWindowNr(); }

EntryWindowServices* GlobalStationView::EntryWindowFor(int radioNr) const {
    return Installed(gStation).EntryWindowFor(radioNr);
}

EntryWindowServices* GlobalStationView::FocusWindow() const { return Installed(gStation).FocusWindow(); }

void GlobalStationView::ShowInfoMessage(const QString& text) { emit Installed(gStation).MessageArrived(text, 0); }
