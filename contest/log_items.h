#pragma once
// The column lists that contest rules fill for the log window (LogInfo) and the entry window
// (EntryWindowInfo): each entry is a column code of the 52-entry column table and a width in
// twips, in display order.

#include <QList>
#include <QString>

// The column codes. Codes 36 to 47 (and 49) name the entry window's text boxes.
enum class LogItemCode : int {
    TS = 0, Callsign = 1, Freq = 2, QSXFreq = 3, Mode = 4, ContestName = 5, SNT = 6, RCV = 7,
    CountryPrefix = 8, StationPrefix = 9, QTH = 10, Name = 11, Comment = 12, NR = 13, Sect = 14,
    Prec = 15, CK = 16, ZN = 17, SentNR = 18, Points = 19, IsMultiplier1 = 20, IsMultiplier2 = 21,
    Power = 22, Band = 23, WPXPrefix = 24, Exchange1 = 25, GridSquare = 26, Operator = 27,
    RadioNr = 28, Run1Run2 = 29, NetworkedCompNr = 30, Hold6 = 31, Hold7 = 32, Hold8 = 33,
    Hold9 = 34, Hold10 = 35, RCVText = 36, SNTText = 37, SectionText = 38, PowerText = 39,
    NameText = 40, CommentText = 41, CQZoneText = 42, SntNrText = 43, RcvNrText = 44,
    Exchange1Text = 45, SSExchange = 46, GridSquareText = 47, IsMultiplier3 = 48, MiscText = 49,
    Continent = 50, RoverLocation = 51
};

inline constexpr int kLogItemCodeCount = 52;

// The fixed name of a column code ("TS", "SNTText" ...); "" for a code outside 0-51.
QString LogItemName(int code);
// The code of a column name (exact match); -1 when there is none.
int LogItemCodeOf(const QString& name);

class LogItem {
public:
    LogItem(int code, int width) : m_code(code), m_width(width) {}
    int Code() const { return m_code; }
    int Width() const { return m_width; }
    QString Name() const { return LogItemName(m_code); }

    // The item's width (twips for a log column, the entry window's unit for an entry box),
    // its code and the code's fixed name.
    int ItemWidth() const { return m_width; }
    void SetItemWidth(int width) { m_width = width; }
    int ItemName() const { return m_code; }
    void SetItemName(int code) { m_code = code; }
    // Throws SubscriptOutOfRangeError for a code outside 0-51.
    QString ItemNameText() const;

private:
    int m_code;
    int m_width;
};

class LogItems {
public:
    // Appends a column (no check of the code) and returns it; the reference holds until the
    // list next changes.
    LogItem& Add(int code, int width) {
        m_items.append(LogItem(code, width));
        return m_items.last();
    }
    LogItem& Add(LogItemCode code, int width) { return Add(static_cast<int>(code), width); }

    int Count() const { return int(m_items.size()); }
    // 0-based.
    const LogItem& Item(int index) const { return m_items.at(index); }
    bool Contains(LogItemCode code) const;
    bool Contains(const QString& name) const { return Contains(static_cast<LogItemCode>(LogItemCodeOf(name))); }
    void Clear() { m_items.clear(); }

    // The collection's own forms: 1-based positions; a position outside 1 ... count throws
    // SubscriptOutOfRangeError.
    int count() const { return Count(); }
    const LogItem& item(int position) const;
    LogItem& item(int position);
    void Remove(int position);

    QList<LogItem>::const_iterator begin() const { return m_items.begin(); }
    QList<LogItem>::const_iterator end() const { return m_items.end(); }

private:
    QList<LogItem> m_items;
};
