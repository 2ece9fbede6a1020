#pragma once
// New log databases are made from the template: the schema and the seed rows, kept as SQL text.

#include <QString>
#include <QStringList>

namespace DBInterface {

// The club of the template's station row; a database still carrying it asks the operator to
// check the club.
inline const QString kTemplateClubName = QStringLiteral("Tovo Logger Users Group");
// The own call of the template's station row.
inline const QString kTemplateCall = QStringLiteral("QQ0QQQ");

QString TemplateSchemaSql();
QString TemplateSeedSql();

// The statements of the template's schema, comments removed, in order.
QStringList TemplateSchemaStatements();
// The template's CREATE TABLE statement of a table, followed by its CREATE INDEX statements.
QStringList TemplateTableStatements(const QString& table);

// Makes a new log database file from the template; fails when the file exists. The file
// appears complete or not at all. With a country file given that can be read, the database
// holds its country list (and its date) from the start, imported in the same transaction; a
// country file that is missing or refused leaves the country tables empty.
void CreateTemplateDatabase(const QString& path, const QString& countryFile = {});

}  // namespace DBInterface
