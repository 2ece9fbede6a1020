#pragma once
// The settings store. Code names a setting by its key only: the log database's table Settings
// says in which section of the ini file the key lives and what its default is. A value equal
// to the default is not stored, so the ini file holds only what the user changed and a new
// release can change a default by shipping a new "Default Settings.txt".
//
//     bool showDate = CommonWithVemb::GetSetting("Log Show Date", "True").toUpper() == "TRUE";
//     CommonWithVemb::SaveSetting("Log Show Date", false);
//
// Every key the code reads or writes needs its line in data/Default Settings.txt (a test
// scans the sources for literal keys passed to the functions here).

#include <QString>
#include <QVariant>
#include <optional>

// The known settings keys (table Settings of the log database): for each its section of the
// ini file and its default. The log database implements it; installed at start-up.
class SettingsCatalog {
public:
    struct Entry {
        QString section;
        QString defaultText;
    };
    virtual ~SettingsCatalog() = default;
    // The catalog can be read: the log database is open.
    virtual bool IsOpen() const = 0;
    // The key's entry; std::nullopt when the catalog lacks the key or is not open.
    virtual std::optional<Entry> Find(const QString& key) const = 0;
};
inline SettingsCatalog* gSettingsCatalog = nullptr;

namespace CommonWithVemb {

// The key's value as text. fallback may be text, a boolean or a number; its type matters:
// with a number the result is the leading number of the stored text ("12abc" gives "12").
// The table's default wins over fallback whenever the table has the key; an empty value
// gives fallback as text. Before the log database is open only "Database Name" can be read
// (from section "Configurer"); any other key shows "Can't find default for " + key.
QString GetSetting(const QString& key, const QVariant& fallback);

// What GetSetting gives for the key when the ini file does not hold it: the table's
// default, or fallback when the table lacks the key, the default is empty or the database
// is not open. No box is shown. Used to recover from a stored value that cannot be used.
QString GetSettingDefault(const QString& key, const QVariant& fallback);

// Stores the value ("True"/"False" for booleans) under the key's section; a value equal to
// the default (exactly, letter case counts) removes the key instead. Nothing happens while
// the database is not open; a key the table lacks shows "Can't find default for " + key
// titled "INI File Error" and is not written.
void SaveSetting(const QString& key, const QVariant& value);

// Removes the key from its section. Never fails.
void DeleteSetting(const QString& key);

// One value straight from the ini file whose path is gIniFilePath + fileSuffix, without the
// table; defaultValue when the key is missing.
QString ReadIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& fileSuffix = {});

}  // namespace CommonWithVemb

namespace TovoLoggerCommon {

// The name of the settings file in the data folder.
inline const QString kIniFileName = QStringLiteral("Tovo Logger.ini");
// The shipped table of keys, sections and defaults, in the data folder.
inline const QString kDefaultSettingsFileName = QStringLiteral("Default Settings.txt");

// Sets gIniFilePath from the command line (the program's arguments joined by blanks): none
// gives "Tovo Logger.ini" in the data folder, a bare file name that file in the data folder,
// anything else the path as given. A missing file of another name than "Tovo Logger.ini" is
// logged and replaced by the data folder's "Tovo Logger.ini".
void SetIniFilePath();
void SetIniFilePath(const QString& commandLine);

}  // namespace TovoLoggerCommon
