-- C7.Mdb: the payment forms offered wherever money is taken.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
-- PaymentFormRecord: one payment-form name per row, compared without regard to letter case.
CREATE TABLE A1 (
    A1 TEXT COLLATE UNICASE
);
CREATE INDEX A1_A1 ON A1 (A1);
INSERT INTO A1 (A1) VALUES ('DINHEIRO');
