-- mensa.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Counted entries of monthly customers' plates: data is the day of entry stored ISO yyyy-mm-dd
-- so that the month's count is a range; qt is always 1.
CREATE TABLE cada (
    data    TEXT,
    entrada TEXT,
    placa   TEXT COLLATE UNICASE,
    qt      INTEGER
);
CREATE INDEX cada_placa ON cada (placa, data);
