/* Optional indexes for the two checks the supplier register makes before every store. Without
   them each check reads the whole of FORNECED. Run after schema.sql; the register works the same
   with or without them. Each index matches its statement's expression exactly, as Firebird
   uses an expression index only then. */

/* The CNPJ uniqueness check: "Select CODIGO from FORNECED  where
   replace(replace(replace(forneced.cnpj,'/',''),'.',''),'-','') = '<14 digits>'". */
CREATE INDEX IX_FORNECED_CNPJ_DIGITOS ON FORNECED
    COMPUTED BY (replace(replace(replace(cnpj,'/',''),'.',''),'-',''));

/* The trade-name check: "select CODIGO from FORNECED where upper(NOMEFANTASIA) = upper(?)". */
CREATE INDEX IX_FORNECED_NOMEFANTASIA_UPPER ON FORNECED COMPUTED BY (upper(NOMEFANTASIA));

COMMIT;
