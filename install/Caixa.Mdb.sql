-- Caixa.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
