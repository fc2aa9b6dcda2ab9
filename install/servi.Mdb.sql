-- servi.Mdb: the car-wash service orders.
PRAGMA user_version = 3;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
-- ServiceOrderRecord: one order. CODIGO is the four-digit order number; R2 the order date as
-- dd/mm/yyyy text; R5 the plate as typed (matched in its plate form: letter case, blanks and dash
-- aside); R10 the status
-- ("ABERTA", "FECHADA", "PAGO", "RECEBER", compared exactly); R11 the value as an amount text.
-- CAIXA: whether the order has been paid, stored with it when its payment is posted: the number
-- (codigo of Caixa.Mdb) of the cash row that paid it, by the desk's closing, the exit slip or the
-- checkout; NULL while it is not paid. "-" marks an order counted as paid by an earlier version
-- of the program, which did not keep the row's number.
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
    R11    TEXT,
    CAIXA  TEXT
);
CREATE INDEX servi_codigo_num ON servi (CAST(CODIGO AS INTEGER));
-- The plate in the one form plates are compared in (PLATE_KEY): the checkout finds a vehicle's
-- orders however their plate was typed ("KLM-3344", "klm 3344").
CREATE INDEX servi_placa ON servi (PLATE_KEY(R5));
CREATE INDEX servi_r3 ON servi (R3);
-- The order date read as yyyy-mm-dd, then the number: the searches range over it and list the
-- newest first straight from this index. The expression must be written the same way in the
-- queries that use it.
CREATE INDEX servi_data ON servi (
    (substr(R2, 7, 4) || '-' || substr(R2, 4, 2) || '-' || substr(R2, 1, 2)),
    CAST(CODIGO AS INTEGER));
