/* Demo history: after db/historico.sql and the demo suppliers, two changes of supplier 0008 as the
   register's clerk DEMO at workstation 01 stores them (the program sets who it is in its session
   after the sign-in), and one made by another program of the suite, which the history records
   under the database user. Only columns an invoice does not bring in, so that "Importar NF-e"
   still finds what it did. */
SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUIVANEL_USUARIO', 'DEMO'),
       RDB$SET_CONTEXT('USER_SESSION', 'QUIVANEL_ESTACAO', '01') FROM RDB$DATABASE;
UPDATE FORNECED SET PRAZO_PAGAMENTO = 45, FAX = '(11) 2178-5099' WHERE CODIGO = '0008';
COMMIT;
UPDATE FORNECED SET PRAZO_PAGAMENTO = 30 WHERE CODIGO = '0008';
COMMIT;
SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUIVANEL_USUARIO', NULL),
       RDB$SET_CONTEXT('USER_SESSION', 'QUIVANEL_ESTACAO', NULL) FROM RDB$DATABASE;
UPDATE FORNECED SET E_MAIL = 'compras@aclimacaoquimica.com.br' WHERE CODIGO = '0008';
COMMIT;
