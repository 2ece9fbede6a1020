-- The rows a new log database starts with.

-- The own station: a placeholder call until the operator enters the real one.
INSERT INTO Station (Call, Name, Club, Latitude, Longitude, IARUZone, CQZone)
VALUES ('QQ0QQQ', '', 'Tovo Logger Users Group', 0, 0, 0, 0);

-- The first log.
INSERT INTO ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, PowerCategory, ModeCategory,
                             OverlayCategory, SentExchange, Operators, ContestNR)
VALUES ('DX', '1900-01-01 00:00:00', 'SINGLE-OP', 'ALL', 'HIGH', 'MIXED', 'N/A', '001', ' ', 0);

-- The contests whose rules do not register them at every start; their rules rewrite these rows
-- when the contest is loaded (the multiplier follows the own station's side then).
INSERT INTO Contest (Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name,
                     Multiplier3Name, Period, PointsPerContact, CabrilloVersion) VALUES
    ('ARRLDXCW', 'ARRL DX CW', 'ARRL-DX-CW', 'CW', 2, 'Sect', 'N/A', 'N/A', 2, 3, '3.0'),
    ('ARRLDXSSB', 'ARRL DX SSB', 'ARRL-DX-SSB', 'SSB', 2, 'Sect', 'N/A', 'N/A', 2, 3, '3.0'),
    ('SSCW', 'ARRL SS CW', 'ARRL-SS-CW', 'CW', 1, 'Sect', 'N/A', 'N/A', 2, 2, '3.0'),
    ('SSSSB', 'ARRL SS SSB', 'ARRL-SS-SSB', 'SSB', 1, 'Sect', 'N/A', 'N/A', 2, 2, '3.0'),
    ('FD', 'Field Day', 'ARRL-FIELD-DAY', 'Both', 3, 'N/A', 'N/A', 'N/A', 2, 1, '3.0'),
    ('ARRL10M', 'ARRL 10M Contest', 'ARRL-10', 'Both', 3, 'CountryPrefix', 'N/A', 'N/A', 2, 1, '3.0');
INSERT INTO Contest (Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name,
                     Multiplier3Name, Period, PointsPerContact, CabrilloVersion) VALUES
    ('ALLASIACW', 'AA CW', 'AA-CW', 'CW', 2, 'WPXPrefix', 'N/A', 'N/A', 2, 1, '2.0'),
    ('ALLASIASSB', 'AA SSB', 'AA-SSB', 'SSB', 2, 'WPXPrefix', 'N/A', 'N/A', 2, 1, '2.0');

-- Antenna outputs 0-15.
INSERT INTO Antennas (Code, Antenna, Bands) VALUES
    (0, '', ''), (1, '', ''), (2, '', ''), (3, '', ''), (4, '', ''), (5, '', ''), (6, '', ''), (7, '', ''),
    (8, '', ''), (9, '', ''), (10, '', ''), (11, '', ''), (12, '', ''), (13, '', ''), (14, '', ''), (15, '', '');

-- Packet and telnet buttons; "Tovo" becomes the own call when the station data are saved,
-- and the CONN button the connect command of the chosen node.
INSERT INTO Lookup (Type, Key, Abbreviation) VALUES
    ('PACKET', 'Tovo', 'Tovo'),
    ('PACKET', 'C NODE', 'CONN'),
    ('PACKET', 'SH/DX', 'SH/DX'),
    ('PACKET', 'SH/DX/30', 'SH/DX/30'),
    ('PACKET', 'SH/WWV', 'SH/WWV'),
    ('PACKET', 'SH/USERS', 'SH/USERS'),
    ('PACKET', 'BYE', 'BYE');

-- The cluster nodes: one example node on this computer; the operator adds the real ones.
INSERT INTO Lookup (Type, Key, Abbreviation) VALUES
    ('NODE', '127.0.0.1:7300', 'Local node');

-- Test spots: typing LOADSPOTS copies them into the spot table with the current time, so the
-- band maps and spot lists can be tried without a cluster.
INSERT INTO PacketSpotTest (Call, TS, Freq, Comment, Spotter) VALUES
    ('DL1ABC', '2000-01-01 00:00:00', 1825.5, 'CQ', 'TEST-1'),
    ('G3ABC', '2000-01-01 00:00:00', 3512.0, 'CW 25 WPM', 'TEST-1'),
    ('K1ABC', '2000-01-01 00:00:00', 3795.0, 'SSB', 'TEST-2'),
    ('JA1ABC', '2000-01-01 00:00:00', 7004.5, 'CQ TEST', 'TEST-2'),
    ('VK2ABC', '2000-01-01 00:00:00', 7150.0, 'SSB', 'TEST-3'),
    ('PY2ABC', '2000-01-01 00:00:00', 10105.0, 'CW', 'TEST-3'),
    ('ZS6ABC', '2000-01-01 00:00:00', 14025.0, 'CQ TEST', 'TEST-1'),
    ('VE3ABC', '2000-01-01 00:00:00', 14080.0, 'RTTY', 'TEST-2'),
    ('UA3ABC', '2000-01-01 00:00:00', 14205.0, 'SSB', 'TEST-3'),
    ('EA8ABC', '2000-01-01 00:00:00', 18075.0, 'CW', 'TEST-1'),
    ('LU1ABC', '2000-01-01 00:00:00', 21012.0, 'CQ TEST', 'TEST-2'),
    ('W6ABC', '2000-01-01 00:00:00', 21300.0, 'SSB', 'TEST-3'),
    ('ZL2ABC', '2000-01-01 00:00:00', 24895.0, 'CW', 'TEST-1'),
    ('OH2ABC', '2000-01-01 00:00:00', 28015.0, 'CQ TEST', 'TEST-2'),
    ('9A1ABC', '2000-01-01 00:00:00', 28450.0, 'SSB', 'TEST-3');
