-- conveni.mdb: the agreements with partner businesses, one row per name.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
-- A1: the agreement's name, the key; X1: the named special price table it uses.
CREATE TABLE CADA (
    A1 TEXT COLLATE UNICASE,
    X1 TEXT COLLATE UNICASE,
    a2 TEXT,
    a3 TEXT,
    a4 TEXT,
    a5 TEXT,
    a6 TEXT,
    a7 TEXT,
    a8 TEXT,
    a9 TEXT,
    a10 TEXT,
    a11 TEXT,
    a12 TEXT,
    a13 TEXT,
    a15 TEXT,
    a16 TEXT,
    a17 TEXT
);
CREATE INDEX CADA_name ON CADA (A1);
