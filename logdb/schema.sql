-- The log database: every table, column, key and index of the current schema.
-- A new database is made from this text and seed.sql (CreateTemplateDatabase).
-- Texts compare without regard to case (COLLATE NOCASE); date-times are UTC text
-- 'YYYY-MM-DD HH:MM:SS'; yes/no columns hold 0 and 1; widths of texts are in the declared
-- types for readers of the schema (the engine stores any length).

-- One row per contact or QTC of any log; log -1 holds deleted contacts.
CREATE TABLE ZUZOR (
    TS TEXT COLLATE NOCASE DEFAULT '1900-01-01 00:00:00',
    Call TEXT COLLATE NOCASE,
    Freq DOUBLE,
    QSXFreq DOUBLE,
    Mode TEXT COLLATE NOCASE,
    ContestName TEXT COLLATE NOCASE,
    SNT TEXT COLLATE NOCASE,
    RCV TEXT(15) COLLATE NOCASE,
    CountryPrefix TEXT COLLATE NOCASE,
    StationPrefix TEXT(15) COLLATE NOCASE,
    QTH TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Comment TEXT COLLATE NOCASE,
    NR SMALLINT,
    Sect TEXT(8) COLLATE NOCASE,
    Prec TEXT COLLATE NOCASE,
    CK SMALLINT,
    ZN SMALLINT,
    SentNR INTEGER,
    Points INTEGER,
    IsMultiplier1 SMALLINT,
    IsMultiplier2 SMALLINT,
    IsMultiplier3 SMALLINT,
    Power TEXT COLLATE NOCASE,
    Band REAL,
    WPXPrefix TEXT COLLATE NOCASE,
    Exchange1 TEXT(20) COLLATE NOCASE,
    RadioNr SMALLINT,
    Operator TEXT(20) COLLATE NOCASE,
    GridSquare TEXT(6) COLLATE NOCASE,
    ContestNR SMALLINT,
    MiscText TEXT(20) COLLATE NOCASE,
    Continent TEXT(2) COLLATE NOCASE,
    IsRunQSO BOOLEAN NOT NULL DEFAULT 0,
    ContactType TEXT(1) COLLATE NOCASE,
    RoverLocation TEXT(10) COLLATE NOCASE,
    RadioInterfaced SMALLINT,
    NetworkedCompNr SMALLINT,
    Run1Run2 TINYINT NOT NULL DEFAULT 1
);
-- Duplicates "are caused by duplicate timestamp and call".
CREATE UNIQUE INDEX PrimaryKey ON ZUZOR (TS, Call);
CREATE INDEX ZNIndex ON ZUZOR (ZN) WHERE ZN IS NOT NULL;
CREATE INDEX ZUZORLog ON ZUZOR (ContestNR, Call);

-- One row per log.
CREATE TABLE ContestInstance (
    ContestID INTEGER PRIMARY KEY AUTOINCREMENT,
    ContestName TEXT COLLATE NOCASE,
    StartDate TEXT COLLATE NOCASE,
    OperatorCategory TEXT COLLATE NOCASE,
    BandCategory TEXT COLLATE NOCASE,
    PowerCategory TEXT COLLATE NOCASE,
    ModeCategory TEXT COLLATE NOCASE,
    OverlayCategory TEXT COLLATE NOCASE,
    TransmitterCategory TEXT(20) COLLATE NOCASE,
    AssistedCategory TEXT(20) COLLATE NOCASE,
    StationCategory TEXT(20) COLLATE NOCASE,
    TimeCategory TEXT(20) COLLATE NOCASE,
    ClaimedScore NUMERIC,
    Operators TEXT COLLATE NOCASE,
    SentExchange TEXT(50) COLLATE NOCASE,
    Soapbox TEXT COLLATE NOCASE,
    SubType TEXT(9) COLLATE NOCASE,
    ContestNR SMALLINT
);

-- One row per contest type, keyed by its upper-case short name.
CREATE TABLE Contest (
    Name TEXT COLLATE NOCASE UNIQUE,
    DisplayName TEXT COLLATE NOCASE,
    CabrilloName TEXT COLLATE NOCASE,
    Mode TEXT COLLATE NOCASE,
    DupeType SMALLINT,
    Multiplier1Name TEXT(15) COLLATE NOCASE,
    Multiplier2Name TEXT(15) COLLATE NOCASE,
    Multiplier3Name TEXT(15) COLLATE NOCASE,
    Period SMALLINT,
    PointsPerContact SMALLINT,
    MasterDTA TEXT(255) COLLATE NOCASE,
    CWMessages TEXT(255) COLLATE NOCASE,
    SSBMessages TEXT(255) COLLATE NOCASE,
    DigiMessages TEXT(255) COLLATE NOCASE,
    CabrilloVersion TEXT(20) COLLATE NOCASE
);

-- The own station, one row.
CREATE TABLE Station (
    Call TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Street1 TEXT COLLATE NOCASE,
    Street2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT(8) COLLATE NOCASE,
    Zip TEXT(25) COLLATE NOCASE,
    Country TEXT COLLATE NOCASE,
    PacketNode TEXT COLLATE NOCASE,
    GridSquare TEXT COLLATE NOCASE,
    LicenseClass TEXT COLLATE NOCASE,
    ARRLSection TEXT COLLATE NOCASE,
    Club TEXT COLLATE NOCASE,
    Latitude DOUBLE,
    Longitude DOUBLE,
    IARUZone SMALLINT,
    CQZone TINYINT NOT NULL DEFAULT 0,
    RoverQTH TEXT(10) COLLATE NOCASE,
    STXeq TEXT(50) COLLATE NOCASE,
    SPowe TEXT(20) COLLATE NOCASE,
    SAnte TEXT(30) COLLATE NOCASE,
    SAntH1 TEXT(15) COLLATE NOCASE,
    SAntH2 TEXT(15) COLLATE NOCASE
);

-- Typed lists; lists are read in AutoNR order.
CREATE TABLE Lookup (
    AutoNR INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    Type TEXT COLLATE NOCASE,
    Key TEXT(255) COLLATE NOCASE,
    Abbreviation TEXT COLLATE NOCASE,
    SubType TEXT(9) COLLATE NOCASE
);
CREATE UNIQUE INDEX TripleIndex ON Lookup (Type, Abbreviation, AutoNR);

-- Countries and prefixes from the country file.
CREATE TABLE CTYDAT (
    MasterPrefix TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    CQZone SMALLINT,
    IARUZone SMALLINT,
    Continent TEXT COLLATE NOCASE,
    Latitude DOUBLE,
    Longitude DOUBLE,
    GMTCorrection DOUBLE,
    IsStarred TINYINT
);

CREATE TABLE Prefixes (
    Prefix TEXT COLLATE NOCASE,
    MasterPrefix TEXT COLLATE NOCASE,
    IsCall BOOLEAN NOT NULL DEFAULT 0,
    CQZone TINYINT,
    IARUZone TINYINT,
    IsStarred TINYINT
);
CREATE INDEX Prefix ON Prefixes (Prefix);

-- Zone exceptions of single prefixes and calls.
CREATE TABLE CtyPrefix (
    Prefix TEXT COLLATE NOCASE,
    MasterPrefix TEXT COLLATE NOCASE,
    IsCall BOOLEAN NOT NULL DEFAULT 0,
    CQZone TINYINT,
    IARUZone TINYINT,
    CONSTRAINT PKContstraint PRIMARY KEY (MasterPrefix, Prefix)
);

-- Call history.
CREATE TABLE CallHist (
    Call CHAR(15) COLLATE NOCASE NOT NULL CONSTRAINT PKContstraint PRIMARY KEY,
    Locator1 CHAR(6) COLLATE NOCASE,
    Locator2 CHAR(6) COLLATE NOCASE,
    Name CHAR(20) COLLATE NOCASE,
    CK SMALLINT,
    Sect TEXT(8) COLLATE NOCASE,
    State TEXT(8) COLLATE NOCASE,
    BirthDate TEXT COLLATE NOCASE,
    Exchange1 TEXT(20) COLLATE NOCASE,
    MiscText TEXT(20) COLLATE NOCASE,
    UserText TEXT(60) COLLATE NOCASE,
    LastUpdateNote TEXT(40) COLLATE NOCASE
);
CREATE INDEX Locator1 ON CallHist (Locator1) WHERE Locator1 IS NOT NULL;
CREATE INDEX Locator2 ON CallHist (Locator2) WHERE Locator2 IS NOT NULL;
CREATE INDEX CK ON CallHist (CK) WHERE CK IS NOT NULL;
CREATE INDEX Sect ON CallHist (Sect) WHERE Sect IS NOT NULL;
CREATE INDEX State ON CallHist (State) WHERE State IS NOT NULL;
CREATE INDEX Birthdate ON CallHist (BirthDate) WHERE BirthDate IS NOT NULL;
CREATE INDEX Exchange1 ON CallHist (Exchange1) WHERE Exchange1 IS NOT NULL;
CREATE INDEX MiscText ON CallHist (MiscText) WHERE MiscText IS NOT NULL;
CREATE INDEX UserText ON CallHist (UserText) WHERE UserText IS NOT NULL;
CREATE INDEX Name ON CallHist (Name) WHERE Name IS NOT NULL;

CREATE TABLE CallHistFileName (
    Name TEXT(10) COLLATE NOCASE,
    SubType TEXT(9) COLLATE NOCASE,
    HistFileName TEXT(255) COLLATE NOCASE
);

-- Settings defaults of this database.
CREATE TABLE Settings (
    Keyy TEXT(30) COLLATE NOCASE NOT NULL CONSTRAINT PKContstraint PRIMARY KEY,
    Section TEXT(20) COLLATE NOCASE NOT NULL,
    "Default" TEXT(50) COLLATE NOCASE
);

-- Antenna outputs, rows 0-15.
CREATE TABLE Antennas (
    Code INTEGER,
    Antenna TEXT COLLATE NOCASE,
    Bands TEXT COLLATE NOCASE,
    Ports TEXT(255) COLLATE NOCASE,
    Offset TEXT(255) COLLATE NOCASE,
    Bidirectional BOOLEAN NOT NULL DEFAULT 0
);

-- Remembered frequency per radio and mode.
CREATE TABLE BandModeFrequency (
    RadioNr SMALLINT,
    Mode TEXT COLLATE NOCASE,
    Frequency DOUBLE
);

CREATE TABLE PacketSpots (
    Call TEXT COLLATE NOCASE,
    TS TEXT COLLATE NOCASE,
    Freq DOUBLE,
    QSXFreq DOUBLE,
    Comment TEXT COLLATE NOCASE,
    Spotter TEXT COLLATE NOCASE,
    Bearing DOUBLE,
    CountryPrefix TEXT COLLATE NOCASE,
    Sect TEXT(8) COLLATE NOCASE,
    ZN TINYINT,
    Exchange1 TEXT(20) COLLATE NOCASE,
    GridSquare TEXT(6) COLLATE NOCASE,
    MiscText TEXT(20) COLLATE NOCASE,
    Continent TEXT(2) COLLATE NOCASE,
    Name TEXT(20) COLLATE NOCASE,
    NR INTEGER,
    SunRise REAL,
    SunSet REAL
);

CREATE TABLE PacketSpotTest (
    Call TEXT COLLATE NOCASE,
    TS TEXT COLLATE NOCASE,
    Freq DOUBLE,
    QSXFreq DOUBLE,
    Comment TEXT COLLATE NOCASE,
    Spotter TEXT COLLATE NOCASE,
    Bearing DOUBLE,
    CountryPrefix TEXT COLLATE NOCASE,
    Sect TEXT(8) COLLATE NOCASE,
    ZN TINYINT,
    Exchange1 TEXT(20) COLLATE NOCASE,
    GridSquare TEXT(6) COLLATE NOCASE,
    MiscText TEXT(20) COLLATE NOCASE,
    Continent TEXT(2) COLLATE NOCASE,
    Name TEXT(20) COLLATE NOCASE,
    NR INTEGER,
    SunRise REAL,
    SunSet REAL
);

-- Calls of the entry window's self-test.
CREATE TABLE TestCalls (
    CallSign TEXT COLLATE NOCASE
);

-- The contacts of the current log; replaced whenever the current log changes.
CREATE VIEW CurrentContest AS SELECT ZUZOR.rowid AS __rowid, ZUZOR.* FROM ZUZOR WHERE ContestNR = 0;
