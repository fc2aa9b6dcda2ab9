-- TMP6.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- The lines of a car-wash order report, the list's cells as shown: A1 number, A2 model, A3 plate,
-- A4 client, A5 value, A6 status. Each report makes this table in a private database of its own
-- (PrintWork); the file itself is installed and left unused.
CREATE TABLE TMP (
    A1 TEXT,
    A2 TEXT,
    A3 TEXT,
    A4 TEXT,
    A5 TEXT,
    A6 TEXT
);
