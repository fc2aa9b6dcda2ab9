-- Contas.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Bills to pay (and to receive): one row per bill. CODIGO the control number, six digits or more,
-- zero-padded. D2 issue date, D3 due date and PG payment date are stored ISO yyyy-mm-dd so that
-- ranges compare and sort; amounts (D5, VP, G3) are text with a decimal comma. D1 "Pagar" or
-- "Receber" and BX "A" open / "F" settled compare exactly; the document number D4 ignores letter
-- case. D8 and D10 are never given a value by the entry.
CREATE TABLE CADA (
    CODIGO TEXT NOT NULL UNIQUE,
    D1     TEXT,
    D2     TEXT,
    D3     TEXT,
    D4     TEXT COLLATE UNICASE,
    D5     TEXT,
    D6     TEXT,
    D7     TEXT,
    D8     TEXT,
    D9     TEXT,
    D10    TEXT,
    BX     TEXT,
    VP     TEXT,
    DVP    TEXT,
    G1     TEXT,
    G2     TEXT,
    G3     TEXT,
    PG     TEXT
);
CREATE INDEX CADA_numero ON CADA (CAST(CODIGO AS INTEGER));
CREATE INDEX CADA_abertas ON CADA (BX, D1, D3);
CREATE INDEX CADA_documento ON CADA (D4);
