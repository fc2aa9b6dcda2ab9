-- c15.mdb: the company record, exactly one row. Name, phone and CNPJ are stored scrambled.
PRAGMA user_version = 1;
-- Its free pages hold nothing deleted: what the start checks before clearing them (FreePages).
PRAGMA application_id = 1514952274;
CREATE TABLE c15 (
    nome   TEXT,
    cidade TEXT,
    cnpj   TEXT,
    "end"  TEXT,
    fone   TEXT,
    IE     TEXT,
    EMAIL  TEXT,
    FAX    TEXT,
    BAIRRO TEXT,
    X1     TEXT,
    COMP   TEXT,
    X2     TEXT,
    X5     TEXT,
    A5     TEXT
);
INSERT INTO c15 (nome, cidade, cnpj, "end", fone, IE, EMAIL, FAX, BAIRRO, X1, COMP, X2, X5, A5)
VALUES (scramble('ESTACIONAMENTO E LAVA-RÁPIDO MODELO'), scramble('(11) 3456-7890'),
        scramble('12.345.678/0001-95'), 'Rua das Acácias, 100 - Centro - São Paulo/SP',
        'Seg a Sáb das 07:00 às 22:00', 'NAO NOS RESPONSABILIZAMOS POR OBJETOS',
        'DEIXADOS NO INTERIOR DO VEICULO', 'PERDA DO TICKET: SOMENTE COM DOCUMENTO',
        'OBRIGADO PELA PREFERENCIA', 'TRABALHA COM MENSALISTA', '50', 'USB', '9', '0,00');
