#pragma once
// The received-text processor of a digital window: every character an engine decodes for an
// RX box passes through it. It prints the text at the end of the box (or holds it while the
// box is paused), keeps the box under its size limit, collects the word since the last blank
// or line end, and at each word end colours a recognised call by its contest status and
// offers it to the grab list. Optionally it also finds known calls of the partial-call file
// inside runs of garbled characters.
//
// Received text is bytes, one character per byte (Latin-1 in a QString).

#include <QColor>
#include <QString>
#include <array>

class RxBox;

// What the processor needs of the window that hosts its boxes.
class DigitalProcessingHost {
public:
    virtual ~DigitalProcessingHost() = default;
    // The box of an RX index; nullptr when the host has none.
    virtual RxBox* RxBoxFor(int index) = 0;
    // The host's form name: "DigitalInterface", "DigitalIo2", "MMVARIRXBrowser",
    // "DigitalMultiRXWindow" ...
    virtual QString HostName() const = 0;
    // The colour of new received text.
    virtual QColor RxTextColour() const = 0;
    // The colour of a call by its contest status on a radio; countryKnown tells whether the
    // call's country was found (a call without one is neither coloured nor grabbed).
    virtual QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) = 0;
    // The grab list: a recognised call is offered, a garbled-text find withdrawn.
    virtual void CalltextList(const QString& call) = 0;
    virtual void RemoveCallfromList(const QString& call) = 0;
    // The TNC's command prompt ended a TNC transmission.
    virtual void TNCCmdPromptFound() = 0;
    // The daily text output of the main boxes; the host decides whether it is on.
    virtual void WriteTextOutput(const QString& text, int index) {
        (void)text;
        (void)index;
    }
    // A call of a known country was found in box index and coloured there; a host that shows
    // the last call of each box beside it (the MMVARI browser) takes it with its colour.
    virtual void ShowFoundCall(const QString& call, int index, const QColor& colour) {
        (void)call;
        (void)index;
        (void)colour;
    }
};

// The settings the processor follows; the window reads them when it loads its engine
// settings and after the setup dialog (ReadSettings).
struct DigitalProcessingOptions {
    bool stripLinefeeds = false;      // "DigitalStripLinefeeds"
    bool findCallsInGarbage = false;  // "FindCallsinGarbage"
    QString highlighting = QStringLiteral("Foreground");  // "DigitalTextHighlighting"
};

class DigitalProcessing {
public:
    // RX indices 0-24 (0-9 main areas, 11-14 and 21-24 attached panes).
    static constexpr int kRxIndexCount = 25;
    // The word buffer of a garbled run keeps only this many of its newest characters: no call
    // is longer, and a blank-free stream must not make each character cost more.
    static constexpr int kGarbageWordKeep = 32;

    void InitHostForm(DigitalProcessingHost* theHostForm, int iInterface, int parent);
    // Reads the options from the settings.
    void ReadSettings();
    DigitalProcessingOptions Options;

    // The entry of received text for RX box index; text may be changed (as printed).
    void RxComData(QString& text, int index);
    void PrintToRxWindow(QString& text, int index);
    // Pause state of a box: while paused its text is held back; at the end of the pause the
    // held text is printed at once (only its newest box-limit characters).
    void pausertn(const QString& sMsg, int index);
    void pausevar(bool pause1, int index);
    bool RxPaused(int index) const;
    QString PauseBuffer(int index) const;
    QString WordBuffer(int index) const;

    // Search of the partial-call file inside a garbled run; see the .cpp.
    QString MasterMatchinGarbage(const QString& aString, const QString& bString, int index, bool mouseOver);
    // Colours every occurrence of word (any case, also inside longer words) within the last
    // span characters of the box.
    static void HighlightWords(RxBox* rtb, const QString& sFindString, const QColor& lColor, int slength);
    // Background colouring of the word at the box's end; colour becomes the lighter tint.
    static void HighLightBackgroundWord(RxBox* mRTF, const QString& mWord, QColor& mHighLightColor);
    // Removes every CR and LF from sBuf and returns it trimmed and in upper case.
    static QString ScrubSelectedData(QString& sBuf);
    // A call longer than 6 characters without "/" is cut 3 characters after its last digit.
    static QString TrimCallSuffix(const QString& text);
    void RemoveCallfromList(const QString& sCall);

    QColor WordColor() const { return m_wordColor; }
    QString GarbageCall() const { return m_garbageCall; }
    int GarbageMatchCount() const { return m_garbageMatchCount; }

    // The radio of an RX index: 2 for window 2's boxes.
    static int RadioOfIndex(int index);

private:
    void CallBuffer(const QString& text, int index);
    void CalltextList(const QString& call);
    void ResetWord(int index, const QString& to);
    bool ValidIndex(int index) const { return index >= 0 && index < kRxIndexCount; }

    DigitalProcessingHost* m_host = nullptr;
    int m_parentIndex = 0;
    std::array<QString, kRxIndexCount> m_pauseBuffer;
    // Each processor pauses its own boxes: the MMVARI browser's channel numbers overlap the
    // digital windows' box numbers, and a paused box must not hold back a channel.
    std::array<bool, kRxIndexCount> m_paused{};
    std::array<QString, kRxIndexCount> m_wordBuffer;
    bool m_lastWasLineEnd = false;
    QColor m_wordColor;
    QString m_garbageCall;
    int m_garbageMatchCount = 0;
};

namespace DigitalMMTYIo {
// Whether the partial-call file holds exactly this call (also left in gFoundInMasterDTA).
bool FindInMasterDTA(const QString& call);
}  // namespace DigitalMMTYIo

inline bool gFoundInMasterDTA = false;
