#pragma once
// The 21 rotor-window slots by rotor name (letter case counts). A rotor holds its slot while
// one or two users (the two radios, or a radio and the heading listener) hold it.

#include <QMap>
#include <QString>

#include "core/station_services.h"

class RotorFormManager : public RotorFormManagerServices {
public:
    static constexpr int kSlots = 21;

    int GetIndex(const QString& description) override;
    int Add(const QString& description) override;
    int Remove(const QString& description) override;
    int Unusedindex() override;

    // The number of users of the rotor (1 or 2); 0 when unknown.
    int UseCount(const QString& description) const;

private:
    struct Entry {
        int slot = -1;
        int count = 1;
    };
    QMap<QString, Entry> m_entries;
};
