-- Caixa.Mdb: its tables are added by the subsystem that owns them.
PRAGMA user_version = 4;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

-- The cash book: one row per movement of money. A1 is the date stored ISO yyyy-mm-dd so that
-- ranges compare; A5 the amount, never negative, as text with a decimal comma; the sign comes
-- from A2 ("Crédito" / "Débito"). Fields a writer does not set stay NULL. chave is the row's key,
-- given by the trigger Cada_chave from the counter CadaChave, which only grows: a key is never given
-- again, also after the newest row was deleted and its number and rowid reused (a book of the
-- earlier layout, upgraded, keeps NULL on the rows written before).
CREATE TABLE Cada (
    codigo TEXT NOT NULL UNIQUE,
    A1     TEXT,
    A2     TEXT COLLATE UNICASE,
    A3     TEXT COLLATE UNICASE,
    A4     TEXT COLLATE UNICASE,
    A5     TEXT,
    A6     TEXT COLLATE UNICASE,
    PLANO  TEXT COLLATE UNICASE,
    NOME   TEXT COLLATE UNICASE,
    X1     TEXT COLLATE UNICASE,
    chave  INTEGER
);
CREATE INDEX Cada_numero ON Cada (CAST(codigo AS INTEGER));
CREATE INDEX Cada_data ON Cada (A1, CAST(codigo AS INTEGER));
CREATE INDEX Cada_documento ON Cada (A3);
CREATE INDEX Cada_forma ON Cada (A4);
-- The history: the plate search lists the rows whose A6 is one plate, in number order. The index
-- holds every column, so a plate's rows scattered over years of history are read from a few
-- neighbouring index pages instead of one table page each.
CREATE INDEX Cada_historico ON Cada (A6, CAST(codigo AS INTEGER), codigo, A1, A2, A3, A4, A5, PLANO,
                                     NOME, X1);
-- The plate search also finds a plate written another way ("KLM-3344" for KLM3344): the short
-- histories, those a plate can be, by their plate form. The length is written as the search
-- writes it.
CREATE INDEX Cada_placa ON Cada (PLATE_KEY(A6), CAST(codigo AS INTEGER)) WHERE length(A6) <= 16;
-- The search window's sorts, one index on each sort key, written as the list's queries write it.
CREATE INDEX Cada_ordem_operacao ON Cada (COALESCE(A2, '') COLLATE UNICASE);
CREATE INDEX Cada_ordem_documento ON Cada (COALESCE(A3, '') COLLATE UNICASE);
CREATE INDEX Cada_ordem_valor ON Cada (MONEY_UNITS(A5));
CREATE INDEX Cada_ordem_forma ON Cada (COALESCE(A4, '') COLLATE UNICASE);
CREATE INDEX Cada_ordem_plano ON Cada (COALESCE(PLANO, '') COLLATE UNICASE);
CREATE INDEX Cada_ordem_historico ON Cada (COALESCE(A6, '') COLLATE UNICASE);

CREATE TABLE CadaChave (ultima INTEGER NOT NULL);
INSERT INTO CadaChave (ultima) VALUES (0);
CREATE TRIGGER Cada_chave AFTER INSERT ON Cada WHEN NEW.chave IS NULL
BEGIN
    UPDATE CadaChave SET ultima = ultima + 1;
    UPDATE Cada SET chave = (SELECT ultima FROM CadaChave) WHERE rowid = NEW.rowid;
END;
-- The keys: a row is found by its key, and with the history index above this index holds every
-- column of a row, so the repair can rebuild a row whose table page was lost.
CREATE INDEX Cada_por_chave ON Cada (chave);

-- Credits and debits of the cash book summed per day (A1, ISO) and per month (yyyy-mm), in units
-- of 1/10000 of a real read exactly by MONEY_UNITS. Kept by the triggers below, so that every
-- writer, edit and deletion keeps them right; a balance over years reads a few hundred of these
-- rows instead of every cash row. Rows whose operation is neither word count in no sum.
CREATE TABLE CadaDia (
    A1      TEXT PRIMARY KEY,
    credito INTEGER NOT NULL DEFAULT 0,
    debito  INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE TABLE CadaMes (
    mes     TEXT PRIMARY KEY,
    credito INTEGER NOT NULL DEFAULT 0,
    debito  INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;

CREATE TRIGGER Cada_soma_inclui AFTER INSERT ON Cada
WHEN NEW.A2 COLLATE UNICASE IN ('Crédito', 'Débito')
BEGIN
    INSERT INTO CadaDia (A1, credito, debito)
    VALUES (COALESCE(NEW.A1, ''),
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END,
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END)
    ON CONFLICT (A1) DO UPDATE SET credito = credito + excluded.credito,
                                   debito = debito + excluded.debito;
    INSERT INTO CadaMes (mes, credito, debito)
    VALUES (substr(COALESCE(NEW.A1, ''), 1, 7),
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END,
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END)
    ON CONFLICT (mes) DO UPDATE SET credito = credito + excluded.credito,
                                    debito = debito + excluded.debito;
END;

CREATE TRIGGER Cada_soma_exclui AFTER DELETE ON Cada
WHEN OLD.A2 COLLATE UNICASE IN ('Crédito', 'Débito')
BEGIN
    UPDATE CadaDia
       SET credito = credito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END,
           debito = debito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END
     WHERE A1 = COALESCE(OLD.A1, '');
    UPDATE CadaMes
       SET credito = credito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END,
           debito = debito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END
     WHERE mes = substr(COALESCE(OLD.A1, ''), 1, 7);
END;

-- An edit is the old row taken out and the new one put in.
CREATE TRIGGER Cada_soma_altera_sai AFTER UPDATE OF A1, A2, A5 ON Cada
WHEN OLD.A2 COLLATE UNICASE IN ('Crédito', 'Débito')
BEGIN
    UPDATE CadaDia
       SET credito = credito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END,
           debito = debito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END
     WHERE A1 = COALESCE(OLD.A1, '');
    UPDATE CadaMes
       SET credito = credito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END,
           debito = debito - CASE WHEN OLD.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(OLD.A5) ELSE 0 END
     WHERE mes = substr(COALESCE(OLD.A1, ''), 1, 7);
END;
CREATE TRIGGER Cada_soma_altera_entra AFTER UPDATE OF A1, A2, A5 ON Cada
WHEN NEW.A2 COLLATE UNICASE IN ('Crédito', 'Débito')
BEGIN
    INSERT INTO CadaDia (A1, credito, debito)
    VALUES (COALESCE(NEW.A1, ''),
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END,
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END)
    ON CONFLICT (A1) DO UPDATE SET credito = credito + excluded.credito,
                                   debito = debito + excluded.debito;
    INSERT INTO CadaMes (mes, credito, debito)
    VALUES (substr(COALESCE(NEW.A1, ''), 1, 7),
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Crédito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END,
            CASE WHEN NEW.A2 COLLATE UNICASE = 'Débito' THEN MONEY_UNITS(NEW.A5) ELSE 0 END)
    ON CONFLICT (mes) DO UPDATE SET credito = credito + excluded.credito,
                                    debito = debito + excluded.debito;
END;

-- The changes: every change or deletion of a cash row counts in CadaMudanca and leaves in CadaMudou
-- the row's number and rowid as they were, under the count it took. A long reading done a piece at
-- a time (the cash report's copy) finds there what moved between two of its pieces; rows added
-- meanwhile it finds by their key. Only the last 1000 changes are kept: a reader that finds the
-- change after the one it saw last already gone starts its reading over. "Apaga tudo" counts its
-- deletions here without listing them (CashLedger::eraseAll), so every such reader starts over.
CREATE TABLE CadaMudanca (ultima INTEGER NOT NULL);
INSERT INTO CadaMudanca (ultima) VALUES (0);
CREATE TABLE CadaMudou (seq INTEGER PRIMARY KEY, codigo TEXT, linha INTEGER NOT NULL);
CREATE TRIGGER Cada_mudou_altera AFTER UPDATE OF codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1
ON Cada
BEGIN
    UPDATE CadaMudanca SET ultima = ultima + 1;
    INSERT INTO CadaMudou (seq, codigo, linha) SELECT ultima, OLD.codigo, OLD.rowid FROM CadaMudanca;
    DELETE FROM CadaMudou WHERE seq <= (SELECT ultima FROM CadaMudanca) - 1000;
END;
CREATE TRIGGER Cada_mudou_exclui AFTER DELETE ON Cada
BEGIN
    UPDATE CadaMudanca SET ultima = ultima + 1;
    INSERT INTO CadaMudou (seq, codigo, linha) SELECT ultima, OLD.codigo, OLD.rowid FROM CadaMudanca;
    DELETE FROM CadaMudou WHERE seq <= (SELECT ultima FROM CadaMudanca) - 1000;
END;
