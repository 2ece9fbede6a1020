#pragma once
// The multi-channel browser of an MMVARI engine window: one line per search channel with its
// number, frequency, decoded text and the last call found in it. Clicking a line moves the
// engine's main receiver onto that channel; in DXpedition mode a click on a call takes it into
// the entry window of the radio instead. The engine window opens it when multi-channel receive
// goes on and closing it turns that receive off again.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class PskEngineWindow;
class MMVARIRXBrowser;

// The received-text processor of a browser (the one the digital windows use): it prints a
// channel's text into that channel's text box, puts each recognised call into its call box,
// and finds the word under the pointer.
class MmvariBrowserTextProcessor {
public:
    virtual ~MmvariBrowserTextProcessor() = default;
    virtual void RxComData(QString& text, int channel) = 0;
    // The word of box under pos (box coordinates).
    virtual QString RichWordOver(QTextEdit& box, const QPoint& pos) = 0;
    // A call of the partial-call file inside a garbled word, searched at the pair of letters.
    virtual QString MasterMatchinGarbage(const QString& word, const QString& pair, int channel, bool mouseOver) = 0;
    // The box of a channel's text or call, made by the processor so that it can print and colour
    // in it; nullptr leaves the browser to make a plain one.
    virtual QTextEdit* CreateLineBox(int channel, QWidget* parent) {
        (void)channel;
        (void)parent;
        return nullptr;
    }
};

// What the browser and multi-channel receive need from the layers above: the processor, the
// entry windows and the digital windows' engine restart. Installed at start-up.
class MmvariMultiRXServices {
public:
    virtual ~MmvariMultiRXServices() = default;
    // A processor bound to the browser (host name "MMVARIRXBrowser", interface 1, parent 0).
    virtual std::unique_ptr<MmvariBrowserTextProcessor> CreateTextProcessor(MMVARIRXBrowser& browser) = 0;
    // Station.ActiveRadio's radio number.
    virtual int ActiveRadioNr() = 0;
    // The entry window of radioNr (1: the first; 2: the second, made and shown when needed):
    // call frame caption cleared, the call field focused and given call (already cleaned), and
    // with sendSpace a space passed to its call-field key handler.
    virtual void PutCallInEntryWindow(int radioNr, const QString& call, bool sendSpace) = 0;
    // The digital window windowNr's engine is restarted: its InterfaceType becomes "None" and
    // its engine swap is asked for MMVARI without force.
    virtual void RestartMmvariEngine(int windowNr) = 0;
};
inline MmvariMultiRXServices* gMmvariMultiRXServices = nullptr;

// "MultiRXLineForecolor": the colour in which the processor writes into the channel lines; both
// browsers share it.
inline int gMultiRXLineForecolor = 0;

class MMVARIRXBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameLeftTwips = 120;
    static constexpr int kLineStepTwips = 295;
    static constexpr int kLabelLeftTwips = 65;
    static constexpr int kLabelWidthTwips = 330;
    static constexpr int kLineHeightTwips = 285;
    static constexpr int kFrequencyWidthTwips = 1065;
    static constexpr int kTextWidthTwips = 2640;
    static constexpr int kCallWidthTwips = 1305;
    static constexpr int kWindowExtraTwips = 890;
    static constexpr int kRed = 0xFF;
    static constexpr int kYellow = 0xFFFF;
    static constexpr int kBlue = 0xFF0000;

    explicit MMVARIRXBrowser(QWidget* parent = nullptr);
    ~MMVARIRXBrowser() override;

    // Before Load: the host window and its interface number (1 or 2); returns interfacenum.
    int InitializeHostForm(PskEngineWindow* hostform, int interfacenum);
    int MyInterfaceNumber() const { return InterfaceNumber; }
    // The form load: settings, processor, position, channel lines, caption; then shown.
    void Load();
    void SetupControls();
    void RecieveDatafromMMVARI(const QString& text, int channel);
    // status 1 highlights channel index, 0 clears every highlight; anything else does nothing.
    void HighlightChannelNumber(int index, int status);

    // ---- the channel lines (1..NumberofChannels) ----
    QLabel* ChannelNumber(int i) const { return Line(i).number; }
    QTextEdit* ChannelFrequency(int i) const { return Line(i).frequency; }
    QTextEdit* rtfRX(int i) const { return Line(i).text; }
    QTextEdit* Callsign(int i) const { return Line(i).call; }
    QWidget* Frame1() const { return m_frame; }
    // Windows colour values of a line's parts as they are shown now.
    int LabelBackColour(int i) const { return Line(i).labelBack; }
    int LineBoxColour(int i) const { return Line(i).boxBack; }
    int TextBackColour(int i) const { return Line(i).textBack; }
    int ButtonFaceColour() const;
    // Geometry in twips as the window lays it out.
    int FrameHeightTwips() const { return m_frameHeightTwips; }
    int WindowHeightTwips() const { return m_windowHeightTwips; }
    int LineTopTwips(int i) const { return Line(i).topTwips; }

    // ---- clicks and the pointer ----
    void ChannelNumber_Click(int i);
    void ChannelFrequency_Click(int i);
    void rtfRX_Click(int i);
    void Callsign_Click(int i);
    void rtfRX_MouseMove(int i, const QPoint& pos);

    // ---- menus ----
    void mnuSetOnTop_Click();
    void mnuDxpeditionMode_Click();
    void mnuSquelch_Click();
    void mnuAFCLevel_Click();
    void mnuAFCWidth_Click();
    // 0 background, 1 text, 2 highlight.
    void mnuColour_Click(int which);
    void mnuClear_Click();
    bool IsDxpeditionMode() const { return m_isDxpeditionMode; }
    bool IsOnTop() const { return m_isOnTop; }
    // The window is on its way out (its close ran).
    bool IsClosing() const { return m_closing; }

    int NumberofChannels = 10;
    QString HoverWord;
    int HighlightColor = kYellow;
    int LineBackColor = 0xFFFFFF;
    bool IsSendSpaceOnCallClick = false;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ChannelLine {
        QLabel* number = nullptr;
        QTextEdit* frequency = nullptr;
        QTextEdit* text = nullptr;
        QTextEdit* call = nullptr;
        int labelBack = 0;
        int boxBack = 0;
        int textBack = 0;
        int topTwips = 0;
    };
    const ChannelLine& Line(int i) const { return m_lines.at(i - 1); }
    ChannelLine& Line(int i) { return m_lines[i - 1]; }
    bool IsHostLoaded() const;
    bool HasHostInterface() const { return InterfaceNumber == 1 || InterfaceNumber == 2; }
    void Retune(int channel);
    void TakeCall(int channel, bool fromCallBox);
    void PaintLine(int i);
    void ResizeLines();
    void BuildMenus();
    // Asks until the answer is a number within low..high; false on an empty answer when
    // emptyLeaves (or 0 with zeroLeaves).
    bool AskNumber(const QString& prompt, const QString& title, int current, int low, int high, bool emptyLeaves,
                   int& answer);

    QPointer<PskEngineWindow> Hostform;
    int InterfaceNumber = 0;
    bool m_isDxpeditionMode = false;
    bool m_isOnTop = false;
    bool m_loaded = false;
    bool m_closing = false;
    std::unique_ptr<MmvariBrowserTextProcessor> m_processor;
    QWidget* m_frame = nullptr;
    QList<ChannelLine> m_lines;
    int m_frameHeightTwips = 0;
    int m_windowHeightTwips = 0;
    QMenu* m_setupMenu = nullptr;
    QAction* m_onTopAction = nullptr;
    QAction* m_dxpeditionAction = nullptr;
};
