-- t1.MDB: the general price table, one row per minute of stay.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
-- a1: length of stay "hh:mm" (hours with at least two digits), the key; a2: its price as typed.
CREATE TABLE a1 (
    a1 TEXT,
    a2 TEXT
);
CREATE UNIQUE INDEX a1_stay ON a1 (a1);
