-- ddd.MDB: the daily rate, exactly one row.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
CREATE TABLE ddd (
    ddd TEXT
);
INSERT INTO ddd (ddd) VALUES ('0,00');
