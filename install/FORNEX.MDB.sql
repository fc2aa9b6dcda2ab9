-- FORNEX.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- The supplier register: one row per supplier. a1 the code, six digits or more, zero-padded;
-- a2 the company name (not unique, letter case ignored when looked up); a4 the registration date
-- as dd/mm/yyyy text; a8 the CNPJ or CPF, digits only. Every other field is free text.
CREATE TABLE CLI (
    a1  TEXT NOT NULL UNIQUE,
    a2  TEXT COLLATE UNICASE,
    a3  TEXT,
    a4  TEXT,
    a5  TEXT,
    a6  TEXT,
    a7  TEXT,
    a8  TEXT,
    a9  TEXT,
    a10 TEXT,
    a11 TEXT,
    a14 TEXT,
    a15 TEXT,
    a16 TEXT,
    a17 TEXT,
    a18 TEXT,
    a19 TEXT,
    a20 TEXT,
    a21 TEXT,
    a24 TEXT,
    a34 TEXT
);
CREATE INDEX CLI_codigo ON CLI (CAST(a1 AS INTEGER));
CREATE INDEX CLI_nome ON CLI (a2);
