-- Caixa.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;

-- The cash book: one row per movement of money. A1 is the date stored ISO yyyy-mm-dd so that
-- ranges compare; A5 the amount, never negative, as text with a decimal comma; the sign comes
-- from A2 ("Crédito" / "Débito"). Fields a writer does not set stay NULL.
CREATE TABLE Cada (
    codigo TEXT NOT NULL UNIQUE,
    A1     TEXT,
    A2     TEXT COLLATE UNICASE,
    A3     TEXT COLLATE UNICASE,
    A4     TEXT COLLATE UNICASE,
    A5     TEXT,
    A6     TEXT COLLATE UNICASE,
    PLANO  TEXT COLLATE UNICASE,
    NOME   TEXT COLLATE UNICASE,
    X1     TEXT COLLATE UNICASE
);
CREATE INDEX Cada_numero ON Cada (CAST(codigo AS INTEGER));
CREATE INDEX Cada_data ON Cada (A1);
CREATE INDEX Cada_documento ON Cada (A3);
CREATE INDEX Cada_forma ON Cada (A4);
