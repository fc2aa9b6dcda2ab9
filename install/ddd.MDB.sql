-- ddd.MDB: the daily rate, exactly one row.
PRAGMA user_version = 1;
CREATE TABLE ddd (
    ddd TEXT
);
INSERT INTO ddd (ddd) VALUES ('0,00');
