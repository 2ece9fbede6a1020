/*
 * Shows the reporter's settings in a modal dialog and, on OK, puts them into the running settings
 * and the settings file. The constructor builds the fields and LoadFields fills them from
 * m_settings. Edits then stay in the fields until btnOK_Click, so Cancel has nothing to undo. The
 * settings belong to the form that opened the dialog and must outlive it.
 */
#include "score-reporter/tovo_udp_monitor_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "score-reporter/common.h"
#include "score-reporter/score_posting.h"
#include "score-reporter/tovo_scores_form.h"

// The window hints leave a title bar without a close button, so the dialog is left through its own
// buttons or the Escape key.
TovoUDPMonitorSetupForm::TovoUDPMonitorSetupForm(ReporterSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings) {
    setWindowTitle("Tallyfeeder Setup");
    setModal(true);

    cbUpdateTime = new QComboBox(this);
    tbURL = new QLineEdit(this);
    tbScoreReadURL = new QLineEdit(this);
    tbListeningIP = new QLineEdit(this);
    tbListeningPort = new QLineEdit(this);
    // These two are for display only: the form opens its listener once at start-up, and
    // btnOK_Click does not store them.
    for (QLineEdit* e : {tbListeningIP, tbListeningPort}) e->setEnabled(false);
    chkUseProxy = new QCheckBox("Use Proxy", this);
    tbProxyAddress = new QLineEdit(this);
    btnDefault = new QPushButton("Defaults", this);
    btnCancel = new QPushButton("Cancel", this);
    btnOK = new QPushButton("OK", this);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call fills one grid row and moves row on. A widget placed without it, like the proxy
    // check box, has to advance row itself.
    auto add = [&](const QString& label, QWidget* field, const QString& note = {}) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (!note.isEmpty()) grid->addWidget(new QLabel(note, this), row, 2);
        ++row;
    };
    add("Score Post Time (min)", cbUpdateTime);
    add("Score Posting URL", tbURL);
    add("Score Reading URL", tbScoreReadURL);
    add("Listening IP", tbListeningIP, "Set by Tovo Logger");
    add("Listening Port", tbListeningPort, "Set by Tovo Logger");
    grid->addWidget(chkUseProxy, row++, 1);
    add("Proxy Server Address and Port", tbProxyAddress);

    auto* warning = new QLabel(
        "After changing Proxy Server settings you must close the logger and restart it for them to take effect.",
        this);
    warning->setWordWrap(true);
    warning->setStyleSheet("color: red; font-weight: bold;");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(warning);
    layout->addLayout(buttons);

    connect(btnDefault, &QPushButton::clicked, this, &TovoUDPMonitorSetupForm::btnDefault_Click);
    connect(btnCancel, &QPushButton::clicked, this, &TovoUDPMonitorSetupForm::btnCancel_Click);
    connect(btnOK, &QPushButton::clicked, this, &TovoUDPMonitorSetupForm::btnOK_Click);

    LoadFields();
}

void TovoUDPMonitorSetupForm::LoadFields() {
    // The items are appended, so this may run only once per dialog or the choices would appear
    // twice.
    cbUpdateTime->addItems({"Manual", "2", "5", "10", "15", "30", "60"});
    // An update time that is not offered leaves the list without a choice.
    cbUpdateTime->setCurrentIndex(cbUpdateTime->findText(m_settings.UpdateTime, Qt::MatchExactly));
    tbURL->setText(m_settings.ScorePostURL);
    tbScoreReadURL->setText(m_settings.ScoreReadURL);
    tbListeningPort->setText(m_settings.ListeningPort);
    tbListeningIP->setText(m_settings.ListeningIP);
    chkUseProxy->setChecked(m_settings.UseProxy != 0);
    tbProxyAddress->setText(m_settings.ProxyAddress);
}

// Only the fields change here, and nothing is stored before OK. The proxy fields keep what they
// hold.
void TovoUDPMonitorSetupForm::btnDefault_Click() {
    cbUpdateTime->setCurrentIndex(cbUpdateTime->findText("5"));
    tbScoreReadURL->setText(ScorePosting::kDefaultScoreReadURL);
    tbURL->setText(ScorePosting::kDefaultScorePostURL);
}

void TovoUDPMonitorSetupForm::btnCancel_Click() { reject(); }

// Each value goes into the running settings before the file, so it counts for this run even if the
// file cannot be written.
void TovoUDPMonitorSetupForm::btnOK_Click() {
    const QString section = TovoScoresForm::kSection;
    m_settings.ScoreReadURL = tbScoreReadURL->text();
    Common::WriteIni(section, "ScoreReadURL", m_settings.ScoreReadURL);
    // With nothing chosen in the list this is an empty text, which the form's Send button treats
    // like "Manual".
    m_settings.UpdateTime = cbUpdateTime->currentText();
    Common::WriteIni(section, "UpdateTime", m_settings.UpdateTime);
    m_settings.ScorePostURL = tbURL->text();
    Common::WriteIni(section, "ScorePostURL", m_settings.ScorePostURL);
    m_settings.UseProxy = chkUseProxy->isChecked() ? 1 : 0;
    Common::WriteIni(section, "UseProxy", QString::number(m_settings.UseProxy));
    m_settings.ProxyAddress = tbProxyAddress->text();
    Common::WriteIni(section, "ProxyAddress", m_settings.ProxyAddress);
    accept();
}
