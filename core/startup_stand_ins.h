#pragma once
// Plain stand-ins for the program-wide objects of subsystems not built yet. Start-up creates
// them in their place so that every global it promises exists; each does nothing beyond what
// its callers may rely on, and the subsystem that builds the real object replaces it in
// Program_Initialize.

#include <QString>
#include <QWidget>

#include "core/station_services.h"

class QLabel;


class AntennaMapStandIn : public AntennaMapServices {
public:
    void init() override {}
};

// Slots 0-20 by rotor description (letter case counts).
class RotorFormManagerStandIn : public RotorFormManagerServices {
public:
    int GetIndex(const QString& description) override;
    int Add(const QString& description) override;

private:
    QString m_slots[21];
};

// A rotor window showing the heading as text and keeping the bearing it was given.
class RotorWindowStandIn : public QWidget, public RotorWindowServices {
public:
    RotorWindowStandIn();
    QWidget* Form() override { return this; }
    void SetAziText(const QString& text) override;
    void SetBearingLine(int degrees) override { m_bearing = degrees; }

    QString AziText() const;
    int Bearing() const { return m_bearing; }

private:
    QLabel* AziLabel;
    int m_bearing = -1;
};
