#pragma once
// The station's antennas as the operator describes them in table Antennas of the log: up to
// 16 antennas (codes 0-15), each with a name, the bands it serves, the rotors that turn it, a
// heading offset and whether it radiates both ways. Per band (index 0-26 of the band plan) a
// list of 17 places holds the codes of the band's antennas in code order, -1 in a free place.

#include <QString>
#include <array>

#include "core/station_services.h"

class AntennaMap : public AntennaMapServices {
public:
    static constexpr int kAntennaCount = 16;
    static constexpr int kBandPlaces = 17;
    static constexpr int kBandLists = 27;

    AntennaMap();

    // (Re)loads table Antennas of the log database from scratch. A failure is reported under
    // "AntennaMap.init"; the rows read before it stay loaded.
    void init() override;
    int NextAntennaForBand(int antenna, double kHz) const override;
    QString AntennaNameFor(int code) const override;
    QString PortFor(int code) const override;
    QString OffsetFor(int code) const override;
    bool BidirectionalFor(int code) const override;

    // The band list of a band index (0 off every band, 1 = 160 m ... 26).
    const std::array<int, kBandPlaces>& BandList(int bandIndex) const { return m_bands.at(bandIndex); }

private:
    struct Antenna {
        QString name, ports;
        double offset = 0;
        bool bidirectional = false;
    };
    void Load();
    // Puts the code in the first free place of the band's list; a full list takes no more.
    void AddToBand(int bandIndex, int code);
    static bool IsCode(int code) { return code >= 0 && code < kAntennaCount; }

    std::array<Antenna, kAntennaCount> m_antennas;
    std::array<std::array<int, kBandPlaces>, kBandLists> m_bands;
};
