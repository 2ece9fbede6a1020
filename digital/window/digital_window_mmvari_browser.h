#pragma once
// What the MMVARI engine windows' multi-channel browsers get from the digital windows: each
// browser prints through the digital windows' own received-text processor (its channel lines
// are the processor's boxes), a call taken in DXpedition mode reaches the entry window through
// the code that puts clicked words there, and a change of the channel set-up restarts the
// digital window's engine.

#include <QColor>
#include <QPointer>
#include <QString>
#include <memory>

#include "digital/engines/mmvari_rx_browser.h"
#include "digital/window/digital_processing.h"

class RxBox;

// The received-text processor of one browser, and the browser as the processor's host.
class MmvariBrowserProcessing : public MmvariBrowserTextProcessor, public DigitalProcessingHost {
public:
    // The boxes of the browser's lines hold this many characters.
    static constexpr int kLineLimit = 2000;

    explicit MmvariBrowserProcessing(MMVARIRXBrowser& browser);

    void RxComData(QString& text, int channel) override;
    QString RichWordOver(QTextEdit& box, const QPoint& pos) override;
    QString MasterMatchinGarbage(const QString& word, const QString& pair, int channel, bool mouseOver) override;
    QTextEdit* CreateLineBox(int channel, QWidget* parent) override;

    RxBox* RxBoxFor(int index) override;
    QString HostName() const override { return QStringLiteral("MMVARIRXBrowser"); }
    QColor RxTextColour() const override;
    QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) override;
    // A browser offers no calls to a grab list and has no TNC.
    void CalltextList(const QString&) override {}
    void RemoveCallfromList(const QString&) override {}
    void TNCCmdPromptFound() override {}
    void ShowFoundCall(const QString& call, int index, const QColor& colour) override;

    const DigitalProcessing& Processing() const { return m_processing; }

private:
    QPointer<MMVARIRXBrowser> m_browser;
    DigitalProcessing m_processing;
};

// The services the browsers and the engine windows' multi-channel menus use, installed at start.
class DigitalWindowMmvariBrowserServices : public MmvariMultiRXServices {
public:
    static DigitalWindowMmvariBrowserServices& Instance();

    std::unique_ptr<MmvariBrowserTextProcessor> CreateTextProcessor(MMVARIRXBrowser& browser) override;
    int ActiveRadioNr() override;
    void PutCallInEntryWindow(int radioNr, const QString& call, bool sendSpace) override;
    void RestartMmvariEngine(int windowNr) override;
};
