-- PLACAx.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Plate memory: the model and colour last recorded at the gate for each plate (as typed).
CREATE TABLE A1 (
    a1 TEXT NOT NULL UNIQUE COLLATE UNICASE,
    a2 TEXT,
    a3 TEXT
);
