-- Rela2.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- CashReportLineRecord: the work table of the cash reports, one line per cash entry of a print's
-- period. Each print makes this table in a private database of its own (PrintWork); the file
-- itself is installed and left unused (a folder of an earlier version may keep the lines of its
-- last print in it). A1 is the entry's date (ISO); DI/DF the period laid out "5/12/2024"; DE/CR
-- the amount of a debit or a credit line as amount text ("0,00" on the other side); L "D" or "C".
CREATE TABLE Rela2 (
    CODIGO TEXT,
    A1     TEXT,
    A2     TEXT COLLATE UNICASE,
    A3     TEXT COLLATE UNICASE,
    A4     TEXT COLLATE UNICASE,
    A6     TEXT COLLATE UNICASE,
    DI     TEXT,
    DF     TEXT,
    NOME   TEXT COLLATE UNICASE,
    SALDO  TEXT,
    DE     TEXT NOT NULL DEFAULT '0,00',
    CR     TEXT NOT NULL DEFAULT '0,00',
    L      TEXT
);
CREATE INDEX Rela2_data ON Rela2 (A1);
