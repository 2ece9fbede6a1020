#pragma once
// What differs between the two digital windows, kept as data: every behaviour of the window is
// written once with the window number n (1 or 2) and reads its differences from this table.

#include <QString>
#include <QStringList>

struct DigitalTwin {
    int n = 1;                   // window number
    QString formName;            // "DigitalInterface" / "DigitalIo2"
    int mainBase = 0;            // index of the first main-area RX box (0 / 5)
    int attachedBase = 11;       // index of the first attached RX box (11 / 21)
    int rxInterfaceNr = 1;       // interface number handed to the received-text processor (1 / 3)
    int transmitOwner = 1;       // number given to SetTransmittingDI on load and activate
    QString modeKey;             // "DigitalMode" / "DigitalMode2"
    QString modeDefault;         // "1" / "2"
    QString multiRxSection;      // "DigitalMultiRXWindow1" / "DigitalMultiRXWindow2" (+ k)
    QString outputFileSuffix;    // "DigitalInterface1Output.txt" / "DigitalInterface2Output.txt"
    int fldigiTrxMs = 400;       // FldigiTRXStatus interval
    int fldigiStatusMs = 500;    // FldigiStatusTimer interval
    QStringList engineTitles;    // RTTY engine, fldigi engine, MMVARI browser
    QString typeKey;             // "Digital 1 Type" / "Digital 2 Type"
    QString lastUsedKey;         // "DI1LastUsedInterface" / "DI2LastUsedInterface"
    QString hoverKey;            // "UseHoverMode" / "UseHoverMode2"
    QString rightClickKey;       // "Digital1RightClick" / "Digital2RightClick"
    QString sfcEnabledKey;       // "DigitalSFCEnabled1" / "DigitalSFCEnabled2"
    QString sfcFrequencyKey;     // "DigitalSFCFrequency1" / "DigitalSFCFrequency2"
    QString textOutputKey;       // "DI1TextOutput" / "DI2TextOutput"
    QString sortOrderKey;        // "DI1GrabWindSortOrder" / "DI2GrabWindSortOrder"
    QString autoOffsetKey;       // "AutoTRXOfsetUpdate1" / "AutoTRXOfsetUpdate2"
    QString afcWithCqKey;        // "AFC Toggle w/ CQ1" / "AFC Toggle w/ CQ2"
    QString netWithRunKey;       // "Net Toggle w/ Run1" / "Net Toggle w/ Run2"
    QString mmttyAfcKey;         // "MMTTYAFC1" / "MMTTYAFC2"
    QString letFigsVisibleKey;   // "Ltr Figs Visible1" / "Ltr Figs Visible2"
    QString rttyTraceEnd;        // trace end of LoadRTTYini
    QString dxpMenuCaption;      // Interface menu entry 4
    // Layout differences (pixels): width taken off the right of an RX box, and the gap after
    // the Grab button while the QTC panel is shown.
    int rxRightMargin = 8;
    int clearGapWithQtc = 0;
};

// The twin of window n (1 or 2; anything else is window 1).
const DigitalTwin& TwinOf(int n);
