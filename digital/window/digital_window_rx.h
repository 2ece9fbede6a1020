#pragma once
// The digital window as host of its received-text processor: its boxes by RX index, its
// colours, the call status through the digital windows' routes, and its grab list.

#include <QColor>
#include <QString>

#include "digital/window/digital_processing.h"

class DigitalWindow;
class RxBox;

class DigitalWindowRxHost : public DigitalProcessingHost {
public:
    explicit DigitalWindowRxHost(DigitalWindow& window) : m_window(window) {}

    RxBox* RxBoxFor(int index) override;
    QString HostName() const override;
    QColor RxTextColour() const override;
    QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) override;
    void CalltextList(const QString& call) override;
    void RemoveCallfromList(const QString& call) override;
    void TNCCmdPromptFound() override;
    void WriteTextOutput(const QString& text, int index) override;

    // The colour of new received text ("DigiRXTextcolor"), read with the window's settings.
    QColor TextColour = QColor(255, 255, 255);

private:
    DigitalWindow& m_window;
};
