#pragma once
// The digital window's side of its additional receive windows: the host contract they are
// opened with, the received-text processor each of them runs, and the macro expander their
// TNC initialisation strings go through.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "digital/engines/digital_multi_rx_window.h"
#include "digital/window/digital_processing.h"

class DigitalWindow;
class RxBox;

class DigitalWindowMultiRxHost : public DigitalMultiRxHost {
public:
    explicit DigitalWindowMultiRxHost(DigitalWindow* window);
    QString HostName() const override;
    QTextEdit* CreateRxBox(int rxIndex, QWidget* parent) override;
    std::unique_ptr<MultiRxProcessor> CreateProcessor(DigitalMultiRXWindow& window, QTextEdit* box) override;
    void Form_Resize() override;
    bool IsContainerVisible() const override;
    void FillIntRXWindow(QString& text, int rxIndex) override;
    void SetTimer2Enabled(bool enabled) override;
    void RefreshOpenCaptions() override;

private:
    QPointer<DigitalWindow> m_window;
};

// The processor of one additional window: its box, its colours, and found calls offered to the
// grab list of the digital window it belongs to while "RXWindowaddtoGrab" is on.
class MultiRxProcessing : public MultiRxProcessor, public DigitalProcessingHost {
public:
    MultiRxProcessing(DigitalWindow* owner, RxBox* box, int rxIndex);
    void RxComData(QString& text, int index) override;
    void SetPaused(int index, bool paused) override;
    bool FindCallsInGarbage() const override;
    QString MasterMatchinGarbage(const QString& word, const QString& pair) override;

    RxBox* RxBoxFor(int index) override;
    QString HostName() const override { return QStringLiteral("DigitalMultiRXWindow"); }
    QColor RxTextColour() const override;
    QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) override;
    void CalltextList(const QString& call) override;
    void RemoveCallfromList(const QString& call) override;
    void TNCCmdPromptFound() override {}

private:
    QPointer<DigitalWindow> m_owner;
    QPointer<RxBox> m_box;
    int m_rxIndex;
    DigitalProcessing m_processing;
};

// The messages' macro expander for the additional windows' TNC initialisation strings.
class DigitalInitStringExpander : public MultiRxMacroExpander {
public:
    static DigitalInitStringExpander& Instance();
    QString StringSubstitutions(const QString& text) override;
};
