-- mensa2.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- The fee ledger: one row per installment of a monthly customer. data is the due date stored
-- ISO yyyy-mm-dd so that ranges compare (shown dd/mm/yyyy); valor is text "###,##0.00".
CREATE TABLE cada (
    cd     TEXT NOT NULL UNIQUE,
    nome   TEXT COLLATE UNICASE,
    data   TEXT,
    refe   TEXT,
    valor  TEXT,
    status TEXT COLLATE UNICASE
);
CREATE INDEX cada_numero ON cada (CAST(cd AS INTEGER));
CREATE INDEX cada_nome ON cada (nome, data);
-- The due-date list's open installments of a period: the open rows of the period are neighbours
-- in this index, which also holds what the list shows, so a month among years of history is read
-- from a few index pages instead of one table page per installment.
CREATE INDEX cada_vencimento ON cada (status, data, nome, valor);
