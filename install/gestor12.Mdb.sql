-- gestor12.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- cada: the work table of the agreement-movement A4 reports (one line per stay or per day). Each
-- report makes this table in a private database of its own (PrintWork); the file itself is
-- installed and left unused. Every field is text.
CREATE TABLE cada (
    empe1     TEXT,
    empe2     TEXT,
    empe3     TEXT,
    empe4     TEXT,
    data      TEXT,
    placa     TEXT,
    entrada   TEXT,
    saida     TEXT,
    totalorca TEXT
);
