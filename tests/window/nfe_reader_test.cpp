// The NF-e files of tests/window/nfe and the demo's two invoices: what is read from the issuer
// block, and the one message for each file that cannot be imported.
#include "window/nfe_reader.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace quivanel::window;

namespace {

// Builds on QUIVANEL_SOURCE_DIR, so the files are found from whatever folder the tests run in. The
// variable must be set, since getenv's result goes straight into a std::string.
QString source(const std::string& relative) {
    return QString::fromStdString(std::string(std::getenv("QUIVANEL_SOURCE_DIR")) + "/" + relative);
}
QString fixture(const std::string& name) { return source("tests/window/nfe/" + name); }

}  // namespace

TEST(NfeReader, ReadsTheIssuerWithOrWithoutNfeProcIntoWindows1252) {
    const NfeReading known = readNfe(source("db/demo-nfe/35261166619345000136550010000452111123456782-nfe.xml"));
    // Has to be an ASSERT: the lines below dereference issuer, which is empty when the reading
    // failed. The problem text is printed then.
    ASSERT_TRUE(known.issuer) << known.problem;
    EXPECT_EQ(known.issuer->cnpj.text, "66619345000136");
    // The expected texts are Windows-1252, one byte for each letter: \xC7\xC3 is "ÇÃ" and \xCD is
    // "Í". UTF-8 bytes would not match.
    EXPECT_EQ(known.issuer->xFant.text, "ACLIMA\xC7\xC3O QU\xCDMICA FINA");
    EXPECT_EQ(known.issuer->xCpl.text, "CONJ 42");
    EXPECT_EQ(known.issuer->cep.text, "04102000");
    // replaced tells whether a letter had to be exchanged for a plain one. Accents that
    // Windows-1252 has do not set it.
    EXPECT_FALSE(known.issuer->xFant.replaced);
    EXPECT_EQ(known.issuer->ie.text, "148223065113");  // emit's, not the buyer's

    // NFe alone; a predefined entity; a letter Windows-1252 lacks (Ō) written plain; no xFant.
    const NfeReading unknown = readNfe(source("db/demo-nfe/35261247218396000101550010000018731876543219-nfe.xml"));
    ASSERT_TRUE(unknown.issuer) << unknown.problem;
    EXPECT_EQ(unknown.issuer->xNome.text, "LABORAT\xD3RIO FARMAC\xCAUTICO OTSUKA & FILHOS IND\xDASTRIA E COM\xC9RCIO LTDA");
    // The mark belongs to the single field: the name carries it for its Ō, while the city below
    // keeps its Ã and stays unmarked.
    EXPECT_TRUE(unknown.issuer->xNome.replaced);
    // An element the file lacks gives an empty text and does not make the reading fail.
    EXPECT_EQ(unknown.issuer->xFant.text, "");
    EXPECT_EQ(unknown.issuer->xMun.text, "S\xC3O PAULO");
    EXPECT_FALSE(unknown.issuer->xMun.replaced);
    // The registration is kept as written, even where it is a word and not a number.
    EXPECT_EQ(unknown.issuer->ie.text, "ISENTO");
    EXPECT_EQ(unknown.issuer->im.text, "40518273");

    const NfeReading alphanumeric = readNfe(fixture("alfanumerico.xml"));
    ASSERT_TRUE(alphanumeric.issuer) << alphanumeric.problem;
    // Letters belong to this CNPJ. A reader that kept only digits would return 123450135, nine
    // characters instead of fourteen.
    EXPECT_EQ(alphanumeric.issuer->cnpj.text, "12ABC34501DE35");
    EXPECT_EQ(alphanumeric.issuer->nro.text, "S/N");
}

TEST(NfeReader, EachFileThatIsNoImportableNfeGetsOneMessageNamingIt) {
    const std::filesystem::path scratch = quivanel::fixtures::makeScratchFolder("nfe-reader");
    const std::string big = (scratch / "grande.xml").string();
    {
        // The block ends the life of the QFile, which closes and flushes it before readNfe() opens
        // the same path.
        QFile out(QString::fromStdString(big));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\"?>\n<!--");
        // The filling alone reaches kNfeMaxFileBytes, so the markup around it puts the file over
        // the limit whatever the constant's value. Being a comment, it leaves the XML well formed,
        // so a syntax error cannot be what gets the file refused.
        out.write(QByteArray(kNfeMaxFileBytes, ' '));
        out.write("-->\n<nfeProc/>\n");
    }
    struct Case { QString file; std::string message; };
    // The messages are Windows-1252 and are compared whole, with the file named without its
    // folder. Some literals are split, as in "\xE7" "a", because a hex escape takes in every hex
    // digit that follows: unsplit, the "a" would become part of the character's number.
    const Case cases[] = {
        {fixture("nao-nfe.xml"),
         "O arquivo nao-nfe.xml n\xE3o \xE9 o XML de uma NF-e (falta o elemento NFe/infNFe do Portal da Nota Fiscal "
         "Eletr\xF4nica) e n\xE3o foi importado. Escolha o XML da nota fiscal."},
        {fixture("quebrado.xml"),
         "O arquivo quebrado.xml n\xE3o \xE9 um XML v\xE1lido (erro na linha 2) e n\xE3o foi importado. Pe\xE7" "a ao "
         "fornecedor o XML da nota de novo."},
        {fixture("entidades.xml"),
         "O arquivo entidades.xml traz uma declara\xE7\xE3o de tipo de documento (DTD) ou entidades, que uma NF-e n\xE3o "
         "tem, e por seguran\xE7" "a n\xE3o foi lido. Escolha o XML da nota fiscal enviado pelo fornecedor."},
        {fixture("sem-cnpj.xml"),
         "A NF-e do arquivo sem-cnpj.xml n\xE3o traz o CNPJ do emitente e n\xE3o foi importada. Pe\xE7" "a ao "
         "fornecedor o XML da nota de novo."},
        {fixture("emitente-cpf.xml"),
         "O emitente da NF-e do arquivo emitente-cpf.xml \xE9 identificado por CPF, n\xE3o por CNPJ, e o cadastro de "
         "fornecedores guarda o CNPJ: a nota n\xE3o foi importada. Cadastre o fornecedor \xE0 m\xE3o."},
        {fixture("leiaute-310.xml"),
         "A NF-e do arquivo leiaute-310.xml \xE9 do leiaute 3.10, e s\xF3 o leiaute 4.00 \xE9 importado. Cadastre o "
         "fornecedor \xE0 m\xE3o."},
        {QString::fromStdString(big),
         "O arquivo grande.xml tem mais de 5 MB e n\xE3o foi lido: o XML de uma NF-e tem poucos kB. Escolha o arquivo "
         "XML da nota fiscal."},
        {fixture("nenhum.xml"),
         "N\xE3o foi poss\xEDvel ler o arquivo nenhum.xml. Verifique se ele existe e se h\xE1 permiss\xE3o para l\xEA-lo."},
    };
    for (const Case& c : cases) {
        const NfeReading reading = readNfe(c.file);
        // An EXPECT lets the remaining files be tried after a failure; the file's name tells which
        // one it was.
        EXPECT_FALSE(reading.issuer) << c.file.toStdString();
        EXPECT_EQ(reading.problem, c.message);
    }
    std::filesystem::remove_all(scratch);
}
