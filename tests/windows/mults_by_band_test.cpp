// The multipliers-by-band window: the column counting and cell numbering, the filters, the
// grid squares and the placing of labels and cells; then each view over a fixture log (its
// labels, worked cells and caption), the painted cells, one logged contact colouring one
// cell, the grid map and the pop-up menu's list of calls worked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QComboBox>

#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "core/window_registry.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/text_contrast.h"
#include "windows/mults_by_band_model.h"
#include "windows/mults_by_band_window.h"

namespace {

using namespace MultsByBandModel;

// ---------------------------------------------------------------- model

TEST(MultsByBandModelTest, BandAndModeColumnCounts) {
    // The value per tells how often a multiplier counts: 1 per band, 2 per mode, 3 per band and
    // mode, 4 once in the contest. Only 1 and 3 give more than one band column. A grid view has
    // one column whatever the rest says, and an explicit choice such as VHF wins over the
    // contest's bands.
    const struct {
        bool grid;
        int per;
        const char* choice;
        int bands;
        int expected;
    } bandCases[] = {
        {true, 1, "Auto", 1000, 1},  {false, 0, "Auto", 1000, 0}, {false, 4, "Auto", 1000, 1},
        {false, 2, "HF", 1000, 1},   {false, 1, "Auto", 1000, 6}, {false, 3, "Auto", 1001, 9},
        {false, 1, "Auto", 1003, 9}, {false, 1, "Auto", 1002, 8}, {false, 1, "Auto", 14, 1},
        {false, 1, "HF", 1, 6},      {false, 1, "VHF", 1, 9},     {false, 3, "HF+WARC", 1, 9},
        {false, 1, "14", 1000, 1},   {false, 1, "Current", 1000, 1},
    };
    for (const auto& c : bandCases)
        EXPECT_EQ(BandColumns(c.grid, c.per, c.choice, c.bands), c.expected) << c.per << " " << c.choice << " " << c.bands;

    // A fixed mode, including Rev, leaves one column. With Auto there are two when modes count and
    // the contest has several, and three for the Colorado QSO party, while Pennsylvania keeps two.
    const struct {
        const char* choice;
        int per;
        bool multi;
        const char* contest;
        const char* sub;
        int expected;
    } modeCases[] = {
        {"CW", 3, true, "X", "", 1},          {"Auto", 1, true, "X", "", 1},
        {"Auto", 4, true, "X", "", 1},        {"Auto", 2, false, "X", "", 1},
        {"Auto", 2, true, "X", "", 2},        {"Auto", 2, true, "QSOPARTY", "CO", 3},
        {"Auto", 2, true, "QSOPARTY", "PA", 2}, {"Auto", 3, true, "X", "", 2},
        {"Auto", 3, false, "X", "", 1},       {"Rev", 2, true, "QSOPARTY", "VT", 1},
    };
    for (const auto& c : modeCases)
        EXPECT_EQ(ModeColumns(c.choice, c.per, c.multi, c.contest, c.sub), c.expected)
            << c.choice << " " << c.per << " " << c.contest << " " << c.sub;
}

TEST(MultsByBandModelTest, BandModeAndCellNumbering) {
    // The same band lands in different columns depending on how many there are: 14 MHz is column 3
    // of six or eight but 4 of nine, where 10 MHz comes before it. With one column the answer is
    // 0.
    const struct {
        double band;
        int columns;
        int expected;
    } cases[] = {
        {14, 1, 0},      {1.8, 6, 0},   {3.5, 6, 1},  {7, 6, 2},     {14, 6, 3},   {21, 6, 4},    {28, 6, 5},
        {10, 6, 0},      {50, 6, 0},    {144, 6, 2},  {223, 6, 3},   {432, 6, 4},  {1296, 6, 6},  {10368, 6, 10},
        {241000, 6, 15}, {50, 8, 6},    {144, 8, 7},  {14, 8, 3},    {1.8, 9, 0},  {3.5, 9, 1},   {5, 9, 1},
        {7, 9, 2},       {10, 9, 3},    {14, 9, 4},   {18, 9, 5},    {21, 9, 6},   {24, 9, 7},    {28, 9, 8},
        // Nine columns of a VHF log: the VHF order, so the cells are coloured.
        {50, 9, 0},      {144, 9, 2},   {432, 9, 4},  {5760, 9, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(BandColumn(c.band, c.columns), c.expected) << c.band << " of " << c.columns;

    // With two columns digital modes share the first with CW and phone has the second. With three,
    // digital has its own, and FM falls into the first.
    EXPECT_EQ(ModeColumn("USB", 1), 0);
    EXPECT_EQ(ModeColumn("LSB", 2), 1);
    EXPECT_EQ(ModeColumn("RTTY", 2), 0);
    EXPECT_EQ(ModeColumn("CW", 3), 0);
    EXPECT_EQ(ModeColumn("USB", 3), 1);
    EXPECT_EQ(ModeColumn("PSK63", 3), 2);
    EXPECT_EQ(ModeColumn("FM", 3), 0);
    // Label 2, 20 m of six columns, phone of two modes.
    EXPECT_EQ(CellNumber(2, 3, 1, 6, 2), (2 * 6 + 3) * 2 + 1);
}

TEST(MultsByBandModelTest, FiltersAsTextAndForOneContact) {
    EXPECT_EQ(BandFilter("Auto", 14), "");
    EXPECT_EQ(BandFilter("Current", 3.5), " and band = 3.50");
    EXPECT_EQ(BandFilter("HF", 14),
              " and (band = 1.8 or band = 3.5 or band = 7 or band = 10 or band = 14 or band = 21 or band = 28)");
    EXPECT_EQ(BandFilter("HF+WARC", 14), " and band < 29");
    EXPECT_EQ(BandFilter("VHF", 14), " and band > 29");
    EXPECT_EQ(BandFilter("144", 14), " and band = 144");
    // A choice that is not a plain number gives no filter, so its text does not end up in the SQL.
    EXPECT_EQ(BandFilter("1 or 1=1", 14), "");
    EXPECT_EQ(ModeFilter("SSB", "CW"), " and (mode = 'USB' or mode = 'LSB')");
    EXPECT_EQ(ModeFilter("Digi", "CW"), " and mode = 'RTTY'");
    // "Rev": the other mode than the active radio's.
    EXPECT_EQ(ModeFilter("Rev", "CW-R"), ModeFilter("SSB", ""));
    // Phone on the radio turns to CW and, in the next line, any mode that is neither CW nor phone,
    // such as FM, turns to digital. CW-R above counts as CW.
    EXPECT_EQ(ModeFilter("Rev", "LSB"), ModeFilter("CW", ""));
    EXPECT_EQ(ModeFilter("Rev", "FM"), ModeFilter("Digi", ""));
    // The same filters without SQL, for one contact just logged. The last argument is the active
    // radio's band or mode, which only Current and Rev need.
    EXPECT_TRUE(BandPasses("HF", 21, 14));
    EXPECT_FALSE(BandPasses("HF", 18, 14));
    EXPECT_FALSE(BandPasses("Current", 7, 14));
    EXPECT_TRUE(ModePasses("Rev", "USB", "CW"));
    EXPECT_FALSE(ModePasses("Rev", "CW", "CW"));
}

TEST(MultsByBandModelTest, GridSquaresStepAcrossFields) {
    // The digits run from 0 to 9 and carry into the letters: one step east of JO91 is KO01, one
    // step north of JO39 is JP30. West of AA00 the map wraps round to field R, the last one.
    EXPECT_EQ(GridStep("JO31", 1, 0), "JO41");
    EXPECT_EQ(GridStep("JO91", 1, 0), "KO01");
    EXPECT_EQ(GridStep("JO01", -1, 0), "IO91");
    EXPECT_EQ(GridStep("JO39", 0, 1), "JP30");
    EXPECT_EQ(GridStep("jo30", 0, -1), "JN39");
    EXPECT_EQ(GridStep("AA00", -1, 0), "RA90");
    EXPECT_EQ(GridCaption("JO31"), "JO\n31");
}

TEST(MultsByBandModelTest, PlacesLabelsAndCellsInColumns) {
    Picture p;
    Picture::Shape s;
    // With a height of 240 and a gap of 20 the labels stand 260 apart. The third starts 520 below
    // the top margin; a fourth would start at 780 and end at 1020, beyond the frame's 1000.
    s.labelWidth = 550;
    s.labelHeight = 240;
    s.bandColumns = 6;
    s.modeColumns = 2;
    s.frameHeight = 1000;
    p.SetShape(s);
    p.AddLabel("DL");
    p.AddLabel("F");
    p.AddLabel("G");
    p.AddLabel("I");  // no room below the third: a new column
    ASSERT_EQ(p.Labels().size(), 4);
    EXPECT_EQ(p.Labels()[1].place.topLeft(), QPoint(Picture::kLeft, Picture::kTop + 260));
    EXPECT_EQ(p.Labels()[2].place.topLeft(), QPoint(Picture::kLeft, Picture::kTop + 520));
    const Label& first = p.Labels()[0];
    ASSERT_EQ(first.cellCount, 12);
    // Cells: 50 right of the label, overlapping by 15, the second half 100 further right.
    const auto cell = [&](int label, int j) { return p.Cells()[p.Labels()[label].firstCell + j].place; };
    EXPECT_EQ(cell(0, 0).left(), Picture::kLeft + 550 + 50);
    EXPECT_EQ(cell(0, 1).left(), cell(0, 0).left() + 105);
    EXPECT_EQ(cell(0, 6).left(), cell(0, 5).left() + 205);
    EXPECT_EQ(cell(0, 0).top(), Picture::kTop + 60);
    // With two modes the odd cells are the second mode of their band, and these are shaded.
    EXPECT_TRUE(p.Cells()[first.firstCell + 1].shaded);
    EXPECT_FALSE(p.Cells()[first.firstCell + 2].shaded);
    const QRect lastOfThird = cell(2, 11);
    // QRect::right() is the last column inside the rectangle, so 1 is added before the gap of 100.
    EXPECT_EQ(p.Labels()[3].place.topLeft(), QPoint(lastOfThird.right() + 1 + 100, Picture::kTop));
    // A new column asked for.
    p.AddLabel("NL", true);
    EXPECT_EQ(p.Labels()[4].place.top(), Picture::kTop);
    EXPECT_GT(p.Labels()[4].place.left(), p.Labels()[3].place.left());

    // A cell worked twice counts once.
    EXPECT_TRUE(p.MarkCell(0, 3, 1));
    EXPECT_FALSE(p.MarkCell(0, 3, 1));
    EXPECT_FALSE(p.MarkCell(0, 6, 0));  // no such band column
    EXPECT_EQ(p.WorkedCount(), 1);
    EXPECT_EQ(p.LabelAt(p.Labels()[2].place.center()), 2);

    // The scroll bar's span is capped.
    Picture wide;
    // At a height of 300 a second label, which would end at 500, has no room. Each label therefore
    // opens a column, and 60 of them run past the cap.
    s.frameHeight = 300;
    wide.SetShape(s);
    for (int i = 0; i < 60; ++i) wide.AddLabel(QString::number(i));
    EXPECT_GT(wide.LastRight(), Picture::kSpanCap);
    EXPECT_EQ(wide.Span(), Picture::kSpanCap);
}

// ---------------------------------------------------------------- views

class MbbRules : public ContactTest::TestRules {
public:
    // These rules answer from plain fields, so a test can change the contest between two draws of
    // the same window. 1000 stands for the six bands from 160 to 10 m; the legend test shows what
    // 1001 to 1003 stand for.
    int bands = 1000;
    bool wae = false;
    QString zoneType = QStringLiteral("CQ");
    QString windowType;
    QString MultWindowType() const override { return windowType; }
    QString ZoneType() override { return zoneType; }
    bool UsesWAECountries() override { return wae; }
    int MultiplierBands() override { return bands; }
    QString CreateKeysSQLString(Contact&) override { return QString(); }
};

// The entry window as the tool windows see it: whether it shows the grid field.
class MbbEntryServices : public ToolWindowServices {
public:
    // The key code is given back unchanged.
    int HandleKey(int keyCode, int) override { return keyCode; }
    void RefocusEntryWindow() override {}
    void ShowHelpPage(int) override {}
    // Only the grid field can be on show, and only when the test has set gridShown; that is what
    // makes the log a grid log for the window.
    bool EntryFieldShown(const QString& field, QString*) override {
        return gridShown && field == QLatin1String("GridSquare");
    }
    bool gridShown = false;
};

// Joins the window to a log, rules the tests can change, and a radio on 20 m CW. The usual order
// is Row() for the contacts, Window() to build the window in a chosen view, then Draw(), after
// which Shown() and the caption are compared.
class MultsByBandTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        // The shipped settings and a settings file of the test's own.
        QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Default Settings.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        // Kept for TearDown, so that the choices the window saves go into this test's own settings
        // file.
        savedIni = gIniFilePath;
        gIniFilePath = DataFile("Tovo Logger.ini");
        mbb = std::make_shared<MbbRules>();
        contest->Setcontestobj(mbb);
        radio = std::make_shared<RadioInterface>(1);
        radio->SetVFOAFrequency(14025);
        radio->SetMode(QStringLiteral("CW"));
        station->Setleftradio(radio);
        station->SetActiveRadio(radio);
        station->SetLeftContact(std::make_shared<Contact>());
        station->SetRightContact(std::make_shared<Contact>());
        station->SetGridSquare(QStringLiteral("JO31PL"));
        // The global points at a member of this fixture and is set back to null in TearDown, after
        // the window that may use it is gone.
        gToolWindowServices = &entry;
        Platform::MsgBoxRecorder::Clear();
        // The country table of the tests: three in Europe (one of them WAE only), four in North
        // America, one in Oceania.
        db->Execute(QStringLiteral("delete from CTYDAT"));
        for (const auto& [prefix, continent, starred] : std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"DL", "EU", 0}, {"F", "EU", 0}, {"IT9", "EU", 1}, {"K", "NA", 0}, {"VE", "NA", 0},
                 {"XE", "NA", 0}, {"KL", "NA", 0}, {"KH6", "OC", 0}, {"VK", "OC", 0}})
            db->Execute(QStringLiteral("insert into CTYDAT (MasterPrefix, Continent, IsStarred, CQZone) values (?, ?, ?, 1)"),
                        {prefix, continent, starred});
    }
    void TearDown() override {
        delete window;
        gIniFilePath = savedIni;
        gToolWindowServices = nullptr;
        Platform::MsgBoxRecorder::Clear();
        // The report is a window of its own. Left open, it would be found by ReportWindow() in the
        // next test.
        if (QWidget* report = ReportWindow()) delete report;
        ContactLogTest::TearDown();
    }

    // A contact of the log with the fields the views read.
    void Row(const QString& call, double band, const QString& mode, const QString& prefix, int zn = 0,
             const QString& sect = {}, const QString& exchange = {}, const QString& grid = {}) {
        // The frequency is derived from the band, 14 giving 14025 kHz. The minute goes up with
        // each row, so contacts have different times and keep their order.
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, Sect, "
                                   "Exchange1, GridSquare, ContestNR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("2026-05-30 10:%1:00").arg(++minute, 2, 10, QLatin1Char('0')), call, band * 1000 + 25,
                     band, mode, prefix, zn, sect, exchange, grid, log->ContestNR()});
    }

    // The view and the tab are written to the settings before the window is built, as it starts
    // from the saved choices. They count on the first call only; later calls return the window as
    // it is.
    MultsByBand& Window(View view, int tab = 2) {
        if (!window) {
            CommonWithVemb::SaveSetting(QStringLiteral("Mults for Countries"), int(view));
            CommonWithVemb::SaveSetting(QStringLiteral("Continent"), tab);
            window = new MultsByBand();
        }
        return *window;
    }
    // Needs a window, so Window() has to come first.
    void Draw() { window->ShowMults(std::make_shared<Contact>(), false); }

    // The labels in order, each with its worked cells ("DL:3" = the fourth cell worked).
    QStringList Shown() const {
        // All cells are in one list for the whole picture; a label's own cells start at firstCell.
        // Line breaks in captions are taken out, so a grid label reads JO31.
        QStringList out;
        const Picture& p = window->Picture();
        for (const Label& label : p.Labels()) {
            QString text = QString(label.caption).replace(QLatin1Char('\n'), QString());
            for (int j = 0; j < label.cellCount; ++j)
                if (p.Cells()[label.firstCell + j].worked) text += QLatin1Char(':') + QString::number(j);
            out << text;
        }
        return out;
    }
    // Without labels the answer is -1, which cannot be mistaken for a real number of cells.
    int CellsPerLabel() const {
        const Picture& p = window->Picture();
        return p.Labels().isEmpty() ? -1 : p.Labels().first().cellCount;
    }
    static QWidget* ReportWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MsgForm")) return w;
        return nullptr;
    }

    using View = MultsByBand::View;
    std::shared_ptr<MbbRules> mbb;
    std::shared_ptr<RadioInterface> radio;
    MbbEntryServices entry;
    // Null until Window() is called. A test whose window is closed must set it back to null.
    MultsByBand* window = nullptr;
    QString savedIni;
    int minute = 0;
};

TEST_F(MultsByBandTest, CountryViewListsTheContinentWithItsWorkedBands) {
    Row("DL1AA", 14, "CW", "DL");
    Row("DL2BB", 7, "CW", "DL");
    Row("DL3CC", 14, "CW", "DL");  // the same cell again
    Row("IT9XX", 21, "CW", "IT9");
    Row("K1AA", 14, "CW", "K");
    Row("F5XX", 14, "CW", "F", 0, {}, {}, {});
    MultsByBand& w = Window(View::Country, 2);  // EU
    Draw();
    // Per band over 160-10 m without WARC: six cells; no WAE entry outside a WAE contest.
    EXPECT_EQ(CellsPerLabel(), 6);
    EXPECT_EQ(Shown(), (QStringList{"DL:2:3", "F:3"}));
    // Two labels of six cells make 12. The contacts with K and IT9 have no label in this list and
    // do not count.
    EXPECT_EQ(w.windowTitle(), "Multipliers - EU - 3 of 12");

    // A WAE contest lists the WAE entries too.
    mbb->wae = true;
    // IT9 now gets a label, and the contact already in the log colours its 21 MHz cell.
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"DL:2:3", "F:3", "IT9:4"}));

    // Counting once per contest: one cell a label.
    mbb->wae = false;
    // With one cell a label, the two bands worked with DL become a single multiplier.
    mbb->per[1] = 4;
    Draw();
    EXPECT_EQ(CellsPerLabel(), 1);
    EXPECT_EQ(Shown(), (QStringList{"DL:0", "F:0"}));
    EXPECT_EQ(w.windowTitle(), "Multipliers - EU - 2 of 2");
}

// Over the labels a line says which band (and mode) each cell stands for, and the labels
// start under it.
TEST_F(MultsByBandTest, ALegendNamesTheCellsBands) {
    Row("DL1AA", 14, "CW", "DL");
    MultsByBand& w = Window(View::Country, 2);
    w.resize(600, 300);
    Draw();
    ASSERT_EQ(CellsPerLabel(), 6);
    // The six bands are named in the order of the cells, so 14 MHz is the fourth name and the
    // fourth cell.
    EXPECT_EQ(w.Frame1->Legend(), "Boxes: 1.8 3.5 7 14 21 28 MHz");
    EXPECT_GE(w.Frame1->HeadingHeight(), MultsGrid::kLegendHeight);
    const QRect first = w.Frame1->ToPixels(w.Picture().Labels().first().place);
    // The first label must start below the strip. Positions in the picture are in twips and are
    // turned into pixels for the comparison.
    EXPECT_GE(first.top(), SharedCode::TwipsToPixels(MultsGrid::kLegendHeight));
    // The painted legend: dark text in the strip over the labels.
    const QImage picture = w.Frame1->grab().toImage();
    // Only the rows above the first label are searched, so a dark pixel can come only from the
    // legend strip.
    bool dark = false;
    for (int y = 0; y < first.top() && !dark; ++y)
        for (int x = 0; x < picture.width() && !dark; ++x) dark = qGray(picture.pixel(x, y)) < 96;
    EXPECT_TRUE(dark);

    for (const auto& [bands, legend] : std::vector<std::pair<int, QString>>{
             {1001, "Boxes: 1.8 3.5 7 10 14 18 21 24 28 MHz"},
             {1003, "Boxes: 50 70 144 222 432 902 1296 2304 3400 MHz"},
             {1002, "Boxes: 1.8 3.5 7 14 21 28 50 144 MHz"}}) {
        // The window is kept while the contest's bands change, so the legend has to follow with
        // the next draw.
        mbb->bands = bands;
        Draw();
        EXPECT_EQ(w.Frame1->Legend(), legend) << bands;
    }
}

TEST_F(MultsByBandTest, CountryViewLeavesOutNorthAmericaInTheTenMetreContest) {
    Row("K1AA", 28, "CW", "K");
    Window(View::Country, 6);  // All
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"DL", "F", "K:5", "KH6", "KL", "VE", "VK", "XE"}));
    // In this contest the North American entries go, and KH6 with them, although its continent
    // here is Oceania. In the RTTY contest further down only K and VE are left out.
    SetContest(QStringLiteral("ARRL10M"), 2);
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"DL", "F", "VK"}));
    SetContest(QStringLiteral("ARRLRTTY"), 2);
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"DL", "F", "KH6", "KL", "VK", "XE"}));
}

TEST_F(MultsByBandTest, ZoneViewsAndTheReversedModeList) {
    Row("DL1AA", 14, "CW", "DL", 14);
    Row("K1AA", 14, "USB", "K", 5);
    Row("K2AA", 7, "LSB", "K", 5);
    MultsByBand& w = Window(View::Zone);
    Draw();
    // 40 zones of six cells give the 240 in the caption. Zone n has index n - 1, so zone 5 is
    // found at 4.
    ASSERT_EQ(w.Picture().Labels().size(), 40);
    EXPECT_EQ(Shown().mid(4, 1), QStringList{"5:2:3"});
    EXPECT_EQ(Shown().value(13), "14:3");
    EXPECT_EQ(w.windowTitle(), "Multipliers - CQ Zones - 3 of 240");

    // "Rev" with the active radio on CW counts the phone contacts only.
    w.ModeCombo->setCurrentText(QStringLiteral("Rev"));
    // Choosing another mode redraws by itself, so there is no Draw() here. The CW contact with
    // zone 14 drops out and leaves two cells.
    EXPECT_EQ(Shown().value(4), "5:2:3");
    EXPECT_EQ(Shown().value(13), "14");
    EXPECT_EQ(w.windowTitle(), "Multipliers - CQ Zones - 2 of 240");

    // IARU zones: without a zone contact the list has no fixed size yet.
    w.ModeCombo->setCurrentText(QStringLiteral("Auto"));
    // The IARU view takes its values from the section column, as the rows below show: they leave
    // the zone number at 0 and carry 28 and R1 there.
    mbb->zoneType = QStringLiteral("IARU");
    Draw();
    ASSERT_EQ(w.Picture().Labels().size(), 95);
    EXPECT_EQ(w.Picture().Labels().last().caption, "R3");
    EXPECT_EQ(w.windowTitle(), "Multipliers - IARU Zones - 0 worked");
    Row("DA0HQ", 14, "CW", "DL", 0, "28");
    Row("DL0DARC", 7, "CW", "DL", 0, "R1");
    Draw();
    EXPECT_EQ(Shown().value(27), "28:3");
    EXPECT_EQ(Shown().value(92), "R1:2");
    // The first such contact brings the total into the caption: 95 labels of six cells are 570.
    EXPECT_EQ(w.windowTitle(), "Multipliers - IARU Zones - 2 of 570");
}

TEST_F(MultsByBandTest, SectionViewOfAQsoPartyCountsNorthAmericanStationsOnly) {
    mbb->windowType = QStringLiteral("QSOPARTY");
    // Counted once per contest, so each label has one cell and the total equals the number of
    // labels.
    mbb->per[1] = 4;
    for (const auto& [key, group] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ALLE", "PA"}, {"BUCK", "PA"}, {"CHES", "PA"}, {"NJ", "US"}})
        db->Execute(QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values ('QSOPARTY', ?, ?, ?)"),
                    {key, key, group});
    SetContest(QStringLiteral("QSOPARTY"), 2);
    Row("K3AA", 14, "CW", "K", 0, "ALLE");
    Row("DL1AA", 14, "CW", "DL", 0, "BUCK");
    Row("KP4AA", 7, "CW", "KP4", 0, "CHES");
    MultsByBand& w = Window(View::Section);
    Draw();
    // DL1AA sent a valid county, but the station is not in North America, so BUCK stays open.
    // KP4AA does not count yet either.
    EXPECT_EQ(Shown(), (QStringList{"ALLE:0", "BUCK", "CHES", "NJ"}));
    EXPECT_EQ(w.windowTitle(), "Multipliers - Sections - 1 of 4");
    // Two groups: two columns, two headings.
    ASSERT_EQ(w.Picture().Headings().size(), 2);
    EXPECT_EQ(w.Picture().Headings()[1].caption, "US");
    // NJ is the first label of the second group and therefore starts a new column, although there
    // may be room below CHES.
    EXPECT_EQ(w.Picture().Labels()[3].place.top(), Picture::kTop);
    // A Pennsylvania log also counts the Virgin Islands and Puerto Rico.
    log->SetSubType(QStringLiteral("PA"));
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"ALLE:0", "BUCK", "CHES:0", "NJ"}));
    // The section option of a grid log is its map.
    entry.gridShown = true;
    w.optSect->click();
    EXPECT_EQ(w.CurrentView(), View::Other);
    EXPECT_TRUE(w.optOther->isChecked());
}

TEST_F(MultsByBandTest, KeyListViewAndTheCallsWorkedOfACountyWithAnApostrophe) {
    SetContest(QStringLiteral("QSOPARTY"), 2);
    log->SetSubType(QStringLiteral("IN"));
    mbb->per[1] = 1;
    MultsByBand& w = Window(View::Other);
    // No keys for the party: the view stays as it was.
    Draw();
    // The party has no keys in the lookup table yet, so there are no labels and the caption gives
    // no total.
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(w.windowTitle(), "Multipliers - County/Other - 0 worked");
    // One key holds an apostrophe, which must not end the text in any query built from it.
    for (const char* county : {"ADAM", "O'BR", "PORT"})
        db->Execute(QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values ('QSOPARTY', ?, ?, 'IN')"),
                    {county, county});
    Row("K9AA", 14, "CW", "K", 0, {}, "O'BR");
    Row("W9BB", 7, "CW", "K", 0, {}, "O'BR");
    Row("N9CC", 7, "CW", "K", 0, {}, "PORT");
    Draw();
    EXPECT_EQ(Shown(), (QStringList{"ADAM", "O'BR:2:3", "PORT:2"}));
    // Three counties on six bands make 18. O'BR was worked on two bands and PORT on one.
    EXPECT_EQ(w.windowTitle(), "Multipliers - County/Other - 3 of 18");

    // Stands for a right click on the second label. PreparePopupMenu then sets up the menu for it,
    // and the item must be enabled before it is triggered.
    w.SetPopupLabel(1);
    w.PreparePopupMenu();
    ASSERT_TRUE(w.mnu_ShowCallsWorked->isEnabled());
    w.mnu_ShowCallsWorked->trigger();
    QWidget* report = ReportWindow();
    ASSERT_NE(report, nullptr);
    const QString text = report->findChild<QPlainTextEdit*>(QStringLiteral("MsgText"))->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_EQ(lines[0], "Calls Worked for County: O'BR");
    // One line for each contact, oldest first, with frequency, call and mode at the end.
    EXPECT_TRUE(lines[1].endsWith(" 14025.00 K9AA CW")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(" 7025.00 W9BB CW")) << lines[2].toStdString();
    // A key holding SQL is just a key.
    db->Execute(QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values ('QSOPARTY', ?, ?, 'IN')"),
                {"X' OR '1'='1", "X"});
    Draw();
    // The label is looked up by its caption, with -1 if it is not there. Taken as SQL this key
    // would match the whole log; as a plain value it matches no contact, hence None in the report.
    w.SetPopupLabel(int(w.Picture().LabelsWithCaption("X' OR '1'='1").value(0, -1)));
    w.mnu_ShowCallsWorked->trigger();
    EXPECT_EQ(ReportWindow()->findChild<QPlainTextEdit*>(QStringLiteral("MsgText"))->toPlainText(),
              "Calls Worked for County: X' OR '1'='1\nNone");
}

TEST_F(MultsByBandTest, LoggedContactColoursOneCellAndThePaintingShowsIt) {
    Row("DL1AA", 7, "CW", "DL");
    MultsByBand& w = Window(View::Country, 2);
    w.resize(600, 300);
    Draw();
    // The number of full redraws is noted here. It must be the same at the end, as a logged
    // contact may only touch its own cell.
    const int redraws = w.FullRedraws();
    EXPECT_EQ(Shown(), (QStringList{"DL:2", "F"}));

    Row("DL5XX", 14, "CW", "DL");  // written to the log before the event
    // The same contact as the row just written. The window gets only this object with the event,
    // and the country prefix that picks the label is worked out from the call.
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign(QStringLiteral("DL5XX"));
    contact->SetFreq(14025);
    contact->SetMode(QStringLiteral("CW"));
    ASSERT_EQ(contact->CountryPrefix(), "DL");
    station->RaiseContactLogged(contact);
    EXPECT_EQ(Shown(), (QStringList{"DL:2:3", "F"}));
    EXPECT_EQ(w.windowTitle(), "Multipliers - EU - 2 of 12");
    // Worked already: not counted twice.
    station->RaiseContactLogged(contact);
    // The cell is worked already, so the second event leaves the count at 2.
    EXPECT_EQ(w.windowTitle(), "Multipliers - EU - 2 of 12");
    EXPECT_EQ(w.FullRedraws(), redraws);

    // The painted frame (the window lays itself out first): the worked cell in the worked colour, the one beside it white.
    const QImage image = w.Frame1->grab().toImage();
    const Picture& p = w.Picture();
    const Label& dl = p.Labels()[0];
    // Cell 3 is 14 MHz, worked by the event, and cell 4 is 21 MHz, still open.
    const QPoint worked = w.Frame1->ToPixels(p.Cells()[dl.firstCell + 3].place).center();
    const QPoint open = w.Frame1->ToPixels(p.Cells()[dl.firstCell + 4].place).center();
    // The worked mark stands out from the open cell (3:1) in the worked red's hue.
    EXPECT_EQ(image.pixelColor(open), kUnworked);
    // Contrast and hue are checked rather than the exact colour, so the painted red may be lighter
    // or darker than kWorked.
    EXPECT_GE(TextContrast::Ratio(image.pixelColor(worked), image.pixelColor(open)), TextContrast::kMark)
        << image.pixelColor(worked).name().toStdString();
    EXPECT_EQ(image.pixelColor(worked).hue(), kWorked.hue());
}

TEST_F(MultsByBandTest, GridMapCentresOnTheOwnSquare) {
    entry.gridShown = true;
    // The map counts the radio's band, here 14 MHz. This contact on 21 MHz must leave the square
    // open and the count at 0.
    Row("G4AA", 21, "CW", "G", 0, {}, {}, "JO31AB");  // the own square, on another band
    MultsByBand& w = Window(View::Other);
    w.resize(600, 400);
    Draw();
    const Picture& p = w.Picture();
    // Captions carry a line break between letters and digits, so the search text needs one too.
    const auto own = p.LabelsWithCaption(QStringLiteral("JO\n31"));
    ASSERT_EQ(own.size(), 1);
    // The map's middle column and row.
    const Label& centre = p.Labels()[own.first()];
    int columns = 0, rows = 0;
    for (const Label& l : p.Labels()) {
        // The comparison adds 1 for each label in the top row, which gives the number of columns;
        // the next line counts the rows in the same way.
        columns += l.place.top() == Picture::kTop;
        rows += l.place.left() == Picture::kLeft;
    }
    // Squares are 525 wide and overlap by 30, so they stand 495 apart. With seven columns, for
    // example, the middle one is number 3 and starts 1485 from the left margin.
    EXPECT_EQ(centre.place.left(), Picture::kLeft + (columns - 1) / 2 * (525 - 30));
    EXPECT_EQ(centre.place.top(), Picture::kTop + (rows - 1) / 2 * (525 - 30));
    // Labels are added column by column from north to south, so the next index is the square
    // below.
    EXPECT_EQ(p.Labels()[own.first() + 1].caption, "JO\n30");  // one square south
    EXPECT_EQ(centre.back, kUnworked);
    EXPECT_EQ(w.windowTitle(), "Grid Square Map - 0 grids worked on the current \"band\"");

    // Logged on the focus radio's band, the own square turns green; on another band nothing.
    auto contact = std::make_shared<Contact>();
    contact->SetCallSign(QStringLiteral("G4BB"));
    contact->SetGridSquare(QStringLiteral("JO31"));
    contact->SetFreq(7025);
    contact->SetMode(QStringLiteral("CW"));
    station->RaiseContactLogged(contact);
    EXPECT_EQ(p.Labels()[own.first()].back, kUnworked);
    // The same contact again, now on the radio's band. Its event on 40 m left no mark, so this one
    // counts as new.
    contact->SetFreq(14025);
    const int redraws = w.FullRedraws();
    station->RaiseContactLogged(contact);
    EXPECT_EQ(w.Picture().Labels()[own.first()].back, kOwnGrid);
    // As in the country view, only the one square is recoloured and no full redraw takes place.
    EXPECT_EQ(w.FullRedraws(), redraws);
    EXPECT_EQ(w.windowTitle(), "Grid Square Map - 1 grids worked on the current \"band\"");

    // "Set Grid Center" wants four characters.
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("JO3"));
    w.mnu_SetGridCenter->trigger();
    // The short answer is refused: the centre stays, and a second box with the error follows the
    // input box.
    EXPECT_EQ(w.GridCenter(), "JO31");
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 2);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[1].text, "Grid square must be 4 characters long");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[1].title, "Grid Square Error");
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("jn48"));
    w.mnu_SetGridCenter->trigger();
    // Small letters are accepted and stored as capitals, both in the window and in the settings.
    EXPECT_EQ(w.GridCenter(), "JN48");
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Grid Center"), QString()), "JN48");
    // JO31 is one square west and three north of the new centre and therefore still on the map.
    EXPECT_EQ(w.Picture().LabelsWithCaption(QStringLiteral("JO\n31")).size(), 1);
}

TEST_F(MultsByBandTest, ContinentTabsAndViewsStep) {
    MultsByBand& w = Window(View::Country, 2);
    // The tab set at load draws nothing.
    EXPECT_EQ(w.FullRedraws(), 0);
    EXPECT_EQ(w.TabStrip1->currentIndex(), 2);
    // Called directly, as choosing the current tab again through the tab bar would not count as a
    // change.
    w.TabStrip1_Click(2);  // a second click on the same tab redraws
    EXPECT_EQ(w.FullRedraws(), 1);
    w.NextContinent();
    EXPECT_EQ(w.TabStrip1->currentIndex(), 3);
    EXPECT_TRUE(w.windowTitle().startsWith("Multipliers - NA - ")) << w.windowTitle().toStdString();
    w.NextView();
    EXPECT_EQ(w.CurrentView(), View::Zone);
    // From the zone view this both returns to the country view and moves on a tab, from 3 to 4.
    w.NextContinent();  // back to the country view, next tab
    EXPECT_EQ(w.CurrentView(), View::Country);
    EXPECT_EQ(w.TabStrip1->currentIndex(), 4);
    // Tab 4 goes to 5, to 6, which is the last, and then round to 0.
    for (int i = 0; i < 3; ++i) w.NextContinent();
    EXPECT_EQ(w.TabStrip1->currentIndex(), 0);  // wrapped
    // The choices are kept for the next load.
    w.BandCombo->setCurrentIndex(3);
    // The choices are read back from the settings after the window is closed. The defaults passed
    // there, 4 and 0, differ from the expected 0 and 3, so a value that was not saved would show.
    w.close();
    window = nullptr;
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Continent"), 4), "0");
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("MultsBandChoice"), 0), "3");
}

}  // namespace
