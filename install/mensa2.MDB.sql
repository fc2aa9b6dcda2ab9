-- mensa2.MDB: its tables are added by the subsystem that owns them.
PRAGMA user_version = 1;
