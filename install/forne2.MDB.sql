-- forne2.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Contact persons of the suppliers: CD the supplier's code; A1 name, A2 e-mail, A3 birthday
-- "dd/mm" or empty. A supplier has any number of them; they have no key of their own.
CREATE TABLE CLI (
    CD TEXT,
    A1 TEXT,
    A2 TEXT,
    A3 TEXT
);
CREATE INDEX CLI_fornecedor ON CLI (CD);
