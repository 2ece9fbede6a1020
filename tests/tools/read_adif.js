// Reads an ADIF file with the published adif-parser-ts package and prints its records as one
// JSON array (field names lower case). The file's bytes are read as Latin-1, one character per
// byte, so the tags' lengths count as the file counts them.
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const text = fs.readFileSync(process.argv[2], 'latin1');
const parsed = AdifParser.parseAdi(text);
process.stdout.write(JSON.stringify({ header: parsed.header || {}, records: parsed.records || [] }));
