/*
 * Builds the table of differences between the two digital windows and hands out one row of it. The
 * window number is either joined to a common text or used to pick between two fixed values. A
 * caller gets a reference to the shared row, not a copy.
 */
#include "digital/window/digital_twin.h"

namespace {

DigitalTwin DigitalTwinMake(int n) {
    DigitalTwin t;
    const QString d = QString::number(n);
    t.n = n;
    t.formName = n == 2 ? QStringLiteral("DigitalIo2") : QStringLiteral("DigitalInterface");
    // Main RX boxes are numbered on from here: with five to a window, window 1 has 0 to 4 and
    // window 2 has 5 to 9.
    t.mainBase = n == 2 ? 5 : 0;
    t.attachedBase = n == 2 ? 21 : 11;
    t.rxInterfaceNr = n == 2 ? 3 : 1;
    t.transmitOwner = n;
    t.modeKey = n == 2 ? QStringLiteral("DigitalMode2") : QStringLiteral("DigitalMode");
    t.modeDefault = d;
    t.multiRxSection = QStringLiteral("DigitalMultiRXWindow") + d;
    t.outputFileSuffix = QStringLiteral("DigitalInterface") + d + QStringLiteral("Output.txt");
    t.fldigiTrxMs = n == 2 ? 500 : 400;
    t.fldigiStatusMs = n == 2 ? 600 : 500;
    t.engineTitles = {QStringLiteral("RTTY Engine ") + d, QStringLiteral("Fldigi Engine ") + d,
                      QStringLiteral("MMVARI Multi-RX Browser-") + d};
    t.typeKey = QStringLiteral("Digital ") + d + QStringLiteral(" Type");
    t.lastUsedKey = QStringLiteral("DI") + d + QStringLiteral("LastUsedInterface");
    // Window 1 has no digit in this key, so both forms are written out. A changed spelling would
    // leave the value stored under the old key unread.
    t.hoverKey = n == 2 ? QStringLiteral("UseHoverMode2") : QStringLiteral("UseHoverMode");
    t.rightClickKey = QStringLiteral("Digital") + d + QStringLiteral("RightClick");
    t.sfcEnabledKey = QStringLiteral("DigitalSFCEnabled") + d;
    t.sfcFrequencyKey = QStringLiteral("DigitalSFCFrequency") + d;
    t.textOutputKey = QStringLiteral("DI") + d + QStringLiteral("TextOutput");
    t.sortOrderKey = QStringLiteral("DI") + d + QStringLiteral("GrabWindSortOrder");
    t.autoOffsetKey = QStringLiteral("AutoTRXOfsetUpdate") + d;
    t.afcWithCqKey = QStringLiteral("AFC Toggle w/ CQ") + d;
    t.netWithRunKey = QStringLiteral("Net Toggle w/ Run") + d;
    t.mmttyAfcKey = QStringLiteral("MMTTYAFC") + d;
    t.letFigsVisibleKey = QStringLiteral("Ltr Figs Visible") + d;
    t.rttyTraceEnd = n == 2 ? QStringLiteral("DigitalInterface2 LoadRTTY Variables")
                            : QStringLiteral("DigitalInterface LoadRTTY Variables");
    t.dxpMenuCaption = n == 2 ? QStringLiteral("DXP-38") : QStringLiteral("Dxp38");
    t.rxRightMargin = n == 2 ? 15 : 8;
    t.clearGapWithQtc = n == 2 ? 1 : 0;
    return t;
}

}  // namespace

const DigitalTwin& TwinOf(int n) {
    // Built once, on the first call, and kept until the program ends, so the references stay
    // valid.
    static const DigitalTwin twins[2] = {DigitalTwinMake(1), DigitalTwinMake(2)};
    return twins[n == 2 ? 1 : 0];
}
