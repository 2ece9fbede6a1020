#pragma once
// The band map's picture as data: where a frequency lies on the scale, which kHz carry a
// tick or a label and in which colour, the call-sign labels of the spots with their texts,
// colours and places and the slanted lines that tie them to their frequencies, and the two
// arrows. The window paints exactly this; clicks are answered from it too. Positions are
// twips (15 per pixel), frequencies kHz, y grows downward with the frequency.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class PacketSpot;

namespace BandMapLayout {

inline constexpr int kDesignWidth = 3480;
inline constexpr int kDesignHeight = 5340;
inline constexpr int kMinWidth = 2985;
// The scale line's top in the design (below the radio panel).
inline constexpr int kLineTop = 990;
// Spot and frequency labels (8 point).
inline constexpr int kLabelHeight = 195;
// The receive and transmit arrows.
inline constexpr int kArrowWidth = 120;
inline constexpr int kArrowHeight = 165;
// Spot labels start this far right of the scale line.
inline constexpr int kSpotLabelOffset = 240;
// The high edge the band plan gives off the bands.
inline constexpr double kOffBandHighEdge = 500000000;
inline constexpr int kMaxScale = 2000;

// The lowest and highest edge of the band of a frequency (any mode).
struct BandEdges {
    double low = 0;
    double high = 0;
    bool IsOutside() const { return low == 0 || high == kOffBandHighEdge; }
};
BandEdges EdgesOf(double kHz);

// The nearest whole number, halves to the even one.
double RoundEven(double value);

// The visible part of the scale for the receive frequency f0 in a window of that inner
// height: centred on f0, never beyond the band's edges, a band that fits shown from its low
// edge.
struct Range {
    double low = 0;
    double high = 0;
};
Range VisibleRange(double f0, int height, int lineTop, int scale);
// The low edge a resize starts from (before the next paint works out the range).
double ResizeLowEdge(double f0, int height, int lineTop, int scale);

// The scale SetScale keeps: n bounded to 2000, raised to the scale at which the band of f0
// fills the space between the panel and the bottom margin, and never below 1 (a band too
// wide for the window would round that to 0, and nothing could be drawn).
int BoundedScale(double n, double f0, int height, int panelHeight);
// One zoom step in or out: a quarter of the scale, at least 1, halves to even.
int ZoomedIn(int scale);
int ZoomedOut(int scale);

// kHz between two labels of the scale.
int LabelInterval(int scale);
// The scale line's x and the receive arrow's left for the digits of the whole kHz of f0.
int DigitCount(double f0);
int LineX(int digits);
int ArrowLeft(int digits);

enum class Colour {
    Black,       // SSB part of a band, connector lines
    Digital,     // magenta
    CW,          // blue
    Outside,     // red: off the bands
    Mult,        // red: one multiplier flag
    DoubleMult,  // green: two or more
    Plain,       // blue: workable, no multiplier
    Grey,        // the grey text of a dupe or a station not to be worked
    WindowText,  // the system's window text
    CQ,          // black: the CQ-Frequency pseudo spot
};
QColor ColourValue(Colour colour);
// The panel's background while its radio is the active one.
QColor ActiveColour();
inline const QColor kWindowBackground{224, 224, 224};

// A frequency's colour on the panel: its sub-band's, red off the bands.
Colour FrequencyColour(double kHz);
// A tick's colour at f; g is f for a labelled tick and f - 1 for a minor one.
Colour TickColour(double f, double g);
// The kHz marked by a red line across the scale (where the scale labels them).
bool IsMarkedFrequency(double kHz);

struct Tick {
    double kHz = 0;
    int y = 0;
    bool labelled = false;
    Colour colour = Colour::Black;
    bool redMark = false;
    QString text;  // the label's text ("14025") when labelled
};
// The ticks from low downward, one per kHz, while y stays within the line's bottom.
QList<Tick> ScaleTicks(double low, int lineTop, int lineBottom, int height, int scale);
// The rectangle of a tick's frequency label (right-aligned left of the line).
QRect FrequencyLabelRect(const Tick& tick, int lineX);

// What the spot labels depend on besides the spot.
struct LabelContext {
    QString ownCountryPrefix;
    bool ownIsUSVE = false;
    QString myCall;
    QString contestName;
    bool showMyCountryStations = true;
    bool showNonWorkable = true;
    QDateTime now;          // UTC
    double utcHours = 0;    // the same as decimal hours
};
bool IsSpotDrawn(PacketSpot& spot, const LabelContext& context);
// The label's colour and weight.
Colour SpotColour(PacketSpot& spot, const LabelContext& context, bool* bold);
QString SpotLabelText(const PacketSpot& spot, Colour colour, const LabelContext& context);
// The label's top relative to the line's top: centred on its frequency, or right below the
// previous label when that one reaches further down (previousBottom -1: none).
int SpotLabelOffset(double df, int scale, int lineTop, int previousBottom);

struct SpotLabel {
    QString call;
    double kHz = 0;
    QString text;
    Colour colour = Colour::Plain;
    bool bold = false;
    QRect rect;
    QPoint lineFrom;  // at the label's left
    QPoint lineTo;    // on the scale line at the spot's frequency
    QString toolTip;
    QString tag;      // the spot's high-resolution time stamp
};
// The labels of the drawn spots between low and high (the store's frequency order).
QList<SpotLabel> SpotLabels(const QList<PacketSpot*>& spots, double low, double high, int lineX, int lineTop,
                            int scale, int width, const LabelContext& context);

// The arrows' tops: receive at f0, transmit at tx; the transmit arrow is hidden (nullopt
// in the caller's terms: -1) more than 1000 kHz from the receive frequency.
int RxArrowTop(double f0, double low, int lineTop, int scale);
int TxArrowTop(double tx, double f0, double low, int lineTop, int scale);

// The frequency at y on the scale.
double FrequencyAt(double low, int lineTop, int scale, int y);
// A left click at x tunes only within 200 twips of the line.
bool IsNearLine(int x, int lineX);

// ---- small rules of the actions ----
// The next mode of a radio without CAT from the mode label's text.
QString NextManualMode(const QString& mode, double kHz);
// What a CAT radio offers for the mode cycle.
struct ModeCycleRadio {
    bool rtty = false, rttyR = false, psk = false, pskR = false, afsk = false, afskR = false;
    QString rttyRadioMode;  // Mode.RTTYRadioMode of the radio
    QString pskRadioMode;   // Mode.PSKRadioMode
};
// One click of the cycle from step: the mode to set and the next step.
QString NextCatMode(int& step, double kHz, const ModeCycleRadio& radio);
// The answers of the two time-out boxes; nullopt-like -1: nothing changes.
int TransceiverTimeoutFrom(double value);
int PacketTimeoutFrom(double value);
// The bearing of a spot label for the rotor: the last word before the first "°" (the last
// word of the caption without one); 0 when that is no number.
int BearingFromCaption(const QString& caption);
// The spotter in a spot's description: after the first "[", up to the first blank, before
// the first "-".
QString SpotterFromDescription(const QString& description);

}  // namespace BandMapLayout
