-- a5us.Mdb: the operators and their permissions, one row per operator and permission label.
-- a2 holds a salted hash of the case-folded password (the same hash in every row of one operator);
-- it is compared exactly, never shown. Names and CPFs are compared without regard to letter case.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;

CREATE TABLE a1 (
    a1 TEXT COLLATE UNICASE,
    a2 TEXT,
    a3 TEXT COLLATE UNICASE,
    a4 TEXT,
    a5 TEXT,
    a6 TEXT,
    a7 TEXT,
    a8 TEXT,
    a9 TEXT,
    a10 TEXT,
    a11 TEXT,
    a12 TEXT,
    a13 TEXT,
    p4 TEXT,
    p5 TEXT
);
CREATE INDEX a1_nome ON a1 (a1);
CREATE INDEX a1_senha ON a1 (a2);
CREATE INDEX a1_cpf ON a1 (a3);
CREATE INDEX a1_permissao ON a1 (p4, p5);
