-- TRAN.mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- Carriers the suppliers ship with: only the name a2 is read. No screen writes this file; it
-- ships empty, and a carrier can always be typed instead.
CREATE TABLE cli (
    a2 TEXT COLLATE UNICASE
);
CREATE INDEX cli_nome ON cli (a2);
