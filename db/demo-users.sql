/* Demo sign-in: user DEMO, password 1234 (stored encoded, as the suite's user administration writes them).
   ACESSO's second character is the access mark of the supplier register: 'D' + 7 = 'K'. */
INSERT INTO USUARIOS (USUARIO, CODIGO, SENHA, ACESSO, LOGADO, DEFVIDEOZET) VALUES ('KNJNDNDD', '001', 'NCMMMCLM', 'SKSSSSSSSS', 'N', 0);
INSERT INTO ESTACOES (ESTACAO, DATBASNAM, TIPO, EMUSO, USUARIO) VALUES ('01', 'DEMO', 'BALCAO', 'N', 'demo');
COMMIT;
