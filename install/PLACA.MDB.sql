-- PLACA.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- A monthly customer's vehicles: customer name, plate (capitals, no dash by convention), model.
-- No key: a customer has any number of rows, in the order of the register's plate grid.
CREATE TABLE PLACA (
    A1 TEXT COLLATE UNICASE,
    A2 TEXT COLLATE UNICASE,
    A3 TEXT COLLATE UNICASE
);
CREATE INDEX PLACA_nome ON PLACA (A1);
CREATE INDEX PLACA_placa ON PLACA (A2);
