/* Optional indexes for the statements the supplier register runs. Without them each check reads
   the whole of FORNECED and each change of a trade name reads the whole of the five tables that
   record suppliers by trade name. Run after schema.sql; the register works the same with or
   without them. Each index matches its statement's expression exactly, as Firebird uses an
   expression index only then. */

/* The CNPJ uniqueness check: "Select CODIGO from FORNECED  where
   replace(replace(replace(forneced.cnpj,'/',''),'.',''),'-','') = '<14 digits>'". */
CREATE INDEX IX_FORNECED_CNPJ_DIGITOS ON FORNECED
    COMPUTED BY (replace(replace(replace(cnpj,'/',''),'.',''),'-',''));

/* The trade-name check: "select CODIGO from FORNECED where upper(NOMEFANTASIA) = upper(?)". */
CREATE INDEX IX_FORNECED_NOMEFANTASIA_UPPER ON FORNECED COMPUTED BY (upper(NOMEFANTASIA));

/* The five tables matched by trade name, "upper(FORNECEDOR) = upper(?)": the trade name carried
   into them when a supplier is renamed (a store, "Formatar Nomes"), a merge's move of the merged
   supplier's rows and its stock collision check, and the duplicates list's row counts. */
CREATE INDEX IX_NFISCAL_FORNECEDOR_UPPER ON NFISCAL COMPUTED BY (upper(FORNECEDOR));
CREATE INDEX IX_COMPRAS_FORNECEDOR_UPPER ON COMPRAS COMPUTED BY (upper(FORNECEDOR));
CREATE INDEX IX_ESTLOTE_FORNECEDOR_UPPER ON ESTLOTE COMPUTED BY (upper(FORNECEDOR));
CREATE INDEX IX_MOVEST_FORNECEDOR_UPPER ON MOVEST COMPUTED BY (upper(FORNECEDOR));
CREATE INDEX IX_COMPEDID_FORNECEDOR_UPPER ON COMPEDID COMPUTED BY (upper(FORNECEDOR));

COMMIT;
