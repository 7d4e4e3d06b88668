/*
 * Reads one XML file into an NfeIssuer, or into a message for the user if any check fails.
 * readNfe() bounds the file's size, then streams through the elements while ElementPath tracks
 * where it is; issuer texts are picked up by their position under NFe/infNFe/emit and converted to
 * Windows-1252. Flags gathered on the way are judged only after the end of the document, from the
 * most basic fault to the most specific. Each element pushed onto the path must be popped exactly
 * once, also where its text is read in one go.
 */
#include "window/nfe_reader.h"

#include "platform/text/cp1252_nearest.h"
#include "window/export_path.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <map>
#include <vector>

namespace quivanel::window {
namespace {

const QString kNfeNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Without an issuer the caller shows the problem text, so a refusal must carry a message.
NfeReading refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Where each issuer text lies under emit.
std::map<QString, NfeText NfeIssuer::*> issuerTexts() {
    // Pointers to members let one lookup both recognise an element and say where its text goes; a
    // further issuer text needs only its field and an entry here.
    return {{"CNPJ", &NfeIssuer::cnpj}, {"xNome", &NfeIssuer::xNome}, {"xFant", &NfeIssuer::xFant},
            {"IE", &NfeIssuer::ie},     {"IM", &NfeIssuer::im}};
}
std::map<QString, NfeText NfeIssuer::*> addressTexts() {
    return {{"xLgr", &NfeIssuer::xLgr},   {"nro", &NfeIssuer::nro}, {"xCpl", &NfeIssuer::xCpl},
            {"xBairro", &NfeIssuer::xBairro}, {"xMun", &NfeIssuer::xMun}, {"UF", &NfeIssuer::uf},
            {"CEP", &NfeIssuer::cep},     {"fone", &NfeIssuer::fone}};
}

// The text is trimmed before conversion, so an element holding only spaces counts as empty. The
// replaced mark travels with the bytes, so a later step can tell that the text was altered.
NfeText held(const QString& text) {
    text::NearestCp1252 bytes = text::toCp1252Nearest(text.trimmed());
    return {std::move(bytes.bytes), bytes.replaced};
}

// The elements open, from the root, by name in the invoice's namespace ("" for any other).
class ElementPath {
public:
    void push(const QXmlStreamReader& xml) {
        // An element of another namespace still takes a place, as an empty name. It can match no
        // path, and the pop at its end stays in balance.
        names_.push_back(xml.namespaceUri() == kNfeNamespace ? xml.name().toString() : QString());
    }
    void pop() { names_.pop_back(); }
    // The path below the NFe element: nfeProc/NFe/... or NFe/... ; empty outside it.
    QStringList belowNfe() const {
        // nfeProc/NFe/infNFe/emit gives start 2 and NFe/infNFe/emit gives start 1; both come out
        // as infNFe/emit, so the reader needs one set of paths for the two forms. 0 is free to
        // mean "outside", because a match skips at least one name.
        std::size_t start = names_.size() > 0 && names_[0] == "NFe" ? 1
                            : names_.size() > 1 && names_[0] == "nfeProc" && names_[1] == "NFe" ? 2
                                                                                                 : 0;
        if (start == 0) return {};
        return QStringList(names_.begin() + static_cast<std::ptrdiff_t>(start), names_.end());
    }

private:
    std::vector<QString> names_;
};

}  // namespace

std::string nfeFileShown(const QString& file) { return exportPathShown(QFileInfo(file).fileName()); }

NfeReading readNfe(const QString& file) {
    const std::string shown = nfeFileShown(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return refused("N\xE3o foi poss\xEDvel ler o arquivo " + shown +
                       ". Verifique se ele existe e se h\xE1 permiss\xE3o para l\xEA-lo.");
    const std::string tooBig = "O arquivo " + shown +
                               " tem mais de 5 MB e n\xE3o foi lido: o XML de uma NF-e tem poucos kB. Escolha o "
                               "arquivo XML da nota fiscal.";
    if (in.size() > kNfeMaxFileBytes) return refused(tooBig);
    // The size reported beforehand may not hold for a file still growing, so the read is bounded
    // as well. The one byte extra tells a file of exactly 5,242,880 bytes, which is accepted, from
    // a longer one.
    const QByteArray data = in.read(kNfeMaxFileBytes + 1);
    if (data.size() > kNfeMaxFileBytes) return refused(tooBig);

    QXmlStreamReader xml(data);
    xml.setNamespaceProcessing(true);
    ElementPath path;
    NfeIssuer issuer;
    bool isNfe = false, hasIssuer = false, hasCpf = false;
    QString version;
    const auto texts = issuerTexts();
    const auto address = addressTexts();
    // atEnd() also turns true on a parse error, so the loop ends for a broken file too, and
    // hasError() afterwards tells the two apart.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // The predefined entities such as &amp; arrive as ordinary characters, so a company name
        // with an ampersand is not refused here.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Entities are how an XML file makes itself huge in memory; an NF-e has none.
            return refused("O arquivo " + shown +
                           " traz uma declara\xE7\xE3o de tipo de documento (DTD) ou entidades, que uma NF-e n\xE3o "
                           "tem, e por seguran\xE7" "a n\xE3o foi lido. Escolha o XML da nota fiscal enviado pelo "
                           "fornecedor.");
        case QXmlStreamReader::StartElement: {
            path.push(xml);
            // Outside an NF-e this is empty: the file is read on only to tell a broken one apart.
            const QStringList below = path.belowNfe();
            if (below == QStringList{"infNFe"}) {
                isNfe = true;
                version = xml.attributes().value("versao").toString();
            } else if (below == QStringList{"infNFe", "emit"}) {
                hasIssuer = true;
            } else if (below.size() == 3 && below[1] == "emit" && below[0] == "infNFe") {
                // The CPF itself is not kept; its presence only selects a clearer message when
                // there is no CNPJ.
                if (below[2] == "CPF") hasCpf = true;
                if (const auto it = texts.find(below[2]); it != texts.end()) {
                    // readElementText() also consumes the closing tag, so the loop gets no
                    // EndElement for it and the path is popped by hand. Otherwise an xNome after
                    // CNPJ would appear at infNFe/emit/CNPJ/xNome and be missed.
                    issuer.*(it->second) = held(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                    path.pop();
                }
            } else if (below.size() == 4 && below[0] == "infNFe" && below[1] == "emit" && below[2] == "enderEmit") {
                if (const auto it = address.find(below[3]); it != address.end()) {
                    issuer.*(it->second) = held(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                    path.pop();
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            path.pop();
            break;
        default:
            break;
        }
    }
    // This must come before the other checks: a file that breaks off early may lack infNFe or the
    // CNPJ only because reading stopped, and would get a misleading message.
    if (xml.hasError())
        return refused("O arquivo " + shown + " n\xE3o \xE9 um XML v\xE1lido (erro na linha " +
                       std::to_string(xml.lineNumber()) +
                       ") e n\xE3o foi importado. Pe\xE7" "a ao fornecedor o XML da nota de novo.");
    if (!isNfe)
        return refused("O arquivo " + shown +
                       " n\xE3o \xE9 o XML de uma NF-e (falta o elemento NFe/infNFe do Portal da Nota Fiscal "
                       "Eletr\xF4nica) e n\xE3o foi importado. Escolha o XML da nota fiscal.");
    // A missing versao attribute leaves version empty and is refused too. The message quotes at
    // most ten characters, so an odd value cannot swell it.
    if (version != "4.00")
        return refused("A NF-e do arquivo " + shown + " \xE9 do leiaute " +
                       text::toCp1252Nearest(version.left(10)).bytes +
                       ", e s\xF3 o leiaute 4.00 \xE9 importado. Cadastre o fornecedor \xE0 m\xE3o.");
    // Tested before the general check for a CNPJ, which would also apply but would send the user
    // back to the supplier for nothing. An issuer with both numbers passes.
    if (hasIssuer && issuer.cnpj.text.empty() && hasCpf)
        return refused("O emitente da NF-e do arquivo " + shown +
                       " \xE9 identificado por CPF, n\xE3o por CNPJ, e o cadastro de fornecedores guarda o CNPJ: a "
                       "nota n\xE3o foi importada. Cadastre o fornecedor \xE0 m\xE3o.");
    if (issuer.cnpj.text.empty())
        return refused("A NF-e do arquivo " + shown +
                       " n\xE3o traz o CNPJ do emitente e n\xE3o foi importada. Pe\xE7" "a ao fornecedor o XML da "
                       "nota de novo.");
    return {std::move(issuer), {}};
}

}  // namespace quivanel::window
