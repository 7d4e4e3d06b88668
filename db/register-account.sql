/* The rights of the database account the supplier register connects with (USUARIO= in
   CONEXAO.INI), instead of the database administrator: no more than the program's statements
   need. Run as SYSDBA (or the database's owner) on the suite database, once the user exists
   (README, "The database account"):

     isql-fb -user SYSDBA -password '...' -i db/register-account.sql SERVER:C:\quivanel\dados\quivanel.bd

   The user is QUIVANEL_FORNECEDORES; another name means changing it below. */

/* The register itself: reading, storing, inserting and deleting suppliers, the new-code query,
   the uniqueness checks, the duplicates list and the merge's locks and delete. */
GRANT SELECT, INSERT, UPDATE, DELETE ON FORNECED TO USER QUIVANEL_FORNECEDORES;

/* The sign-in: the users and the workstation assigned to them, read only. */
GRANT SELECT ON USUARIOS TO USER QUIVANEL_FORNECEDORES;
GRANT SELECT ON ESTACOES TO USER QUIVANEL_FORNECEDORES;

/* The five tables that record suppliers by trade name: a renamed or merged supplier's name is
   carried into their FORNECEDOR column alone; the duplicates list counts their rows and the
   merge reads the stock lots. */
GRANT SELECT, UPDATE (FORNECEDOR) ON NFISCAL TO USER QUIVANEL_FORNECEDORES;
GRANT SELECT, UPDATE (FORNECEDOR) ON COMPRAS TO USER QUIVANEL_FORNECEDORES;
GRANT SELECT, UPDATE (FORNECEDOR) ON ESTLOTE TO USER QUIVANEL_FORNECEDORES;
GRANT SELECT, UPDATE (FORNECEDOR) ON MOVEST TO USER QUIVANEL_FORNECEDORES;
GRANT SELECT, UPDATE (FORNECEDOR) ON COMPEDID TO USER QUIVANEL_FORNECEDORES;

COMMIT;
