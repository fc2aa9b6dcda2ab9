-- SERVI2.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- The car-wash services on sale: cod the six-digit code, A1 the description (several services may
-- share one), A2 the price as an amount text with a decimal comma.
CREATE TABLE SERVI (
    cod TEXT NOT NULL UNIQUE,
    A1  TEXT COLLATE UNICASE,
    A2  TEXT
);
CREATE INDEX SERVI_numero ON SERVI (CAST(cod AS INTEGER));
CREATE INDEX SERVI_descricao ON SERVI (A1);
