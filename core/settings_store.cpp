#include "core/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <optional>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/globals.h"
#include "logdb/settings_table.h"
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
    if (read.isEmpty()) return StoredText(fallback);
    const QString text = CutAtNul(read);
    if (IsNumber(fallback)) return VB::NumberText(VB::Val(text));
    return text;
}

void CantFindDefault(const QString& key, const QString& title) {
    MsgBox(QStringLiteral("Can't find default for ") + key, vbCritical, title);
}

}  // namespace

QString GetSetting(const QString& key, const QVariant& fallback) {
    DBInterface::Recordset rs = DBInterface::OpenSettingsRow(key);
    QString read;
    if (!rs.IsOpen()) {
        // Start-up reads the database's own name before any database is open.
        if (key != kDatabaseNameKey) {
            CantFindDefault(key, QStringLiteral("Element missing in INI file."));
            return StoredText(fallback);
        }
        read = IniRead(kConfigurerSection, key, StoredText(fallback));
    } else if (rs.Eof()) {
        read = IniRead(kConfigurerSection, key, StoredText(fallback));
    } else {
        read = IniRead(rs.Field(QStringLiteral("Section")).toString(), key,
                       rs.Field(QStringLiteral("Default")).toString());
        rs.Close();
    }
    return AsResult(read, fallback);
}

QString GetSettingDefault(const QString& key, const QVariant& fallback) {
    DBInterface::Recordset rs = DBInterface::OpenSettingsRow(key);
    QString defaultText;
    if (rs.IsOpen() && !rs.Eof()) defaultText = rs.Field(QStringLiteral("Default")).toString();
    return AsResult(defaultText, fallback);
}

void SaveSetting(const QString& key, const QVariant& value) {
    DBInterface::Recordset rs = DBInterface::OpenSettingsRow(key);
    if (!rs.IsOpen()) return;
    if (rs.Eof()) {
        CantFindDefault(key, QStringLiteral("INI File Error"));
        return;
    }
    const QString text = StoredText(value);
    const QString section = rs.Field(QStringLiteral("Section")).toString();
    const QString defaultText = rs.Field(QStringLiteral("Default")).toString();
    rs.Close();
    Platform::IniFile ini(gIniFilePath);
    if (text != defaultText)
        ini.Write(section, key, text);
    else
        ini.RemoveKey(section, key);
}

void DeleteSetting(const QString& key) {
    try {
        DBInterface::Recordset rs = DBInterface::OpenSettingsRow(key);
        if (!rs.IsOpen()) return;
        if (rs.Eof()) {
            CantFindDefault(key, QStringLiteral("INI File Error"));
            return;
        }
        const QString section = rs.Field(QStringLiteral("Section")).toString();
        rs.Close();
        Platform::IniFile(gIniFilePath).RemoveKey(section, key);
    } catch (...) {
        // Removing a key is never worth an error: the radio command tables call it freely.
    }
}

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& fileSuffix) {
    return CutAtNul(Platform::IniFile(gIniFilePath + fileSuffix).Read(section, key, defaultValue));
}

}  // namespace CommonWithVemb

namespace TovoLoggerCommon {

namespace {

QString DataFolderPath(const QString& name) { return Platform::DataFolder() + QLatin1Char('/') + name; }

// The fields of a line of "Default Settings.txt": tabs count as blanks, fields are split at
// commas and trimmed of blanks. std::nullopt for a comment line (";" first) and for a blank
// line: a stray empty line must not end the load and cost the table its version row.
std::optional<QStringList> SettingsFields(QString line) {
    if (line.startsWith(QLatin1Char(';'))) return std::nullopt;
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (VB::Trim(line).isEmpty()) return std::nullopt;
    QStringList fields = line.split(QLatin1Char(','));
    for (QString& f : fields) f = VB::Trim(f);
    return fields;
}

void OpenDefaultSettings(QFile& file) {
    file.setFileName(DataFolderPath(kDefaultSettingsFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw FileError::NotFound(file.fileName());
}

void RequireFields(const QStringList& fields, int count) {
    if (fields.size() < count) throw SubscriptOutOfRangeError();
}

}  // namespace

void SetIniFilePath() {
    QStringList args = QCoreApplication::arguments();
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
        path = folder + QLatin1Char('/') + kIniFileName;
    }
    gIniFilePath = path;
}

void LoadDefaultSettings() {
    auto load = [] {
        QFile file;
        OpenDefaultSettings(file);
        if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
        DBInterface::Database& db = *DBInterface::gLogDatabase;
        const QString insert =
            QStringLiteral("Insert into Settings (Section, Keyy, \"Default\") values (?, ?, ?)");
        // One transaction for speed; a failure still keeps the rows written before it.
        DBInterface::Transaction transaction(db);
        try {
            db.Execute(QStringLiteral("Delete from Settings"));
            std::optional<QVariantList> versionRow;
            QTextStream in(&file);
            while (!in.atEnd()) {
                const std::optional<QStringList> fields = SettingsFields(in.readLine());
                if (!fields) continue;
                RequireFields(*fields, 3);
                const QVariantList row{(*fields)[0], (*fields)[1], (*fields)[2]};
                if ((*fields)[0] == QLatin1String("General") && (*fields)[1] == QLatin1String("Version"))
                    versionRow = row;
                else
                    db.Execute(insert, row);
            }
            if (versionRow) db.Execute(insert, *versionRow);
        } catch (...) {
            transaction.Commit();
            throw;
        }
        transaction.Commit();
    };
    if (!CommonWithVemb::IsCompiled()) {
        load();
        return;
    }
    try {
        load();
    } catch (...) {
        // The table stays without its version row, so the next start loads it again.
    }
}

int DefaultSettingsVersion() {
    auto read = []() -> int {
        QFile file;
        OpenDefaultSettings(file);
        QTextStream in(&file);
        while (!in.atEnd()) {
            const std::optional<QStringList> fields = SettingsFields(in.readLine());
            if (!fields) continue;
            RequireFields(*fields, 2);
            if ((*fields)[0].toUpper() != QLatin1String("GENERAL") || (*fields)[1].toUpper() != QLatin1String("VERSION"))
                continue;
            RequireFields(*fields, 3);
            const QString version = (*fields)[2];
            return VB::IsNumeric(version) ? VB::CInt(VB::CDbl(version)) : 0;
        }
        return 0;
    };
    if (!CommonWithVemb::IsCompiled()) return read();
    try {
        return read();
    } catch (...) {
        return 0;
    }
}

}  // namespace TovoLoggerCommon
