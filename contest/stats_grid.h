#pragma once
// The statistics window: the current log's contacts counted by a row choice (band, hour,
// operator ...) against a column choice, with a total column, a total row and, for time
// rows, a running total. It refreshes itself when the contest changes, prints the table
// and writes it to a text file.

#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QMenuBar;
class QPushButton;
class QTableWidget;

class StatsGrid : public QWidget {
    Q_OBJECT
public:
    explicit StatsGrid(QWidget* parent = nullptr);
    ~StatsGrid() override;

    // Room for the choices' row and a few rows of the table: the window never opens smaller.
    QSize minimumSizeHint() const override;

    static const QStringList& RowChoices();
    static const QStringList& ColumnChoices();

    QTableWidget* StatGrid;
    QComboBox* RowLabelCB;
    QComboBox* ColumnLabelCB;
    QPushButton* RefreshBtn;
    QMenuBar* menuBar;
    QAction* mnu_Print;
    QAction* mnu_PrintToFile;

    // Fills the window for the current choices.
    void ShowGrid();

    // The grid as the old control indexed it: row 0 holds the column names, column 0 is the
    // fixed (empty) first column, columns 1 to ColCount()-1 the fields.
    int Rows() const { return m_cells.size(); }
    int ColCount() const { return m_columnCount; }
    QString TextMatrix(int row, int column) const;

    // The table as the text file holds it: every cell (an empty one as "0") in 14-character
    // print zones, lines ended by CR LF.
    QString TableText() const;

    void mnu_Print_Click();
    void mnu_PrintToFile_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();
    void Fill();
    void ShowCells();
    QString ChoiceTitle() const;

    QLabel* rowLabel;
    QLabel* columnLabel;
    QVector<QStringList> m_cells;  // rows of cells 1 to n (row 0 the names)
    int m_columnCount = 1;
    int m_recordCount = 0;
};

// Shows the statistics window (loading it first when needed).
StatsGrid* ShowStatsGrid();
