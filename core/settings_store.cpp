/*
 * Reads and writes settings by key, with the installed catalog supplying the ini section and the
 * default of each key. A read goes from the catalog to the ini file and then through AsResult,
 * which applies the fallback and the number rule. A write compares the value with the catalog's
 * default and either stores it or removes the key. The ini file is addressed through gIniFilePath
 * on each access, so SetIniFilePath has to run before the first one.
 */
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/vb_compat.h"
#include "platform/data_folder.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"

namespace CommonWithVemb {

namespace {

const QString kConfigurerSection = QStringLiteral("Configurer");
const QString kDatabaseNameKey = QStringLiteral("Database Name");

QString CutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// A number as fallback asks for the leading number of the stored text.
bool IsNumber(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// A value in its stored form: booleans as "True"/"False" whatever the user's language,
// numbers as the user writes them. Never a null text, which the ini file takes as "remove".
QString StoredText(const QVariant& value) {
    QString text = VB::CStr(value);
    if (text.isNull()) text = QLatin1String("");
    return text;
}

QString IniRead(const QString& section, const QString& key, const QString& defaultValue) {
    return Platform::IniFile(gIniFilePath).Read(section, key, defaultValue);
}

QString AsResult(const QString& read, const QVariant& fallback) {
    // Fallback enters here only for an empty text; GetSettingDefault uses this by passing an empty
    // default for a key the table lacks.
    if (read.isEmpty()) return StoredText(fallback);
    const QString text = CutAtNul(read);
    // The number is written back in the user's format, so callers have to convert it with a
    // function that follows that format.
    if (IsNumber(fallback)) return VB::NumberText(VB::Val(text));
    return text;
}

void CantFindDefault(const QString& key, const QString& title) {
    MsgBox(QStringLiteral("Can't find default for ") + key, vbCritical, title);
}

}  // namespace

QString GetSetting(const QString& key, const QVariant& fallback) {
    const SettingsCatalog& catalog = Installed(gSettingsCatalog);
    QString read;
    if (!catalog.IsOpen()) {
        // Start-up reads the database's own name before any database is open.
        if (key != kDatabaseNameKey) {
            CantFindDefault(key, QStringLiteral("Element missing in INI file."));
            // The ini file is not consulted here, even if it holds the key.
            return StoredText(fallback);
        }
        read = IniRead(kConfigurerSection, key, StoredText(fallback));
    } else if (const std::optional<SettingsCatalog::Entry> entry = catalog.Find(key)) {
        // The table's default goes in as the answer for a missing key, which is how it wins over
        // fallback.
        read = IniRead(entry->section, key, entry->defaultText);
    } else {
        // A key the table lacks is still read, without a message box, from the section
        // "Configurer"; SaveSetting refuses such a key.
        read = IniRead(kConfigurerSection, key, StoredText(fallback));
    }
    return AsResult(read, fallback);
}

QString GetSettingDefault(const QString& key, const QVariant& fallback) {
    QString defaultText;
    if (const std::optional<SettingsCatalog::Entry> entry = Installed(gSettingsCatalog).Find(key))
        defaultText = entry->defaultText;
    return AsResult(defaultText, fallback);
}

void SaveSetting(const QString& key, const QVariant& value) {
    const SettingsCatalog& catalog = Installed(gSettingsCatalog);
    if (!catalog.IsOpen()) return;
    const std::optional<SettingsCatalog::Entry> entry = catalog.Find(key);
    if (!entry) {
        CantFindDefault(key, QStringLiteral("INI File Error"));
        return;
    }
    const QString text = StoredText(value);
    Platform::IniFile ini(gIniFilePath);
    // With a default of "True", saving false writes "False" and saving true afterwards removes the
    // key. Merely skipping the write would leave the old "False" in force.
    if (text != entry->defaultText)
        ini.Write(entry->section, key, text);
    else
        ini.RemoveKey(entry->section, key);
}

void DeleteSetting(const QString& key) {
    const SettingsCatalog& catalog = Installed(gSettingsCatalog);
    try {
        if (!catalog.IsOpen()) return;
        const std::optional<SettingsCatalog::Entry> entry = catalog.Find(key);
        if (!entry) {
            CantFindDefault(key, QStringLiteral("INI File Error"));
            return;
        }
        // With the key gone, the next GetSetting gives the table's default again.
        Platform::IniFile(gIniFilePath).RemoveKey(entry->section, key);
    } catch (...) {
        // Removing a key is never worth an error: the radio command tables call it freely.
    }
}

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& fileSuffix) {
    // No catalog is involved, so this also works before the database is open, and a caller can
    // tell a key missing from the file from one that holds its default. The suffix is appended to
    // the whole path, after the ".ini".
    return CutAtNul(Platform::IniFile(gIniFilePath + fileSuffix).Read(section, key, defaultValue));
}

}  // namespace CommonWithVemb

namespace TovoLoggerCommon {

void SetIniFilePath() {
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself. Joining the rest with blanks puts an unquoted path
    // such as "D:/My Logs/a.ini" together again.
    if (!args.isEmpty()) args.removeFirst();
    SetIniFilePath(args.join(QLatin1Char(' ')));
}

void SetIniFilePath(const QString& commandLine) {
    const QString folder = Platform::DataFolder();
    QString path;
    if (commandLine.isEmpty())
        path = folder + QLatin1Char('/') + kIniFileName;
    else if (!commandLine.contains(QLatin1Char('/')) && !commandLine.contains(QLatin1Char('\\')))
        path = folder + QLatin1Char('/') + commandLine;
    else
        path = commandLine;
    // A mistyped path falls back to the usual file; one ending in the usual name is a new
    // settings file that the first write creates.
    if (path.size() >= kIniFileName.size() && !path.endsWith(kIniFileName) && !SharedCode::FileExists(path)) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("The *.ini file does not exist: ") + path);
        // The start goes on with the usual file; the log entry is the only sign that the requested
        // one was not used.
        path = folder + QLatin1Char('/') + kIniFileName;
    }
    gIniFilePath = path;
}

}  // namespace TovoLoggerCommon
