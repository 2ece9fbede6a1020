#include "logdb/settings_table.h"

#include "core/settings_store.h"
#include "logdb/globals.h"

namespace DBInterface {

Recordset OpenSettingsRow(const QString& key, const QString& section) {
    if (!gLogDatabase) return {};
    if (section.isEmpty())
        return gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings where Keyy = ?"),
                                           RecordsetKind::Snapshot, {key});
    return gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings where Keyy = ? and Section = ?"),
                                       RecordsetKind::Snapshot, {key, section});
}

void ResetSettingsToDefaults() {
    if (!gLogDatabase) return;
    Recordset rs = gLogDatabase->OpenRecordset(QStringLiteral("Select * from Settings order by rowid"),
                                               RecordsetKind::Snapshot);
    while (!rs.Eof()) {
        CommonWithVemb::SaveSetting(rs.Field(QStringLiteral("Keyy")).toString(),
                                    rs.Field(QStringLiteral("Default")).toString());
        rs.MoveNext();
    }
}

}  // namespace DBInterface
