-- t2.MDB: the named special price tables, one row per table name and minute of stay.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
-- a1: length of stay "hh:mm"; a2: its price as typed; a3: the table's name.
CREATE TABLE a1 (
    a1 TEXT,
    a2 TEXT,
    a3 TEXT COLLATE UNICASE
);
CREATE UNIQUE INDEX a1_table_stay ON a1 (a3, a1);
