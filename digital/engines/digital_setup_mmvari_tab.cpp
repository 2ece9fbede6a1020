// The "MMVARI Setup" tab of the digital setup dialog and its graphical clock adjustment: the
// sound cards of both MMVARI engine windows, their clocks and FIFOs, the shared modem
// settings, the waterfall palette and level strip, and the calibration of a window's receive
// clock against a time-signal tick drawn by the running engine window.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "audio-control/audio_device.h"
#include "audio-control/wave_file.h"
#include "core/error_handler.h"
#include "core/settings_store.h"
#include "core/vb_compat.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/mmvari_engine_window.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"

namespace {

using CommonWithVemb::GetSetting;
using DigitalSetup::KeptSaveSetting;

// These levels stand in two more places: as the starting values of the strip's own array and as
// the fallback text in LoadLevelSettings. A change here has to be made there too, or "Default" and
// a first start would give different bars.
constexpr int kMmvariTabDefaultLevels[6] = {10, 60, 134, 192, 220, 240};
// The palette boxes whose colours the six bars of the level strip take.
constexpr int kMmvariTabBarBoxes[6] = {1, 6, 7, 8, 9, 10};
// Eighteen values in box order 0 to 17, each a 0x00BBGGRR number: 255 is pure red, 16711680
// (0xFF0000) pure blue, 16776960 (0xFFFF00) cyan. Default_Click splits the text at the commas and
// reads positions 0 to 17 without a length check, so the count must stay at eighteen.
constexpr const char* kMmvariTabDefaultPalette =
    "0, 16776960, 16777215, 255, 16776960, 16711680, 65535, 33023, 8388863, 255, 255, 255, 0, 65280, 16777215, "
    "8421504, 16776960, 16711680";
// Ties a palette box to its place on the tab. The index is both the position in ColorBox and the
// number at the end of the setting's name, so it cannot be renumbered without losing stored
// colours.
struct MmvariTabBoxMeaning {
    int index;
    int row;  // 0 waterfall, 1 spectrum, 2 misc
    const char* tip;
};
// The order here is the order of the boxes from left to right within their row, and it differs
// from the index order. Each index from 0 to 17 has to appear exactly once, because loading paints
// all eighteen entries of ColorBox and an index left out would leave a null button there.
constexpr MmvariTabBoxMeaning kMmvariTabBoxes[18] = {
    {0, 0, "Background Color"},  {1, 0, "Strength Level 1"}, {6, 0, "Strength Level 2"},  {7, 0, "Strength Level 3"},
    {8, 0, "Strength Level 4"},  {9, 0, "Strength Level 5"}, {10, 0, "Strength Level 6"}, {11, 0, "Strength Level 7"},
    {12, 1, "Background Color"}, {13, 1, "Signal Color"},    {14, 1, "Character Color"},  {15, 1, "Scale Line Color"},
    {16, 1, "RX Cursor Color"},  {17, 1, "TX Cursor Color"}, {2, 2, "Text Color"},        {3, 2, "Marker Frame"},
    {4, 2, "RX Marker"},         {5, 2, "TX Marker"}};

// Code counts the windows from 0, the settings count them from 1: stem "PSKRXFifo" with w = 0
// gives "PSKRXFifo1".
QString MmvariTabKey(const char* stem, int w) { return QString::fromLatin1(stem) + QString::number(w + 1); }

// A clock in Hz with its hundredths, without a trailing ".00".
QString MmvariTabClockText(double hz) {
    // The fixed two decimals guarantee a decimal point, and that is what stops the loop below from
    // eating zeros of the whole part: "12000.00" shrinks to "12000." and then to "12000", while
    // "11025.50" becomes "11025.5".
    QString text = QString::number(hz, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

int MmvariTabRound(double value) { return int(std::nearbyint(value)); }

void MmvariTabPaintBox(QPushButton* box, qint64 value) {
    box->setStyleSheet(QStringLiteral("background-color: %1").arg(DigitalSetup::ColorFromValue(value).name()));
}

// A flag is on when its stored text is "True" in upper or lower case; other text, including "1",
// reads as off. The high pass filter is not such a flag: it is kept as 1 or 0 and read separately.
bool MmvariTabFlag(const QString& key) {
    return GetSetting(key, false).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ====================================================================== level strip

MmvariLevelStrip::MmvariLevelStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picLevel"));
    // One pixel stands for one level unit, so a mouse position can be used as a level without
    // scaling. Resizing the strip would break that in Press, Move and paintEvent.
    setFixedSize(256, 24);
    setToolTip(QStringLiteral(
        "Picture this Black box as a signal on your waterfall. Drag the colored bars to adjust where in the signal "
        "level you want that color to start working.Each bar represents one of the set colors below."));
}

// Bars count from 1, and another number is ignored. The level itself is neither clamped nor
// compared with the neighbouring bars, so bars may be dragged past each other. Nothing is stored
// here; Release does that.
void MmvariLevelStrip::SetLevel(int bar, int level) {
    if (bar < 1 || bar > 6) return;
    m_levels[bar - 1] = level;
    update();
}

void MmvariLevelStrip::SetBarColour(int bar, qint64 colour) {
    if (bar < 1 || bar > 6) return;
    m_colours[bar - 1] = colour;
    update();
}

// With the default levels, a press at 62 compares with 59 and picks bar 2 at 60; a press at 63
// compares with 60, passes over bar 2 and picks bar 3 at 134. A press at 250 finds no level above
// 247 and picks nothing. The scan goes by bar number, so when bars have crossed, the lowest number
// that fits wins.
void MmvariLevelStrip::Press(double x, bool left) {
    if (!left || x < 1 || x > 253) return;
    const int w = int(x);
    // The leftmost bar at most two units left of the press or anywhere right of it.
    for (int bar = 1; bar <= 6; ++bar)
        if (m_levels[bar - 1] > w - 3) {
            m_picked = bar;
            return;
        }
}

// A pointer outside 1 to 253 leaves the bar at its last level instead of pushing it to the edge,
// and the drag goes on when the pointer comes back, because the pick lasts until Release.
void MmvariLevelStrip::Move(double x, bool left) {
    if (!left || m_picked == 0 || x < 1 || x > 253) return;
    SetLevel(m_picked, int(x));
}

// Writes all six levels together, since they share one setting. It goes through KeptSaveSetting
// because the write happens while the dialog is still open and Cancel must be able to undo it.
void MmvariLevelStrip::Release() {
    KeptSaveSetting(QStringLiteral("PSKWaterLevelSettings"), LevelText());
    m_picked = 0;
}

// The default bars give "A 10A 60A 134A 192A 220A 240". LoadLevelSettings splits at each "A" and
// trims the parts, so the blank after the letter does no harm, but the leading "A" is needed to
// keep bar n at part n.
QString MmvariLevelStrip::LevelText() const {
    QString text;
    for (int level : m_levels) text += QStringLiteral("A ") + QString::number(level);
    return text;
}

void MmvariLevelStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    for (int bar = 0; bar < 6; ++bar) {
        p.setPen(QPen(DigitalSetup::ColorFromValue(m_colours[bar]), 2));
        p.drawLine(m_levels[bar], 0, m_levels[bar], height());
    }
}

void MmvariLevelStrip::mousePressEvent(QMouseEvent* event) {
    Press(event->position().x(), event->button() == Qt::LeftButton);
}

void MmvariLevelStrip::mouseMoveEvent(QMouseEvent* event) {
    // Qt reports no single button for a move event, so the held buttons are tested here, whereas
    // the press handler asks which button caused the event.
    Move(event->position().x(), (event->buttons() & Qt::LeftButton) != 0);
}

void MmvariLevelStrip::mouseReleaseEvent(QMouseEvent*) { Release(); }

// ====================================================================== building the tabs

void DigitalInterfaceSetup::BuildMmvariTab(QWidget* page) {
    // Creates and connects the controls but gives them no stored values; LoadMmvariSettings does
    // that. Two ways of saving meet on this tab: the sound cards, the digital output text, the
    // MFSK and TNC boxes store as soon as they are used, while the clocks, FIFOs, channels and
    // most shared values wait for SaveMmvariSettings.
    auto* outer = new QVBoxLayout(page);
    auto* engine = new QGroupBox(QStringLiteral("MMVARI Engine"), page);
    outer->addWidget(engine);
    auto* grid = new QGridLayout(engine);
    static const QStringList kFifo = {"4", "8", "12", "16", "20", "24", "28", "32"};
    static const QStringList kClocks = {"6000",  "8000",  "11025", "11100", "12000", "18000",
                                        "22050", "24000", "44100", "48000", "50000"};
    for (int w = 0; w < 2; ++w) {
        auto* card = new QGroupBox(
            w == 0 ? QStringLiteral("DI1 MMVARI SoundCard") : QStringLiteral("DI2 MMVARI SoundCard"), engine);
        auto* cardGrid = new QGridLayout(card);
        auto* inFrame =
            new QGroupBox(w == 0 ? QStringLiteral("Input Soundcard #") : QStringLiteral("MMVARI Soundcard #"), card);
        auto* inLayout = new QVBoxLayout(inFrame);
        DIInputList[w] = new QComboBox(inFrame);
        DIInputList[w]->setObjectName(QStringLiteral("DI%1Combo3_0").arg(w + 1));
        inLayout->addWidget(DIInputList[w]);
        auto* channels = new QGroupBox(QStringLiteral("Input Channel"), inFrame);
        auto* chLayout = new QHBoxLayout(channels);
        static const char* const kChannelNames[3] = {"Mono", "Left", "Right"};
        for (int c = 0; c < 3; ++c) {
            // Radio buttons with the same parent exclude each other, so the separate group box per
            // window keeps the two windows' choices independent. The position c is also the stored
            // value: 0 Mono, 1 Left, 2 Right.
            InputChannel[w][c] = new QRadioButton(QString::fromLatin1(kChannelNames[c]), channels);
            chLayout->addWidget(InputChannel[w][c]);
        }
        inLayout->addWidget(channels);
        cardGrid->addWidget(inFrame, 0, 0);
        auto* outFrame = new QGroupBox(QStringLiteral("Output Soundcard #"), card);
        auto* outLayout = new QVBoxLayout(outFrame);
        DIOutputList[w] = new QComboBox(outFrame);
        DIOutputList[w]->setObjectName(QStringLiteral("DI%1Combo3_1").arg(w + 1));
        outLayout->addWidget(DIOutputList[w]);
        cardGrid->addWidget(outFrame, 1, 0);
        // The activated signal comes from the operator's choice and not from setCurrentIndex, so
        // filling the lists during loading does not run these handlers.
        connect(DIInputList[w], &QComboBox::activated, this, [this, w] { DIInput_Click(w); });
        connect(DIOutputList[w], &QComboBox::activated, this, [this, w] { DIOutput_Click(w); });

        auto* fifo = new QGroupBox(QStringLiteral("FIFO"), card);
        auto* fifoLayout = new QGridLayout(fifo);
        RXFifoList[w] = new QComboBox(fifo);
        TXFifoList[w] = new QComboBox(fifo);
        RXFifoList[w]->addItems(kFifo);
        TXFifoList[w]->addItems(kFifo);
        fifoLayout->addWidget(new QLabel(QStringLiteral("RX"), fifo), 0, 0);
        fifoLayout->addWidget(RXFifoList[w], 0, 1);
        fifoLayout->addWidget(new QLabel(QStringLiteral("TX"), fifo), 1, 0);
        fifoLayout->addWidget(TXFifoList[w], 1, 1);
        cardGrid->addWidget(fifo, 0, 1);

        auto* clock = new QGroupBox(QStringLiteral("Clock"), card);
        auto* clockLayout = new QGridLayout(clock);
        list3[w] = new QComboBox(clock);
        list3[w]->setEditable(true);
        list3[w]->addItems(kClocks);
        VScroll1[w] = new QScrollBar(Qt::Vertical, clock);
        list4[w] = new QComboBox(clock);
        list4[w]->setEditable(true);
        list4[w]->addItems({QStringLiteral("0"), QStringLiteral("1")});
        VScroll3[w] = new QScrollBar(Qt::Vertical, clock);
        // The middle, 500, means no offset, and one step is 0.01 Hz, so the full travel covers 5
        // Hz to either side. The minimum of a vertical bar is at its top, which is why the
        // handlers subtract the value from 500: moving up raises the clock.
        for (QScrollBar* bar : {VScroll1[w], VScroll3[w]}) {
            bar->setRange(0, 1000);
            bar->setValue(500);
        }
        clockLayout->addWidget(new QLabel(QStringLiteral("RX"), clock), 0, 0);
        clockLayout->addWidget(list3[w], 0, 1);
        clockLayout->addWidget(VScroll1[w], 0, 2);
        clockLayout->addWidget(new QLabel(QStringLiteral("TX Offset"), clock), 1, 0);
        clockLayout->addWidget(list4[w], 1, 1);
        clockLayout->addWidget(VScroll3[w], 1, 2);
        Command2[w] = new QPushButton(QStringLiteral("Graphical Adjustment"), clock);
        clockLayout->addWidget(Command2[w], 2, 0, 1, 3);
        cardGrid->addWidget(clock, 1, 1);
        connect(list3[w], &QComboBox::activated, this, [this, w] { list3_Click(w); });
        // Unlike activated, valueChanged also fires when code moves the bar. LoadMmvariSettings
        // therefore blocks the signal, and list3_Click has to allow for the handler running on its
        // own.
        connect(VScroll1[w], &QScrollBar::valueChanged, this, [this, w] { VScroll1_Change(w); });
        connect(list4[w], &QComboBox::activated, this, [this, w] { list4_Click(w); });
        connect(VScroll3[w], &QScrollBar::valueChanged, this, [this, w] { VScroll3_Change(w); });
        connect(Command2[w], &QPushButton::clicked, this, [this, w] { Command2_Click(w); });
        grid->addWidget(card, 0, w);
    }

    auto* palette = new QGroupBox(QStringLiteral("Waterfall/Spectrum Color Pallette "), engine);
    auto* paletteGrid = new QGridLayout(palette);
    picLevel = new MmvariLevelStrip(palette);
    paletteGrid->addWidget(picLevel, 0, 1, 1, 8);
    static const char* const kRows[3] = {"Waterfall", "Spectrum", "Misc"};
    // The next free grid column of each of the three rows; column 0 holds the row's label.
    int column[3] = {1, 1, 1};
    for (int r = 0; r < 3; ++r) paletteGrid->addWidget(new QLabel(QString::fromLatin1(kRows[r]), palette), r + 1, 0);
    for (const MmvariTabBoxMeaning& m : kMmvariTabBoxes) {
        auto* box = new QPushButton(palette);
        box->setObjectName(QStringLiteral("Color%1").arg(m.index));
        box->setFixedSize(20, 20);
        box->setToolTip(QString::fromLatin1(m.tip));
        ColorBox[m.index] = box;
        paletteGrid->addWidget(box, m.row + 1, column[m.row]++);
        // The box for index 11 is hidden but still exists, so the loops over all eighteen colours
        // can load, paint and save it like the others.
        if (m.index == 11) box->setVisible(false);
        connect(box, &QPushButton::clicked, this, [this, i = m.index] { Color_Click(i); });
    }
    cmdDefaultColors = new QPushButton(QStringLiteral("Default"), palette);
    paletteGrid->addWidget(cmdDefaultColors, 3, 8);
    connect(cmdDefaultColors, &QPushButton::clicked, this, [this] { Default_Click(); });
    grid->addWidget(palette, 1, 0, 1, 2);

    auto* shared = new QGridLayout;
    grid->addLayout(shared, 2, 0, 1, 2);
    // Makes a titled group box with a horizontal layout and puts it into the shared grid.
    // Constructing the layout with the box as parent installs it, so callers can add their
    // controls through g->layout().
    const auto frame = [&](const QString& title, int row, int col) {
        auto* g = new QGroupBox(title, engine);
        new QHBoxLayout(g);
        shared->addWidget(g, row, col);
        return g;
    };
    QGroupBox* g = frame(QStringLiteral("# of MMVARI Channels"), 0, 0);
    cmbMMVARIChannels = new QComboBox(g);
    cmbMMVARIChannels->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    g->layout()->addWidget(cmbMMVARIChannels);
    // SaveMmvariSettings writes this held text and not the list's current entry, so a change of
    // the list has to reach it here.
    connect(cmbMMVARIChannels, &QComboBox::activated, this,
            [this] { m_channelCountHeld = cmbMMVARIChannels->currentText(); });

    g = frame(QStringLiteral("AFC Search Range"), 0, 1);
    g->setToolTip(QStringLiteral("Sets the AFC Search Range for tracking signals"));
    sldAFCSearch = new QSlider(Qt::Horizontal, g);
    sldAFCSearch->setRange(1, 200);
    g->layout()->addWidget(sldAFCSearch);
    connect(sldAFCSearch, &QSlider::valueChanged, this, [this](int v) {
        sldAFCSearch->setToolTip(QString::number(v));
        m_afcSearchHeld = v;
    });
    g->layout()->addWidget(new QLabel(QStringLiteral("Sense Level"), g));
    txtSenseLevel = new QLineEdit(g);
    txtSenseLevel->setToolTip(QStringLiteral("S/N Level(dB) Used in Wide AFC Settings"));
    udSenseLevel = new QSpinBox(g);
    udSenseLevel->setRange(0, 25);
    g->layout()->addWidget(txtSenseLevel);
    g->layout()->addWidget(udSenseLevel);
    g->layout()->addWidget(new QLabel(QStringLiteral(" dB"), g));
    // The link runs one way: the spin box fills the text field, but typing in the field does not
    // move the spin box. The text field is what gets saved.
    connect(udSenseLevel, &QSpinBox::valueChanged, this, [this](int v) { txtSenseLevel->setText(QString::number(v)); });

    g = frame(QStringLiteral("Squelch Level"), 0, 2);
    g->setToolTip(QStringLiteral("Used to set Squelch Threshold Level"));
    sldSquelch = new QSlider(Qt::Horizontal, g);
    sldSquelch->setRange(0, 500);
    g->layout()->addWidget(sldSquelch);
    connect(sldSquelch, &QSlider::sliderReleased, this,
            [this] { sldSquelch->setToolTip(QString::number(sldSquelch->value())); });

    g = frame(QStringLiteral("High Pass Filter"), 1, 0);
    chkHPF = new QCheckBox(QStringLiteral("Use High Pass Filter"), g);
    g->layout()->addWidget(chkHPF);

    g = frame(QStringLiteral("Digital Output Level"), 1, 1);
    sldDigitalOutput = new QSlider(Qt::Horizontal, g);
    sldDigitalOutput->setRange(0, 32767);
    txtDigitalOutput = new QLineEdit(g);
    g->layout()->addWidget(sldDigitalOutput);
    g->layout()->addWidget(txtDigitalOutput);
    connect(sldDigitalOutput, &QSlider::valueChanged, this,
            [this](int v) { txtDigitalOutput->setText(QString::number(v)); });
    // Typing moves the slider, and the slider fills the text through its own signal. The blocker
    // cuts that return path, otherwise typed text would be replaced under the operator's hands:
    // 40000 is limited to 32767 by the slider, and the field would jump to that. The typed text is
    // stored at once, and SaveMmvariSettings later writes the slider's limited value over it.
    connect(txtDigitalOutput, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (VB::IsNumeric(text)) {
            QSignalBlocker block(sldDigitalOutput);
            sldDigitalOutput->setValue(int(VB::Val(text)));
        }
        KeptSaveSetting(QStringLiteral("PSKDigitalOutput"), text);
    });

    g = frame(QStringLiteral("MFSK"), 1, 2);
    chkMFSKCenter = new QCheckBox(QStringLiteral("Handling Center Frequency"), g);
    chkMFSKMetric = new QCheckBox(QStringLiteral("Use Metric Level Squelch"), g);
    g->layout()->addWidget(chkMFSKCenter);
    g->layout()->addWidget(chkMFSKMetric);
    // The clicked signal does not fire for setChecked, so ticking the box from the stored value
    // during loading writes nothing back.
    connect(chkMFSKCenter, &QCheckBox::clicked, this,
            [](bool on) { KeptSaveSetting(QStringLiteral("PSKMFSKHandelCenter"), on); });
    connect(chkMFSKMetric, &QCheckBox::clicked, this,
            [](bool on) { KeptSaveSetting(QStringLiteral("PSKMFSKMetricSquelch"), on); });

    g = frame(QStringLiteral("CW ID"), 2, 0);
    chkCWID = new QCheckBox(QStringLiteral("Enable"), g);
    txtCWID = new QLineEdit(g);
    txtCWID->setToolTip(QStringLiteral("* = SK + = AR  = = BT"));
    g->layout()->addWidget(chkCWID);
    g->layout()->addWidget(txtCWID);
    connect(chkCWID, &QCheckBox::clicked, this, [this] { CWIDEnable_Click(); });
    // Takes in what the operator types and not what setText puts there, so the hint "Enter CWID
    // String" never ends up in the held identification.
    connect(txtCWID, &QLineEdit::textEdited, this, [this](const QString& text) { m_mmvariCWID = text; });

    g = frame(QStringLiteral("Spectrum Lower Frq"), 2, 1);
    txtSpectrumLower = new QLineEdit(g);
    g->layout()->addWidget(txtSpectrumLower);
    connect(txtSpectrumLower, &QLineEdit::textEdited, this, [this] { SpectrumLower_Change(); });
    g = frame(QStringLiteral("Spectrum Upper Frq"), 2, 2);
    txtSpectrumUpper = new QLineEdit(g);
    g->layout()->addWidget(txtSpectrumUpper);
    // The upper limit is checked when editing ends, not at each key. With a lower limit of 500,
    // typing 3000 passes through 3, 30 and 300, and each of these would be refused. The lower
    // limit can be checked while typing, because the beginning of a whole number is never larger
    // than the number itself.
    connect(txtSpectrumUpper, &QLineEdit::editingFinished, this, [this] { SpectrumUpper_LostFocus(); });

    chkTNCPTT = new QCheckBox(QStringLiteral("Use TNC PTT Software for control "), engine);
    shared->addWidget(chkTNCPTT, 3, 0, 1, 3);
    connect(chkTNCPTT, &QCheckBox::clicked, this,
            [](bool on) { KeptSaveSetting(QStringLiteral("PSKTNCSoftwareControl"), on); });
}

// Builds the page that Command2_Click shows alone during a calibration. The label and the drawing
// surface made here are handed to the running engine window at that moment; the plus and minus
// buttons and the save button then work on the clock text in the label.
void DigitalInterfaceSetup::BuildClockTab(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    for (const char* line :
         {"1.Tune to WWV or another Time Mark adjust so tick is on 1000hz in Spectrum of MMVARI",
          "2. Wait for line to appear in display and adjust Clock Freq so line appears stright not at angle",
          "3 Click button to save new frequency when line is stright up and down"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), page));
    Waterfall = new MmvariClockSurface(page);
    layout->addWidget(Waterfall);
    auto* row = new QHBoxLayout;
    RXClockFreq = new QLabel(page);
    RXClockFreq->setObjectName(QStringLiteral("RXClockFreq"));
    Command1[0] = new QPushButton(QStringLiteral("+"), page);
    Command1[1] = new QPushButton(QStringLiteral("-"), page);
    Command3 = new QPushButton(QStringLiteral("Click To Save RX Sample Frequency"), page);
    row->addWidget(RXClockFreq);
    row->addWidget(Command1[0]);
    row->addWidget(Command1[1]);
    row->addWidget(Command3);
    layout->addLayout(row);
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// ====================================================================== load

void DigitalInterfaceSetup::LoadSoundCardLists() {
    // Without an audio backend both device lists are empty. The loops below that ask the backend
    // about formats then never run, so the pointer is not used while null.
    std::shared_ptr<TovoV5WAVELib::AudioBackend> audio = TovoV5WAVELib::DefaultAudioBackend();
    const QStringList inputs = audio ? audio->InputDevices() : QStringList();
    const QStringList outputs = audio ? audio->OutputDevices() : QStringList();
    m_inputDeviceCount = int(inputs.size());
    m_outputDeviceCount = int(outputs.size());
    // Builds an entry such as "0- Name (S)", cutting the name at an embedded NUL. The closing mark
    // is more than display text: this method and DIInput_Click look for "(S" to decide whether
    // Left and Right can be chosen, so its wording must not change alone.
    const auto entry = [](int n, QString name, bool mono) {
        const int nul = name.indexOf(QChar(0));
        if (nul >= 0) name.truncate(nul);
        return QStringLiteral("%1- %2%3").arg(n).arg(name, mono ? QStringLiteral(" (M)") : QStringLiteral(" (S)"));
    };
    // The test format for the marks: a device that does not support it is listed with "(M)", the
    // others with "(S)".
    const TovoV5WAVELib::PcmFormat stereo{2, 11025, 16};
    for (int w = 0; w < 2; ++w) {
        DIInputList[w]->clear();
        DIOutputList[w]->clear();
        // The fixed first entry shifts the devices by one: device n stands at position n + 1. The
        // code below adds that one when reading the setting, and SoundCardText takes it off again.
        DIInputList[w]->addItem(QStringLiteral("Auto-Detect"));
        DIOutputList[w]->addItem(QStringLiteral("Same as Input SoundCard"));
        for (int i = 0; i < inputs.size(); ++i)
            DIInputList[w]->addItem(entry(i, inputs.at(i), !audio->IsInputFormatSupported(i, stereo)));
        for (int i = 0; i < outputs.size(); ++i)
            DIOutputList[w]->addItem(entry(i, outputs.at(i), !audio->IsOutputFormatSupported(i, stereo)));
        QString text = GetSetting(MmvariTabKey("PSKSoundCardNum", w), QStringLiteral(":0"));
        text.remove(QLatin1Char(':'));
        int in = 0, out = 0;
        // Without a plus sign the text names the input alone: "0" selects position 1, which is
        // device 0, and "-1" selects position 0, "Auto-Detect". The output then stays at 0, "Same
        // as Input SoundCard".
        if (!text.contains(QLatin1Char('+'))) {
            in = int(VB::Val(text.trimmed())) + 1;
        } else {
            in = int(VB::Val(text.left(2).trimmed())) + 1;
            // Two characters are taken from each end, so a one-digit number brings the plus sign
            // along: "2+0" splits into "2+" and "+0", giving input position 3 and output position
            // 1. In "-1+12" the parts are "-1" and "12", giving positions 0 and 13.
            out = int(VB::Val(text.right(2).trimmed())) + 1;
        }
        // A number that no present device has, for instance after a card was removed, falls back
        // to the first entry. The stored text is not touched here.
        if (in < 0 || in >= DIInputList[w]->count() || in > m_inputDeviceCount) in = 0;
        if (out < 0 || out >= DIOutputList[w]->count() || out > m_outputDeviceCount) out = 0;
        DIInputList[w]->setCurrentIndex(in);
        DIOutputList[w]->setCurrentIndex(out);
        const bool stereoInput = DIInputList[w]->currentText().contains(QLatin1String("(S"));
        InputChannel[w][1]->setEnabled(stereoInput);
        InputChannel[w][2]->setEnabled(stereoInput);
    }
}

void DigitalInterfaceSetup::LoadMmvariSettings() {
    LoadSoundCardLists();
    for (int w = 0; w < 2; ++w) {
        // A stored channel outside 0 to 2 leaves the buttons as they are, which also protects the
        // array index.
        const int ch = int(VB::Val(GetSetting(MmvariTabKey("PSKwSoundCH", w), 0)));
        if (ch >= 0 && ch <= 2) InputChannel[w][ch]->setChecked(true);
        RXFifoList[w]->setCurrentIndex(RXFifoList[w]->findText(GetSetting(MmvariTabKey("PSKRXFifo", w), 12)));
        TXFifoList[w]->setCurrentIndex(TXFifoList[w]->findText(GetSetting(MmvariTabKey("PSKTXFifo", w), 6)));
        // The stored clock already holds the bar's fine offset: the base is the clock without it.
        const QString rx = GetSetting(MmvariTabKey("PSKRXClockFq", w), 11025);
        const int rxBar = int(VB::Val(GetSetting(MmvariTabKey("PSKRXClockSlVal", w), 500)));
        // A stored clock of 11025.25 with the bar at 475 has an offset of (500 - 475) / 100 =
        // 0.25, so the base is 11025. If the stored clock itself became the base, moving the bar
        // would add the offset a second time.
        m_rxClockBase[w] = MmvariTabRound(VB::Val(rx) - (500 - rxBar) / 100.0);
        const QString tx = GetSetting(MmvariTabKey("PSKTXClockFq", w), 0);
        const int txBar = int(VB::Val(GetSetting(MmvariTabKey("PSKTXClockSlVal", w), 500)));
        m_txClockBase[w] = MmvariTabRound(VB::Val(tx) - (500 - txBar) / 100.0);
        {
            // The bars are set without their signals, and the lists below then show the stored
            // text itself instead of one worked out from the rounded base. A stored 11025.3 with
            // the bar at 500 stays readable as 11025.3 until the bar is moved.
            QSignalBlocker b1(VScroll1[w]), b3(VScroll3[w]);
            VScroll1[w]->setValue(rxBar);
            VScroll3[w]->setValue(txBar);
        }
        list3[w]->setCurrentText(rx);
        list4[w]->setCurrentText(tx);
    }
    m_channelCountHeld = GetSetting(QStringLiteral("PSKNumberofChannels"), 2);
    // A stored count that is not among the entries does not change this list, but the held text
    // keeps it, and Save writes the held text.
    cmbMMVARIChannels->setCurrentText(m_channelCountHeld);
    sldAFCSearch->setValue(int(VB::Val(GetSetting(QStringLiteral("PSKAFCSearch"), 50))));
    // Setting a slider to the value it already has sends no signal. A stored 1 equals the slider's
    // lowest position, where it starts, so the held value and the tooltip are set here explicitly
    // and do not depend on the handler.
    m_afcSearchHeld = sldAFCSearch->value();
    sldAFCSearch->setToolTip(QString::number(m_afcSearchHeld));
    const QString sense = GetSetting(QStringLiteral("PSKAFCLevel"), 12);
    // The order matters: moving the spin box writes its limited value into the text field, and the
    // next line puts the stored text back. A stored 30 thus shows as 30 although the spin box
    // stops at 25.
    udSenseLevel->setValue(int(VB::Val(sense)));
    txtSenseLevel->setText(sense);
    sldSquelch->setValue(int(VB::Val(GetSetting(QStringLiteral("PSKSquelchlevel"), 300))));
    chkHPF->setChecked(int(VB::Val(GetSetting(QStringLiteral("PSKSHPFStatus"), 0))) == 1);
    sldDigitalOutput->setValue(int(VB::Val(GetSetting(QStringLiteral("PSKDigitalOutput"), 0))));
    // Taken from the slider, so the field shows the value after limiting to 0 to 32767. It also
    // covers a stored 0, for which a slider still at 0 sends no signal.
    txtDigitalOutput->setText(QString::number(sldDigitalOutput->value()));
    chkMFSKCenter->setChecked(MmvariTabFlag(QStringLiteral("PSKMFSKHandelCenter")));
    chkMFSKMetric->setChecked(MmvariTabFlag(QStringLiteral("PSKMFSKMetricSquelch")));
    const QString cwid = GetSetting(QStringLiteral("PSKCWIDString"), QString());
    // The string doubles as the on/off state, as there is no separate setting for it: fewer than
    // two characters mean that the CW ID is off.
    if (cwid.size() < 2) {
        chkCWID->setChecked(false);
        txtCWID->setEnabled(false);
        txtCWID->setText(QStringLiteral("Enter CWID String"));
        m_mmvariCWID.clear();
    } else {
        chkCWID->setChecked(true);
        txtCWID->setEnabled(true);
        txtCWID->setText(cwid);
        m_mmvariCWID = cwid;
    }
    txtSpectrumLower->setText(GetSetting(QStringLiteral("PSKSpectrumLowerFrq"), 0));
    txtSpectrumUpper->setText(GetSetting(QStringLiteral("PSKSpectrumUpperFrq"), 3000));
    chkTNCPTT->setChecked(MmvariTabFlag(QStringLiteral("PSKTNCSoftwareControl")));
    for (int i = 0; i < 18; ++i) {
        // A colour that was never stored reads as 0, which is black.
        m_mmvariColours[i] = qint64(VB::Val(GetSetting(QStringLiteral("PSKWaterfallColor%1").arg(i), "0")));
        MmvariTabPaintBox(ColorBox[i], m_mmvariColours[i]);
    }
    // Has to follow the colour loop, because the bars take their colours from the palette values
    // just loaded.
    LoadLevelSettings();
}

void DigitalInterfaceSetup::LoadLevelSettings() {
    const QStringList parts =
        GetSetting(QStringLiteral("PSKWaterLevelSettings"), QStringLiteral("A10A60A134A192A220A240"))
            .split(QLatin1Char('A'));
    for (int bar = 1; bar <= 6; ++bar) {
        // The text begins with "A", so the split yields an empty part 0 and bar n finds its level
        // in part n: "A10A60" gives 10 for bar 1 and 60 for bar 2. Bars for which the text has no
        // part go to level 0.
        picLevel->SetLevel(bar, bar < parts.size() ? int(VB::Val(parts.at(bar).trimmed())) : 0);
        picLevel->SetBarColour(bar, m_mmvariColours[kMmvariTabBarBoxes[bar - 1]]);
    }
}

// ====================================================================== sound cards

QString DigitalInterfaceSetup::SoundCardText(int w) const {
    // Positions become device numbers again by taking off the fixed first entry. Input position 3
    // with output position 1 gives ":2+0"; "Auto-Detect" with the output left at its first entry
    // gives ":-1". LoadSoundCardLists reads this form back.
    QString text = QStringLiteral(":") + QString::number(DIInputList[w]->currentIndex() - 1);
    if (DIOutputList[w]->currentIndex() > 0)
        text += QStringLiteral("+") + QString::number(DIOutputList[w]->currentIndex() - 1);
    return text;
}

void DigitalInterfaceSetup::DIInput_Click(int w) {
    // While the dialog fills its controls, nothing may be written back to the store.
    if (m_loading) return;
    InputChannel[w][0]->setEnabled(true);
    // "Auto-Detect" carries no mark, so it offers Mono alone, like a card marked "(M)".
    const bool stereo = DIInputList[w]->currentText().contains(QLatin1String("(S"));
    InputChannel[w][1]->setEnabled(stereo);
    InputChannel[w][2]->setEnabled(stereo);
    KeptSaveSetting(MmvariTabKey("PSKSoundCardNum", w), SoundCardText(w));
}

void DigitalInterfaceSetup::DIOutput_Click(int w) {
    if (m_loading) return;
    KeptSaveSetting(MmvariTabKey("PSKSoundCardNum", w), SoundCardText(w));
}

// ====================================================================== clocks

void DigitalInterfaceSetup::list3_Click(int w) {
    // The base is kept in whole Hz and fractions come from the bar: choosing or entering 11100.25
    // gives base 11100, and after the bar returns to the middle the list shows 11100.
    m_rxClockBase[w] = MmvariTabRound(VB::Val(list3[w]->currentText()));
    VScroll1[w]->setValue(500);
    // Called directly because setValue sends no signal when the bar already stands at 500; the
    // list text would then not be brought in line with the new base.
    VScroll1_Change(w);
}

void DigitalInterfaceSetup::VScroll1_Change(int w) {
    // With base 11025, the bar at 450 gives 11025.5, at 0 it gives 11030 and at 1000 it gives
    // 11020. Setting the text does not raise activated, so list3_Click is not run from here and
    // the base stays as it was.
    list3[w]->setCurrentText(MmvariTabClockText(m_rxClockBase[w] + (500 - VScroll1[w]->value()) / 100.0));
}

void DigitalInterfaceSetup::list4_Click(int w) {
    // Works as list3_Click does, including the direct call for a bar already in the middle, but
    // for the transmit offset, whose base is normally a small number such as 0 or 1.
    m_txClockBase[w] = MmvariTabRound(VB::Val(list4[w]->currentText()));
    VScroll3[w]->setValue(500);
    VScroll3_Change(w);
}

void DigitalInterfaceSetup::VScroll3_Change(int w) {
    // The result may be negative: base 0 with the bar at 600 gives "-1".
    list4[w]->setCurrentText(MmvariTabClockText(m_txClockBase[w] + (500 - VScroll3[w]->value()) / 100.0));
}

// ====================================================================== shared values

void DigitalInterfaceSetup::CWIDEnable_Click() {
    if (chkCWID->isChecked()) {
        txtCWID->setEnabled(true);
        txtCWID->setText(m_mmvariCWID);
    } else {
        txtCWID->setEnabled(false);
        txtCWID->setText(QStringLiteral("Enter CWID String"));
        // Switching the box off discards the held text, so switching it on again starts with an
        // empty field and not with the former identification.
        m_mmvariCWID.clear();
    }
}

void DigitalInterfaceSetup::SpectrumLower_Change() {
    // Equal limits pass, and an empty field counts as 0. The replacement by "0" below does not
    // start this check again, since textEdited reacts to typing and not to setText.
    if (VB::Val(txtSpectrumUpper->text()) < VB::Val(txtSpectrumLower->text())) {
        MsgBox(QStringLiteral("Value must be lower than Spectrum Upper Limit!"), vbOKOnly, {}, this);
        txtSpectrumLower->setText(QStringLiteral("0"));
    }
}

void DigitalInterfaceSetup::SpectrumUpper_LostFocus() {
    if (VB::Val(txtSpectrumLower->text()) > VB::Val(txtSpectrumUpper->text())) {
        MsgBox(QStringLiteral("Value must be Higher than Spectrum Lower Limit!"), vbOKOnly, {}, this);
        txtSpectrumUpper->setText(QStringLiteral("3000"));
    }
}

// ====================================================================== palette

void DigitalInterfaceSetup::Color_Click(int index) {
    if (index < 0 || index >= 18) return;
    const std::optional<QColor> chosen =
        Platform::ShowColorDialog(DigitalSetup::ColorFromValue(m_mmvariColours[index]), this);
    // A cancelled colour choice changes nothing. A confirmed one is held and painted here, but
    // reaches the store through SaveColors.
    if (!chosen) return;
    m_mmvariColours[index] = DigitalSetup::ValueFromColor(*chosen);
    MmvariTabPaintBox(ColorBox[index], m_mmvariColours[index]);
    // Six of the boxes also colour a bar of the level strip: a new colour for box 6 goes to bar 2.
    // For the other boxes the loop finds no match.
    for (int bar = 1; bar <= 6; ++bar)
        if (kMmvariTabBarBoxes[bar - 1] == index) picLevel->SetBarColour(bar, m_mmvariColours[index]);
}

void DigitalInterfaceSetup::Default_Click() {
    const QStringList values = QString::fromLatin1(kMmvariTabDefaultPalette).split(QLatin1Char(','));
    for (int i = 0; i < 18; ++i) {
        m_mmvariColours[i] = values.at(i).trimmed().toLongLong();
        // Stored at once, unlike a colour picked by hand, and through KeptSaveSetting, so that
        // Cancel still brings back the former palette.
        KeptSaveSetting(QStringLiteral("PSKWaterfallColor%1").arg(i), m_mmvariColours[i]);
        MmvariTabPaintBox(ColorBox[i], m_mmvariColours[i]);
    }
    // Runs after the palette loop because the bars copy their colours from the values set there.
    for (int bar = 1; bar <= 6; ++bar) {
        picLevel->SetLevel(bar, kMmvariTabDefaultLevels[bar - 1]);
        picLevel->SetBarColour(bar, m_mmvariColours[kMmvariTabBarBoxes[bar - 1]]);
    }
}

void DigitalInterfaceSetup::SaveColors() {
    for (int i = 0; i < 18; ++i) KeptSaveSetting(QStringLiteral("PSKWaterfallColor%1").arg(i), m_mmvariColours[i]);
}

// ====================================================================== graphical clock adjustment

void DigitalInterfaceSetup::Command2_Click(int w) {
    PskEngineWindow* engine = PskEngineWindow::LoadedWindow(w + 1);
    // A window without its modem has no clock to measure; saving its empty reading would
    // store a clock of 0 or 1 Hz.
    if (!engine || !engine->IsModemAvailable()) {
        MsgBox(QStringLiteral("MMVARI Engine must be loaded to use Graphical Adjustment"), vbOKOnly, {}, this);
        return;
    }
    // Remembered because the buttons on the clock page do not say which window they belong to;
    // Command1_Click and Command3_Click look the engine up by this number.
    m_clockWindow = w + 1;
    // The other pages stay hidden during the adjustment, and Command3_Click makes them visible
    // again.
    for (int i = 0; i <= 4; ++i) Tabs->setTabVisible(i, false);
    Tabs->setTabVisible(4, true);
    Tabs->setCurrentIndex(4);
    engine->mnuSetClock(RXClockFreq, Waterfall);
}

void DigitalInterfaceSetup::Command1_Click(int which) {
    const double clock = VB::Val(RXClockFreq->text()) + (which == 0 ? 1 : -1);
    RXClockFreq->setText(MmvariTabClockText(clock));
    // The trace drawn so far belongs to the old clock and would mix with the new one, whose slant
    // the operator has to judge.
    Waterfall->Clear();
    PskEngineWindow* engine = PskEngineWindow::LoadedWindow(m_clockWindow);
    // The engine window may have been closed since the adjustment began, so it is looked up at
    // each press. The number in the label has changed by then in either case.
    if (!engine) return;
    engine->Modem().SetRxClock(VB::Val(RXClockFreq->text()));
    engine->Modem().Invoke(66, {clock, 1000});
}

void DigitalInterfaceSetup::Command3_Click() {
    const double clock = VB::Val(RXClockFreq->text());
    if (PskEngineWindow* engine = PskEngineWindow::LoadedWindow(m_clockWindow)) {
        engine->Modem().SetRxClock(clock);
        engine->Modem().Invoke(65, {0});
    }
    // The settings and the list are updated even when the engine window is gone. The test keeps
    // the array index valid, as 0 means that no adjustment was started.
    if (m_clockWindow == 1 || m_clockWindow == 2) {
        const int w = m_clockWindow - 1;
        KeptSaveSetting(MmvariTabKey("PSKRXClockFq", w), MmvariTabClockText(clock));
        // The list has to take the new clock too: SaveMmvariSettings writes the list's text under
        // the same key and would otherwise replace the measured value with the former one.
        list3[w]->setCurrentText(MmvariTabClockText(clock));
        m_rxClockBase[w] = MmvariTabRound(clock);
    }
    for (int i = 0; i <= 4; ++i) Tabs->setTabVisible(i, false);
    for (int i = 0; i <= 2; ++i) Tabs->setTabVisible(i, true);
    // The fourth page returns just for a WAE contest; the first three are always shown again and
    // the clock page stays hidden.
    Tabs->setTabVisible(3, m_isWae);
    Tabs->setCurrentIndex(0);
}

// ====================================================================== save

void DigitalInterfaceSetup::SaveMmvariSettings() {
    SaveColors();
    for (int w = 0; w < 2; ++w) {
        for (int c = 0; c < 3; ++c)
            if (InputChannel[w][c]->isChecked()) KeptSaveSetting(MmvariTabKey("PSKwSoundCH", w), c);
        // The clock text and the bar's position belong together: loading subtracts the bar's
        // offset from the clock to find the base, so neither should be stored without the other.
        KeptSaveSetting(MmvariTabKey("PSKRXClockFq", w), list3[w]->currentText());
        KeptSaveSetting(MmvariTabKey("PSKRXClockSlVal", w), VScroll1[w]->value());
        KeptSaveSetting(MmvariTabKey("PSKTXClockFq", w), list4[w]->currentText());
        KeptSaveSetting(MmvariTabKey("PSKTXClockSlVal", w), VScroll3[w]->value());
        KeptSaveSetting(MmvariTabKey("PSKRXFifo", w), RXFifoList[w]->currentText());
        KeptSaveSetting(MmvariTabKey("PSKTXFifo", w), TXFifoList[w]->currentText());
    }
    KeptSaveSetting(QStringLiteral("PSKNumberofChannels"), m_channelCountHeld);
    KeptSaveSetting(QStringLiteral("PSKAFCSearch"), m_afcSearchHeld);
    KeptSaveSetting(QStringLiteral("PSKAFCLevel"), txtSenseLevel->text());
    KeptSaveSetting(QStringLiteral("PSKSquelchlevel"), sldSquelch->value());
    KeptSaveSetting(QStringLiteral("PSKSHPFStatus"), chkHPF->isChecked() ? 1 : 0);
    KeptSaveSetting(QStringLiteral("PSKDigitalOutput"), sldDigitalOutput->value());
    // Testing the box keeps the hint text out of the store, because the field shows it while the
    // CW ID is off. The empty string written instead is read as "off" by the next load.
    KeptSaveSetting(QStringLiteral("PSKCWIDString"), chkCWID->isChecked() ? txtCWID->text() : QString());
    KeptSaveSetting(QStringLiteral("PSKSpectrumLowerFrq"), txtSpectrumLower->text());
    KeptSaveSetting(QStringLiteral("PSKSpectrumUpperFrq"), txtSpectrumUpper->text());
}
