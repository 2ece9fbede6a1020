// The MMVARI browsers' received text, the call they take into an entry window, and the engine
// restart their channel set-up asks of a digital window.

#include "digital/window/digital_window_mmvari_browser.h"

#include <QTextCursor>
#include <QTextEdit>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/rx_word_click.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "messages/digital_sending.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// The browser's call click asks nothing of the window it came from: no grab list, no hover
// mode, no spots.
class MmvariBrowserClickHost : public RxClickHost {
public:
    QString MyCall() const override { return gStation ? gStation->MyCall() : QString(); }
};

}  // namespace

// ================================================================ the processor

MmvariBrowserProcessing::MmvariBrowserProcessing(MMVARIRXBrowser& browser) : m_browser(&browser) {
    m_processing.InitHostForm(this, 1, 0);
    m_processing.ReadSettings();
}

void MmvariBrowserProcessing::RxComData(QString& text, int channel) {
    CommonWithVemb::Guard(m_browser.data(), "RXComdata", [&] { m_processing.RxComData(text, channel); });
}

QString MmvariBrowserProcessing::RichWordOver(QTextEdit& box, const QPoint& pos) {
    return RxWordClick::RichWordOver(&box, pos, false);
}

QString MmvariBrowserProcessing::MasterMatchinGarbage(const QString& word, const QString& pair, int channel,
                                                      bool mouseOver) {
    return m_processing.MasterMatchinGarbage(word, pair, channel, mouseOver);
}

QTextEdit* MmvariBrowserProcessing::CreateLineBox(int channel, QWidget* parent) {
    auto* box = new RxBox(channel, kLineLimit, parent);
    // A line is one row of text high; the box must not insist on more.
    box->setMinimumSize(0, 0);
    return box;
}

RxBox* MmvariBrowserProcessing::RxBoxFor(int index) {
    if (!m_browser || index < 1 || index > m_browser->NumberofChannels) return nullptr;
    return qobject_cast<RxBox*>(m_browser->rtfRX(index));
}

QColor MmvariBrowserProcessing::RxTextColour() const { return DigitalSetup::ColorFromValue(gMultiRXLineForecolor); }

QColor MmvariBrowserProcessing::CallStatusColor(const QString& call, int radioNr, bool& countryKnown) {
    // A channel number is no box of a digital window: the call is judged for the radio of the
    // browser's own digital window, whatever channel it came in on.
    const int own = m_browser ? m_browser->MyInterfaceNumber() : 0;
    return Installed(gDigitalLogger).CallStatusColor(call, own == 1 || own == 2 ? own : radioNr, countryKnown);
}

void MmvariBrowserProcessing::ShowFoundCall(const QString& call, int index, const QColor& colour) {
    if (!m_browser || index < 1 || index > m_browser->NumberofChannels) return;
    auto* box = qobject_cast<RxBox*>(m_browser->Callsign(index));
    if (!box) return;
    box->clear();
    QTextCursor cursor(box->document());
    cursor.insertText(call);
    DigitalProcessing::HighlightWords(box, call, colour, 20);
}

// ================================================================ the services

DigitalWindowMmvariBrowserServices& DigitalWindowMmvariBrowserServices::Instance() {
    static DigitalWindowMmvariBrowserServices services;
    return services;
}

std::unique_ptr<MmvariBrowserTextProcessor> DigitalWindowMmvariBrowserServices::CreateTextProcessor(
    MMVARIRXBrowser& browser) {
    return std::make_unique<MmvariBrowserProcessing>(browser);
}

int DigitalWindowMmvariBrowserServices::ActiveRadioNr() {
    return gStation && gStation->ActiveRadio() ? gStation->ActiveRadio()->RadioNr() : 0;
}

void DigitalWindowMmvariBrowserServices::PutCallInEntryWindow(int radioNr, const QString& call, bool sendSpace) {
    if (radioNr != 1 && radioNr != 2) return;
    RxClickEntry* entry = Installed(gRxClickEntries).EntryFor(radioNr, radioNr == 2);
    if (!entry) return;
    // The double click of received text does exactly this with the plainest rules: caption
    // cleared, call field focused and given the call, and the space when it is wanted.
    RxClick click;
    click.word = call;
    click.sendSpace = sendSpace;
    MmvariBrowserClickHost host;
    RxWordClick::DoubleClick(RxClickRules{}, click, *entry, host);
}

void DigitalWindowMmvariBrowserServices::RestartMmvariEngine(int windowNr) {
    DigitalWindow* window = DigitalWindows::Loaded(windowNr);
    if (!window) return;
    window->InterfaceType = QStringLiteral("None");
    window->PSKRTTYSwap(1, 0);
}
