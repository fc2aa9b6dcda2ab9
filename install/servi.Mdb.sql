-- servi.Mdb: the car-wash service orders.
PRAGMA user_version = 1;
-- ServiceOrderRecord: one order. CODIGO is the four-digit order number; R2 the order date as
-- dd/mm/yyyy text; R5 the plate (matched without regard to letter case); R10 the status
-- ("ABERTA", "FECHADA", "PAGO", "RECEBER", compared exactly); R11 the value as an amount text.
CREATE TABLE servi (
    CODIGO TEXT UNIQUE,
    R2     TEXT,
    R3     TEXT COLLATE UNICASE,
    R4     TEXT,
    R5     TEXT COLLATE UNICASE,
    R6     TEXT,
    R7     TEXT,
    R8     TEXT,
    R9     TEXT,
    R10    TEXT,
    R11    TEXT
);
CREATE INDEX servi_codigo_num ON servi (CAST(CODIGO AS INTEGER));
CREATE INDEX servi_r5 ON servi (R5);
CREATE INDEX servi_r3 ON servi (R3);
CREATE INDEX servi_r2 ON servi (R2);
