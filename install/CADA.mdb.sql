-- CADA.mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 2;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Gate: tickets (one row per vehicle stay or monthly-fee receipt), the gate cash lines and the
-- monthly customers. Exit time A4 is '' while the vehicle is in the car park and NULL on a fee
-- receipt (type "5"); D is the date text dd/mm/yyyy. Amounts are text with a decimal comma.
CREATE TABLE PEDIDO (
    Codigo TEXT NOT NULL UNIQUE,
    A1     TEXT COLLATE UNICASE,
    A2     TEXT,
    A4     TEXT,
    A7     TEXT,
    A10    TEXT COLLATE UNICASE,
    A11    TEXT,
    D      TEXT,
    x1     TEXT COLLATE UNICASE,
    x2     TEXT COLLATE UNICASE,
    ope    TEXT COLLATE UNICASE
);
CREATE INDEX PEDIDO_numero ON PEDIDO (CAST(Codigo AS INTEGER));
CREATE INDEX PEDIDO_placa ON PEDIDO (A1, CAST(Codigo AS INTEGER));
CREATE INDEX PEDIDO_saida ON PEDIDO (A4, CAST(Codigo AS INTEGER));
CREATE INDEX PEDIDO_tipo ON PEDIDO (A11, CAST(Codigo AS INTEGER));
CREATE INDEX PEDIDO_data ON PEDIDO (D);

CREATE TABLE CX (
    CODIGO TEXT NOT NULL UNIQUE,
    C1     TEXT,
    C2     TEXT COLLATE UNICASE,
    C3     TEXT,
    C6     TEXT,
    x1     TEXT COLLATE UNICASE,
    C9     TEXT
);
CREATE INDEX CX_numero ON CX (CAST(CODIGO AS INTEGER));

-- Monthly customers, keyed by name (no two names that differ only in letter case).
CREATE TABLE CADA (
    A1  TEXT NOT NULL UNIQUE COLLATE UNICASE,
    a2  TEXT,
    a3  TEXT,
    a4  TEXT,
    a5  TEXT,
    a6  TEXT,
    a7  TEXT,
    a8  TEXT,
    a9  TEXT,
    a10 TEXT,
    a11 TEXT,
    a12 TEXT,
    a13 TEXT,
    a15 TEXT COLLATE UNICASE,
    a16 TEXT COLLATE UNICASE,
    a17 TEXT,
    X1  TEXT COLLATE UNICASE
);
CREATE INDEX CADA_placa ON CADA (a15);
CREATE INDEX CADA_vencimento ON CADA (a10);
-- End of the gate and monthly-customer tables.

-- FUN: the vehicle models offered at the gate; A1 the model name, the key (letter case ignored).
CREATE TABLE FUN (
    A1 TEXT COLLATE UNICASE,
    a2 TEXT,
    a4 TEXT,
    a5 TEXT
);
CREATE UNIQUE INDEX FUN_name ON FUN (A1);
