-- The rows a new log database starts with.

-- The own station: a placeholder call until the operator enters the real one.
INSERT INTO Station (Call, Name, Club, Latitude, Longitude, IARUZone, CQZone)
VALUES ('QQ0QQQ', '', 'Tovo Logger Users Group', 0, 0, 0, 0);

-- The first log.
INSERT INTO ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, PowerCategory, ModeCategory,
                             OverlayCategory, SentExchange, Operators, ContestNR)
VALUES ('DX', '1900-01-01 00:00:00', 'SINGLE-OP', 'ALL', 'HIGH', 'MIXED', 'N/A', '001', ' ', 0);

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
