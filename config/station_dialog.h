#pragma once
// "Edit Station Information": the own-station data (call, address, location, zones, section,
// equipment) and the two mail settings. OK checks the call against the ARRL section (a section
// that does not fit the call's country makes the exchange and the Cabrillo header wrong), keeps
// grid square and latitude/longitude in step, offers to fix the sign of the longitude, checks
// the rover location, and stores the station row. The template's placeholder call "QQ0QQQ" is
// refused unless the developers' marker file "I am QQ0QQQ.txt" is in the data folder.

#include <QDialog>

class QLineEdit;
class QPushButton;

class StationDialog : public QDialog {
    Q_OBJECT
public:
    explicit StationDialog(QWidget* parent = nullptr);
    ~StationDialog() override;

    // Set while a typed grid square is to set latitude and longitude.
    bool IsGridTyped = false;

    void Form_Load();
    void OKBtn_Click();
    void CancelBtn_Click();
    void HelpBtn_Click();
    // The close checks; they never keep the dialog open.
    void Form_Unload();
    void ShowPrefixMismatchInfo();

    // ---- controls (design names) ----
    QLineEdit *CallSign = nullptr, *NameText = nullptr, *Street1 = nullptr, *Street2 = nullptr, *City = nullptr,
              *State = nullptr, *Zip = nullptr, *Country = nullptr, *GridSquare = nullptr, *CQZone = nullptr,
              *IARUZone = nullptr, *LicenseClass = nullptr, *Latitude = nullptr, *Longitude = nullptr,
              *StationTXRX = nullptr, *Power = nullptr, *Antenna = nullptr, *AntennaHight = nullptr,
              *AntennaHeightASL = nullptr, *ARRLSection = nullptr, *PacketNode = nullptr, *RoverQTH = nullptr,
              *Club = nullptr, *emailaddress = nullptr, *smtpAddress = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

protected:
    void done(int result) override;

private:
    void CreateControls();
    void GridSquare_Change();
    void LatLong_Change();
    // The section check against the country prefix of the new call; false when refused.
    bool CheckSection(const QString& section, const QString& prefix);
    bool m_unloaded = false;
};

namespace StationData {

// The placeholder own call of the database template, and the file that lets developers keep it.
inline const QString kPlaceholderCall = QStringLiteral("QQ0QQQ");
bool IsPlaceholderValidated();

}  // namespace StationData

namespace DialogCommands {

// Config > Change Your Station Data (also at start while the own call is the placeholder):
// the station dialog, then the current contest is loaded again.
void ChangeStation(QWidget* parent = nullptr);
// Makes ChangeStation the entry window's station-dialog service, unless one is set.
void InstallStationDialogHook();

}  // namespace DialogCommands
