/*
 * Keeps the suite's configuration in one plain struct and ties the loaded fields to their line
 * labels through a table built at compile time. A label goes to findSetting, which returns its
 * row; the row's kind tells which of the two member pointers to follow, and its capacity how much
 * of a text to keep. A new setting needs a field in the struct, a row in kSettings and a larger
 * array size. Every setting except the window colour is text, so code that needs a number or a
 * yes/no answer interprets it itself and must expect an empty value.
 */
#pragma once
// The suite configuration: the settings of QUIVANEL.INI that this program knows, one field each,
// and the one table that ties each field to the label that names it in the file, its kind and its
// capacity. The loader (suite_config_file.h) walks that table; other code reads the fields.
//
// Texts are Windows-1252 bytes, as everywhere in the suite. A text of fixed capacity never holds
// more than its capacity (the loader keeps the first characters); the capacity of each field is
// the one of its row in kSettings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quivanel::config {

// One instance for the whole program, empty until loaded: every text empty, the colour 0.
struct SuiteConfig {
    // The folder QUIVANEL.INI is read from, ending in the path separator: the program's own, or
    // the system's configuration folder of an installed Unix program.
    std::filesystem::path programFolder;

    // The largest fixed capacity in the table. A full IPv6 address takes 39 characters and fits; a
    // host name of 70 keeps its first 60.
    std::string ipDoServidorCentral;                 // at most 60 characters: the database host
    std::string ipDaEstacaoDoUsuario;                // at most 40 characters
    // The label also carries "(BKPPED)", which the field name leaves out. A lookup needs it,
    // because the whole label is compared.
    std::string ipDoBackupDoBdLocal;                 // at most 40 characters
    std::string ipDoBackupDoBdCentral;               // at most 40 characters
    // The one UnboundedText row, so a long path is kept whole. The two ECF paths further down are
    // fixed texts of 30 characters.
    std::string caminhoDoBackupManualDoBdDoSistema;  // no fixed capacity
    // The one Integer row. 255 is pure red; 0 is black and also the value before loading, so a
    // reader cannot tell those two apart.
    std::int32_t corDeFundoDasTelas = 0;             // window background; red in the lowest byte
    // Three characters hold SIM or NAO whole, and a longer answer keeps its first three, so
    // compare with no more than that. logAtivado is a separate setting with its own label.
    std::string logDeAtividades;                     // at most 3 characters
    // Every setting from here on: text, at most 30 characters.
    std::string titCol4FFarmaceutica;
    // Independent of usarPrecoMinimoPorFrasco: each has its own row, and loading one leaves the
    // other unchanged.
    std::string padraoPrecoMinimo;
    // Field names drop the punctuation of the label, here the slash in ABERTO/EFETUADA. To find a
    // line in the file, go by the label in kSettings and not by the name.
    std::string botaoManipulacaoEmAbertoEfetuada;
    // modeloAlternativoDeRequisicao is a second setting with its own row; filling one does not
    // fill the other.
    std::string modeloDaRequisicao;
    // The label writes "F.C." with both full stops. usarFatDiluicaoNoCalcDoPrecoDeVenda is another
    // setting about the sale price and has a row of its own.
    std::string usarFcNoPrecoDeVenda;
    std::string atendenteObrigatorio;
    std::string mostrarPrescricaoCompletaNaRequisicao;
    std::string mostrarDescontoNaRequisicao;
    std::string usarPrecoPadraoDasFormulasPredefinidas;
    // Correcting the spelling in the table, with one dot fewer to keep 48 characters, would still
    // compile, but lines written as "LAGURA" would no longer be found.
    std::string larguraDaRequisicao;  // the file spells it "LAGURA"
    std::string mostrarConvenioNaRequisicao;
    // Applies by its label to the REQUISICAO; saltoFinalAposImpressaoDaOm is the counterpart for
    // the OM. Neither label gives a unit.
    std::string saltoFinalAposImpressaoDaRequisicao;
    std::string logAtivado;
    std::string usarPrecoMinimoPorFrasco;
    // The label lists 1, 5, 10, 50 and 100, but the row is plain text and does not hold the value
    // to that list. Code that calculates with it has to convert it first.
    std::string arredondamentoDoPreco;
    // margemEsquerdaDaOm is the same measure for the OM. Both are text, so an empty margin is
    // distinct from "0".
    std::string margemEsquerdaDaRequisicao;
    std::string mostrarPosologiaNaRequisicao;
    // The label counts the width in dashes, "QDE TRACOS", as does the one for larguraDaRequisicao.
    // The number is kept as text.
    std::string larguraDaOm;
    std::string margemEsquerdaDaOm;
    std::string embalagemObrigatoria;
    std::string mostrarValidadeNaRequisicao;
    std::string formataNomeDoCliente;
    std::string mostrarEnderecoNaRequisicao;
    // The label offers 1 or 2, held as the characters and not as a number: compare with "1" and
    // "2", and decide what empty means.
    std::string requisicaoEm1Ou2Vias;
    // The N of the label is the value itself, a number of days kept as text. The unit appears only
    // in the label, as "(DIAS)".
    std::string alertarQuandoValidadeMenorQueN;
    std::string formaDePagamentoObrigatoria;
    std::string incluirObservacaoNaRequisicao;
    // Together with the next field this covers deliveries counted from Monday to Friday; the table
    // has no row for Saturday or Sunday.
    std::string qdeDiasParaEntregaAposSextaFeira;
    // Monday to Thursday share this one value. A change for Friday belongs in the field above.
    std::string qdeDiasParaEntregaAposSegAQui;
    std::string usarHomeopatiaEFlorais;
    // The label hyphenates CONTA-GOTAS and the name does not. The number of drops per ml is text
    // and must be converted before it is used in a calculation.
    std::string qdeGotasPorMlDoContaGotas;
    // Says by its label whether prices go by the number of drops; the drops per ml are in the
    // field above. The two are loaded independently, so one may be filled and the other empty.
    std::string calcularPrecosHomeopatiaPelaQdeDeGotas;
    // The label puts REPETIR PEDIDO in double quotes. They are part of the key, so a line without
    // them does not match.
    std::string habilitarBotaoRepetirPedido;
    // The label has a comma after MANIPULADO, compared like any other character although the name
    // cannot show it.
    std::string paraOProdutoManipuladoUsarAValidade;
    // Here the label writes PRE-DEFIN with a hyphen, while two others write PREDEFINIDAS and
    // PREDEFINIDA. Copy a label from the table instead of deriving it from another.
    std::string usarNomeFormulaPreDefinNaReqENoRotulo;
    // A lone P in a field name stands where the label has "P/", here in "P/ COMPRIM". The same
    // holds for several names further down.
    std::string unidUsadaPComprimEGlobulosNaHomeopatia;
    std::string mostrarMatriculaNaRequisicao;
    std::string formatoDaValidadeDaFormula;
    // An amount kept as the text in the file, so its decimal separator is whatever was typed
    // there, and the code that calculates with it must convert it.
    std::string valorDaHoraDeManipulacao;
    // Free wording and not a switch: the label asks for the caption of a field. Captions longer
    // than 30 characters keep their first 30.
    std::string rotuloDadoAoCampoDeCustoDaFormula;
    std::string bloqueioDaAlteracaoDoPedidoAposImpressao;
    std::string impressaoObrigatoriaDaRequisicao;
    std::string modeloAlternativoDeRequisicao;
    // The wording fills all 47 characters before the colon, so this label has no padding dots.
    // Adding even one character would break the 48-character rule and stop the build.
    std::string imprimirNaReqCabecalhoPortaria3492Art68;
    std::string atualizarDatasSeForAlterOTipoDoPedido;
    // Free text, limited like the others to 30 characters: a default of 45 characters arrives
    // without its last 15.
    std::string textoPadraoDaPosologia;
    std::string mostrarCampoDeCodigoDeEntrega;
    std::string permitirProdutoDeRevendaNaFormula;
    std::string mostrarCamposDoCaixaNaTelaDePedidos;
    // A colour held as text, unlike corDeFundoDasTelas. The two cannot be passed to the same code
    // without a conversion.
    std::string corPadraoDasCapsulas;
    // Like rotuloDadoAoCampoDeCustoDaFormula, this is wording for a field and not a yes/no answer,
    // so testing its first letter for N would be meaningless.
    std::string textoDoCampoDeConvenio;
    std::string visualizarSituacoesEspeciaisDosComponentes;
    std::string laboratorioPadrao;
    std::string posologiaObrigatoria;
    std::string nomeDoConvenioPadrao;
    std::string usarFatDiluicaoNoCalcDoPrecoDeVenda;
    std::string obrigaEspecificarRotaNasEntregasEmDomic;
    // The closing parenthesis stands directly before the colon, with no dots between. The name
    // keeps the words but neither the parentheses nor the full stops.
    std::string incluirDadosClienteNaReqEntrDomicilio;
    std::string permiteFormulaHomSemEstoqueDinamInferior;
    std::string ativarModoDeImplantacaoDoSistema;
    std::string impedeDigitacaoDoNomeDoAtendente;
    // The label gives no unit for this time, so take it from the code that reads the value before
    // changing either. Empty is possible and is not the same text as "0".
    std::string tempoParaLogoffAutomatico;
    // The label ends in "(QDEDU)", which the name omits but the lookup requires.
    std::string usarReducaoFrascosParaDoseUnica;
    std::string exibirBotaoPlaceboNaTelaDeHomeopatia;
    // A limit kept as text. Convert it before comparing: as text "100" sorts before "20".
    std::string limiteDeRegMantidosParaQuitAutomatica;
    std::string utilizarTabelaDeAcrescimosDaHomeopatia;
    // The label breaks off at COM BASE NA, so the value completes the phrase instead of answering
    // yes or no. switchedOn in suite_config.cpp is not meant for such a value.
    std::string calcularPrecosFloraisComBaseNa;
    std::string precosHomComAssociacoesComBase;
    // This and the next field are colours kept as text, each with its own row; neither uses the
    // 32-bit form of the window background.
    std::string corDasMensagensDosComponentes;
    std::string corUsadaNasMensagemDeSituacoesEspeciais;
    std::string incluirExcipientesEVeiculosNosRotulos;
    std::string mostrarPrecoNaOmENaRequisicao;
    // This label holds two pairs of double quotes and no dots. In the table each escaped quote
    // counts as one character towards the 48.
    std::string incluirTextoPedidoOuOrcamNaRequisicao;
    // The limit of 30 characters counts the mask itself, not the number formatted with it. A
    // longer mask loses its end.
    std::string mascaraPFormatacaoDoNPedidoNaRequisicao;
    std::string ocultarBotaoInserirNaPesquisaDeMedico;
    std::string repetirMesmaObsDaFormulaAoRepetirPedido;
    // Concerns printing again, whereas impressaoObrigatoriaDaRequisicao concerns printing at all.
    // They are separate rows, so the file can set both.
    std::string impedirAReimpressaoDaRequisicao;
    std::string formaDeInclusaoDaEmbalagemDaFormula;
    std::string preenchimentoObrigatorioDosDadosDoSngpc;
    std::string ecfUtilizado;
    std::string mostrarOsExcipientesIdentificadosNaFormula;
    // definirExcipientePelaPrioridade is the sibling setting. The table does not make the two
    // exclude each other, so code that reads both must settle which one wins.
    std::string definirOExcipientePelaDosagem;
    std::string valorDescPFloraisComApenasUmaEssencia;
    // The label has "20% DE BRANDY"; the percent sign is lost in the name. The 20 belongs to the
    // wording of the label, and the value is read separately as text.
    std::string valDescPFloraisCNoMaximo20DeBrandy;
    std::string mostrarCampoDeSinalNaTelaDePedidos;
    std::string mostrarNumDocumentoDoClienteNaRequisicao;
    // The slash in NOME/TELEFONE is part of the label, so one setting covers both. There is no
    // separate row for the telephone.
    std::string obrigatorioNomeTelefoneDoClienteNoPedido;
    std::string conservanteAdicionNasEmbalagensDeCapsulas;
    // A path, yet a fixed text: one of 35 characters keeps its first 30 and so names another file.
    // The next field has the same limit.
    std::string caminhoArqTextoParaEcfChart;
    std::string caminhoArqTextoParaEcfAts;
    // A dotted IPv4 address needs at most 15 characters and fits well within 30; a full IPv6
    // address needs 39 and does not.
    std::string ipComputadorQueGeraCodSeqParaEcfAts;
    // The same kind of address for another ECF. The two labels abbreviate differently, COMPUTADOR
    // here above and COMPUT. in this one, so neither can be derived from the other.
    std::string ipComputQueGeraCodSeqPEcfSoftpharma;
    // The label is dense with punctuation, "PR.C/.DESC" included, and each mark counts in the
    // comparison. Copy it from the table when writing a test file.
    std::string substPrTotPPrCDescQdoDescForNegat;
    std::string versaoDoEcfChart;
    std::string davEcfAtivo;
    // A count kept as text. What an empty limit means is for the reading code to decide, since the
    // field itself cannot say "no limit" in any other way.
    std::string limiteDaQuantidadeDiariaDeFormulas;
    std::string ordenarLivroReceitPeloCodLivro;
    // A number of days, as the label says, held as text. It has to be converted before any date
    // arithmetic.
    std::string qdePadraoDeDiasParaPesquisaDePedidos;
    std::string tipoDeImpressoraDaRequisicao;
    // The label has no article before EXCIPIENTE, while the one for definirOExcipientePelaDosagem
    // has. That is why the two names differ as well.
    std::string definirExcipientePelaPrioridade;
    std::string utilizaCrediario;
    std::string incluirTaxaEntregaNoDavDaAts;
    std::string obrigatorioInformarPrazoDuracaoDaFormula;
    // This label says NO OM where the neighbouring ones say NA OM. Making it uniform would stop
    // existing lines from being found.
    std::string mostrarObsSobreDosagemForaDaFaixaNoOm;
    // The page height and the top margin are two texts whose labels give no unit. Check the
    // printing code for it before changing a value.
    std::string alturaDaPaginaDaOm;
    std::string margemSuperiorDaOm;
    std::string saltoFinalAposImpressaoDaOm;
    std::string modeloDaOm;
    std::string fecharCaixaDeDialogoAposImpressaoDaOm;
    // The comma after DESDOBR belongs to the label. The value says which quantity to show, so it
    // is not a plain switch.
    std::string emCasoDeDesdobrQdeCapsAInformaNaOm;
    std::string mostrarNomeDaFormulaPredefinidaNaOm;
    std::string mostrarFichaTecnicaDoMedicamentoNaOm;
    std::string mostrarOConvenioNaOm;
    std::string mostrarInformMedicasDoPacienteNaOm;
    // Going from ml to g takes a density. mostrarDensidadeDoComponenteNaOm concerns only whether
    // the density is shown, and it is loaded independently of this field.
    std::string converterAUnidadeMlParaGNaOm;
    std::string mostrarDensidadeDoComponenteNaOm;
    std::string destacaObsNaOm;
    // One value serves both verbs of the label, GERA/MOSTRA, so producing and showing cannot be
    // set apart here.
    std::string geraMostraNaOmLotesPFormFeitasEmConj;
    std::string imprimeUmTracoHorizontalNoFinalDaOm;
    std::string deixaEspacoPPreenchManDeExcipEVeiculo;
    std::string utilizaParamDeControleDeQualidadeNaOm;
    std::string detalharExcipienteDaFormulaNaOm;
    // Wording and not an amount, despite QUANTIDADE in the name: the label asks for the text that
    // refers to it, up to 30 characters.
    std::string textoReferenteAQuantidadeRealASerPesada;
    std::string volumeTotalDaFormulaASerMostradoNaOm;
    // Read it through cnpjCheckEnabled, which looks at the first character alone: "NAO" and "n"
    // turn the check off, while "SIM", an empty text or a value that begins with a space leave it
    // on.
    std::string validarCnpj;
    // Not one of the suite's own settings: this program's switch for the I.E check, read from the
    // same file. A site that never wrote the line keeps the check on.
    std::string validarIe;
};

// The kind decides which pointer of a Setting is set, so a new kind also needs a builder below and
// a case in fieldsMatchKinds, which treats everything but Integer as text.
enum class SettingKind {
    FixedText,      // text of at most `capacity` characters
    UnboundedText,  // text without a fixed capacity
    Integer,        // a signed 32-bit number
};

// One setting: the 48-character label that starts its line in the file and the field it fills.
struct Setting {
    // Views a string literal, which lives as long as the program, so findSetting can use it as a
    // hash key without copying it.
    std::string_view label;
    SettingKind kind;
    // Counts bytes, which equal characters in Windows-1252. A value other than npos in the other
    // two kinds stops the build.
    std::size_t capacity;               // FixedText only; npos otherwise
    // A pointer to a member and not to a string: code that fills a configuration writes to
    // config.*(row.text). It is null in an Integer row, so look at kind first.
    std::string SuiteConfig::*text;     // FixedText and UnboundedText
    // Null for both text kinds. Exactly one of the two pointers is set in each row, which
    // fieldsMatchKinds proves at compile time.
    std::int32_t SuiteConfig::*number;  // Integer
};

// Counts wording, padding dots and the closing colon: LOG ATIVADO is 11 characters, followed by 36
// dots and the colon. labelsAreWellFormed holds every row to this width.
inline constexpr std::size_t kLabelWidth = 48;

namespace detail {
// The three builders set the unused pointer and the capacity themselves, so a row made with them
// satisfies fieldsMatchKinds unless it is given npos or a null field.
constexpr Setting text(std::size_t capacity, std::string_view label, std::string SuiteConfig::*field) {
    return {label, SettingKind::FixedText, capacity, field, nullptr};
}
// Takes no capacity: npos marks the text as unlimited, which is also how the kinds are told apart
// in the compile-time check.
constexpr Setting unboundedText(std::string_view label, std::string SuiteConfig::*field) {
    return {label, SettingKind::UnboundedText, std::string_view::npos, field, nullptr};
}
// The parameter type accepts only a 32-bit member, so passing one of the text fields does not
// compile.
constexpr Setting integer(std::string_view label, std::int32_t SuiteConfig::*field) {
    return {label, SettingKind::Integer, std::string_view::npos, nullptr, field};
}
}  // namespace detail

// The settings in the order the suite has always listed them, then this program's own. Labels are
// matched byte for byte, letter case included; three of them hold a double quote.
inline constexpr std::array<Setting, 133> kSettings = [] {
    using namespace detail;
    // The size must follow the number of rows. One row too many does not compile; one too few
    // leaves an empty last row, whose label of length 0 fails labelsAreWellFormed. A label used
    // twice fails there as well. Lookup goes by label, so the order of the rows does not affect
    // findSetting.
    return std::array<Setting, 133>{{
        text(60, "IP DO SERVIDOR CENTRAL.........................:", &SuiteConfig::ipDoServidorCentral),
        text(40, "IP DA ESTACAO DO USUARIO.......................:", &SuiteConfig::ipDaEstacaoDoUsuario),
        text(40, "IP DO BACKUP DO BD LOCAL (BKPPED)..............:", &SuiteConfig::ipDoBackupDoBdLocal),
        text(40, "IP DO BACKUP DO BD CENTRAL.....................:", &SuiteConfig::ipDoBackupDoBdCentral),
        unboundedText("CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:", &SuiteConfig::caminhoDoBackupManualDoBdDoSistema),
        integer("COR DE FUNDO DAS TELAS.........................:", &SuiteConfig::corDeFundoDasTelas),
        text(3, "LOG DE ATIVIDADES..............................:", &SuiteConfig::logDeAtividades),
        text(30, "TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:", &SuiteConfig::titCol4FFarmaceutica),
        text(30, "PADRAO PRECO MINIMO............................:", &SuiteConfig::padraoPrecoMinimo),
        text(30, "BOTAO MANIPULACAO EM ABERTO/EFETUADA...........:", &SuiteConfig::botaoManipulacaoEmAbertoEfetuada),
        text(30, "MODELO DA REQUISICAO...........................:", &SuiteConfig::modeloDaRequisicao),
        text(30, "USAR F.C. NO PRECO DE VENDA....................:", &SuiteConfig::usarFcNoPrecoDeVenda),
        text(30, "ATENDENTE OBRIGATORIO..........................:", &SuiteConfig::atendenteObrigatorio),
        text(30, "MOSTRAR PRESCRICAO COMPLETA NA REQUISICAO......:", &SuiteConfig::mostrarPrescricaoCompletaNaRequisicao),
        text(30, "MOSTRAR DESCONTO NA REQUISICAO.................:", &SuiteConfig::mostrarDescontoNaRequisicao),
        text(30, "USAR PRECO PADRAO DAS FORMULAS PREDEFINIDAS....:", &SuiteConfig::usarPrecoPadraoDasFormulasPredefinidas),
        text(30, "LAGURA DA REQUISICAO (QDE TRACOS)..............:", &SuiteConfig::larguraDaRequisicao),
        text(30, "MOSTRAR CONVENIO NA REQUISICAO.................:", &SuiteConfig::mostrarConvenioNaRequisicao),
        text(30, "SALTO FINAL APOS IMPRESSAO DA REQUISICAO.......:", &SuiteConfig::saltoFinalAposImpressaoDaRequisicao),
        text(30, "LOG ATIVADO....................................:", &SuiteConfig::logAtivado),
        text(30, "USAR PRECO MINIMO POR FRASCO...................:", &SuiteConfig::usarPrecoMinimoPorFrasco),
        text(30, "ARREDONDAMENTO DO PRECO (1, 5, 10, 50, 100)....:", &SuiteConfig::arredondamentoDoPreco),
        text(30, "MARGEM ESQUERDA DA REQUISICAO..................:", &SuiteConfig::margemEsquerdaDaRequisicao),
        text(30, "MOSTRAR POSOLOGIA NA REQUISICAO................:", &SuiteConfig::mostrarPosologiaNaRequisicao),
        text(30, "LARGURA DA OM (QDE TRACOS).....................:", &SuiteConfig::larguraDaOm),
        text(30, "MARGEM ESQUERDA DA OM..........................:", &SuiteConfig::margemEsquerdaDaOm),
        text(30, "EMBALAGEM OBRIGATORIA..........................:", &SuiteConfig::embalagemObrigatoria),
        text(30, "MOSTRAR VALIDADE NA REQUISICAO.................:", &SuiteConfig::mostrarValidadeNaRequisicao),
        text(30, "FORMATA NOME DO CLIENTE........................:", &SuiteConfig::formataNomeDoCliente),
        text(30, "MOSTRAR ENDERECO NA REQUISICAO.................:", &SuiteConfig::mostrarEnderecoNaRequisicao),
        text(30, "REQUISICAO EM 1 OU 2 VIAS......................:", &SuiteConfig::requisicaoEm1Ou2Vias),
        text(30, "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:", &SuiteConfig::alertarQuandoValidadeMenorQueN),
        text(30, "FORMA DE PAGAMENTO OBRIGATORIA.................:", &SuiteConfig::formaDePagamentoObrigatoria),
        text(30, "INCLUIR OBSERVACAO NA REQUISICAO...............:", &SuiteConfig::incluirObservacaoNaRequisicao),
        text(30, "QDE DIAS PARA ENTREGA APOS SEXTA FEIRA.........:", &SuiteConfig::qdeDiasParaEntregaAposSextaFeira),
        text(30, "QDE DIAS PARA ENTREGA APOS SEG A QUI...........:", &SuiteConfig::qdeDiasParaEntregaAposSegAQui),
        text(30, "USAR HOMEOPATIA E FLORAIS......................:", &SuiteConfig::usarHomeopatiaEFlorais),
        text(30, "QDE GOTAS POR ML DO CONTA-GOTAS................:", &SuiteConfig::qdeGotasPorMlDoContaGotas),
        text(30, "CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:", &SuiteConfig::calcularPrecosHomeopatiaPelaQdeDeGotas),
        text(30, "HABILITAR BOTAO \"REPETIR PEDIDO\"...............:", &SuiteConfig::habilitarBotaoRepetirPedido),
        text(30, "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", &SuiteConfig::paraOProdutoManipuladoUsarAValidade),
        text(30, "USAR NOME FORMULA PRE-DEFIN NA REQ E NO ROTULO.:", &SuiteConfig::usarNomeFormulaPreDefinNaReqENoRotulo),
        text(30, "UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:", &SuiteConfig::unidUsadaPComprimEGlobulosNaHomeopatia),
        text(30, "MOSTRAR MATRICULA NA REQUISICAO................:", &SuiteConfig::mostrarMatriculaNaRequisicao),
        text(30, "FORMATO DA VALIDADE DA FORMULA.................:", &SuiteConfig::formatoDaValidadeDaFormula),
        text(30, "VALOR DA HORA DE MANIPULACAO...................:", &SuiteConfig::valorDaHoraDeManipulacao),
        text(30, "ROTULO DADO AO CAMPO DE CUSTO DA FORMULA.......:", &SuiteConfig::rotuloDadoAoCampoDeCustoDaFormula),
        text(30, "BLOQUEIO DA ALTERACAO DO PEDIDO APOS IMPRESSAO.:", &SuiteConfig::bloqueioDaAlteracaoDoPedidoAposImpressao),
        text(30, "IMPRESSAO OBRIGATORIA DA REQUISICAO............:", &SuiteConfig::impressaoObrigatoriaDaRequisicao),
        text(30, "MODELO ALTERNATIVO DE REQUISICAO...............:", &SuiteConfig::modeloAlternativoDeRequisicao),
        text(30, "IMPRIMIR NA REQ. CABECALHO PORTARIA 3492 ART.68:", &SuiteConfig::imprimirNaReqCabecalhoPortaria3492Art68),
        text(30, "ATUALIZAR DATAS SE FOR ALTER. O TIPO DO PEDIDO.:", &SuiteConfig::atualizarDatasSeForAlterOTipoDoPedido),
        text(30, "TEXTO PADRAO DA POSOLOGIA......................:", &SuiteConfig::textoPadraoDaPosologia),
        text(30, "MOSTRAR CAMPO DE CODIGO DE ENTREGA.............:", &SuiteConfig::mostrarCampoDeCodigoDeEntrega),
        text(30, "PERMITIR PRODUTO DE REVENDA NA FORMULA.........:", &SuiteConfig::permitirProdutoDeRevendaNaFormula),
        text(30, "MOSTRAR CAMPOS DO CAIXA NA TELA DE PEDIDOS.....:", &SuiteConfig::mostrarCamposDoCaixaNaTelaDePedidos),
        text(30, "COR PADRAO DAS CAPSULAS........................:", &SuiteConfig::corPadraoDasCapsulas),
        text(30, "TEXTO DO CAMPO DE CONVENIO.....................:", &SuiteConfig::textoDoCampoDeConvenio),
        text(30, "VISUALIZAR SITUACOES ESPECIAIS DOS COMPONENTES.:", &SuiteConfig::visualizarSituacoesEspeciaisDosComponentes),
        text(30, "LABORATORIO PADRAO.............................:", &SuiteConfig::laboratorioPadrao),
        text(30, "POSOLOGIA OBRIGATORIA..........................:", &SuiteConfig::posologiaObrigatoria),
        text(30, "NOME DO CONVENIO PADRAO........................:", &SuiteConfig::nomeDoConvenioPadrao),
        text(30, "USAR FAT. DILUICAO NO CALC. DO PRECO DE VENDA..:", &SuiteConfig::usarFatDiluicaoNoCalcDoPrecoDeVenda),
        text(30, "OBRIGA ESPECIFICAR ROTA NAS ENTREGAS EM DOMIC..:", &SuiteConfig::obrigaEspecificarRotaNasEntregasEmDomic),
        text(30, "INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):", &SuiteConfig::incluirDadosClienteNaReqEntrDomicilio),
        text(30, "PERMITE FORMULA HOM SEM ESTOQUE DINAM INFERIOR.:", &SuiteConfig::permiteFormulaHomSemEstoqueDinamInferior),
        text(30, "ATIVAR MODO DE IMPLANTACAO DO SISTEMA..........:", &SuiteConfig::ativarModoDeImplantacaoDoSistema),
        text(30, "IMPEDE DIGITACAO DO NOME DO ATENDENTE..........:", &SuiteConfig::impedeDigitacaoDoNomeDoAtendente),
        text(30, "TEMPO PARA LOGOFF AUTOMATICO...................:", &SuiteConfig::tempoParaLogoffAutomatico),
        text(30, "USAR REDUCAO FRASCOS PARA DOSE UNICA.(QDEDU)...:", &SuiteConfig::usarReducaoFrascosParaDoseUnica),
        text(30, "EXIBIR BOTAO PLACEBO NA TELA DE HOMEOPATIA.....:", &SuiteConfig::exibirBotaoPlaceboNaTelaDeHomeopatia),
        text(30, "LIMITE DE REG MANTIDOS PARA QUIT AUTOMATICA....:", &SuiteConfig::limiteDeRegMantidosParaQuitAutomatica),
        text(30, "UTILIZAR TABELA DE ACRESCIMOS DA HOMEOPATIA....:", &SuiteConfig::utilizarTabelaDeAcrescimosDaHomeopatia),
        text(30, "CALCULAR PRECOS FLORAIS COM BASE NA............:", &SuiteConfig::calcularPrecosFloraisComBaseNa),
        text(30, "PRECOS HOM COM ASSOCIACOES COM BASE............:", &SuiteConfig::precosHomComAssociacoesComBase),
        text(30, "COR DAS MENSAGENS DOS COMPONENTES..............:", &SuiteConfig::corDasMensagensDosComponentes),
        text(30, "COR USADA NAS MENSAGEM DE SITUACOES ESPECIAIS..:", &SuiteConfig::corUsadaNasMensagemDeSituacoesEspeciais),
        text(30, "INCLUIR EXCIPIENTES E VEICULOS NOS ROTULOS.....:", &SuiteConfig::incluirExcipientesEVeiculosNosRotulos),
        text(30, "MOSTRAR PRECO NA OM E NA REQUISICAO............:", &SuiteConfig::mostrarPrecoNaOmENaRequisicao),
        text(30, "INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:", &SuiteConfig::incluirTextoPedidoOuOrcamNaRequisicao),
        text(30, "MASCARA P/ FORMATACAO DO N.PEDIDO NA REQUISICAO:", &SuiteConfig::mascaraPFormatacaoDoNPedidoNaRequisicao),
        text(30, "OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:", &SuiteConfig::ocultarBotaoInserirNaPesquisaDeMedico),
        text(30, "REPETIR MESMA OBS DA FORMULA AO REPETIR PEDIDO.:", &SuiteConfig::repetirMesmaObsDaFormulaAoRepetirPedido),
        text(30, "IMPEDIR A REIMPRESSAO DA REQUISICAO............:", &SuiteConfig::impedirAReimpressaoDaRequisicao),
        text(30, "FORMA DE INCLUSAO DA EMBALAGEM DA FORMULA......:", &SuiteConfig::formaDeInclusaoDaEmbalagemDaFormula),
        text(30, "PREENCHIMENTO OBRIGATORIO DOS DADOS DO SNGPC...:", &SuiteConfig::preenchimentoObrigatorioDosDadosDoSngpc),
        text(30, "ECF UTILIZADO..................................:", &SuiteConfig::ecfUtilizado),
        text(30, "MOSTRAR OS EXCIPIENTES IDENTIFICADOS NA FORMULA:", &SuiteConfig::mostrarOsExcipientesIdentificadosNaFormula),
        text(30, "DEFINIR O EXCIPIENTE PELA DOSAGEM..............:", &SuiteConfig::definirOExcipientePelaDosagem),
        text(30, "VALOR DESC. P/ FLORAIS COM APENAS UMA ESSENCIA.:", &SuiteConfig::valorDescPFloraisComApenasUmaEssencia),
        text(30, "VAL DESC P/ FLORAIS C/ NO MAXIMO 20% DE BRANDY.:", &SuiteConfig::valDescPFloraisCNoMaximo20DeBrandy),
        text(30, "MOSTRAR CAMPO DE SINAL NA TELA DE PEDIDOS......:", &SuiteConfig::mostrarCampoDeSinalNaTelaDePedidos),
        text(30, "MOSTRAR NUM. DOCUMENTO DO CLIENTE NA REQUISICAO:", &SuiteConfig::mostrarNumDocumentoDoClienteNaRequisicao),
        text(30, "OBRIGATORIO NOME/TELEFONE DO CLIENTE NO PEDIDO.:", &SuiteConfig::obrigatorioNomeTelefoneDoClienteNoPedido),
        text(30, "CONSERVANTE ADICION. NAS EMBALAGENS DE CAPSULAS:", &SuiteConfig::conservanteAdicionNasEmbalagensDeCapsulas),
        text(30, "CAMINHO ARQ TEXTO PARA ECF CHART...............:", &SuiteConfig::caminhoArqTextoParaEcfChart),
        text(30, "CAMINHO ARQ TEXTO PARA ECF ATS.................:", &SuiteConfig::caminhoArqTextoParaEcfAts),
        text(30, "IP COMPUTADOR QUE GERA COD.SEQ. PARA ECF ATS...:", &SuiteConfig::ipComputadorQueGeraCodSeqParaEcfAts),
        text(30, "IP COMPUT. QUE GERA COD.SEQ. P/ ECF SOFTPHARMA.:", &SuiteConfig::ipComputQueGeraCodSeqPEcfSoftpharma),
        text(30, "SUBST PR.TOT P/ PR.C/.DESC QDO DESC FOR NEGAT..:", &SuiteConfig::substPrTotPPrCDescQdoDescForNegat),
        text(30, "VERSAO DO ECF CHART............................:", &SuiteConfig::versaoDoEcfChart),
        text(30, "DAV/ECF ATIVO..................................:", &SuiteConfig::davEcfAtivo),
        text(30, "LIMITE DA QUANTIDADE DIARIA DE FORMULAS........:", &SuiteConfig::limiteDaQuantidadeDiariaDeFormulas),
        text(30, "ORDENAR LIVRO RECEIT. PELO COD. LIVRO..........:", &SuiteConfig::ordenarLivroReceitPeloCodLivro),
        text(30, "QDE PADRAO DE DIAS PARA PESQUISA DE PEDIDOS....:", &SuiteConfig::qdePadraoDeDiasParaPesquisaDePedidos),
        text(30, "TIPO DE IMPRESSORA DA REQUISICAO...............:", &SuiteConfig::tipoDeImpressoraDaRequisicao),
        text(30, "DEFINIR EXCIPIENTE PELA PRIORIDADE.............:", &SuiteConfig::definirExcipientePelaPrioridade),
        text(30, "UTILIZA CREDIARIO..............................:", &SuiteConfig::utilizaCrediario),
        text(30, "INCLUIR TAXA ENTREGA NO DAV DA ATS.............:", &SuiteConfig::incluirTaxaEntregaNoDavDaAts),
        text(30, "OBRIGATORIO INFORMAR PRAZO DURACAO DA FORMULA..:", &SuiteConfig::obrigatorioInformarPrazoDuracaoDaFormula),
        text(30, "MOSTRAR OBS SOBRE DOSAGEM FORA DA FAIXA NO OM..:", &SuiteConfig::mostrarObsSobreDosagemForaDaFaixaNoOm),
        text(30, "ALTURA DA PAGINA DA OM.........................:", &SuiteConfig::alturaDaPaginaDaOm),
        text(30, "MARGEM SUPERIOR DA OM..........................:", &SuiteConfig::margemSuperiorDaOm),
        text(30, "SALTO FINAL APOS IMPRESSAO DA OM...............:", &SuiteConfig::saltoFinalAposImpressaoDaOm),
        text(30, "MODELO DA OM...................................:", &SuiteConfig::modeloDaOm),
        text(30, "FECHAR CAIXA DE DIALOGO APOS IMPRESSAO DA OM...:", &SuiteConfig::fecharCaixaDeDialogoAposImpressaoDaOm),
        text(30, "EM CASO DE DESDOBR, QDE CAPS A INFORMA NA OM...:", &SuiteConfig::emCasoDeDesdobrQdeCapsAInformaNaOm),
        text(30, "MOSTRAR NOME DA FORMULA PREDEFINIDA NA OM......:", &SuiteConfig::mostrarNomeDaFormulaPredefinidaNaOm),
        text(30, "MOSTRAR FICHA TECNICA DO MEDICAMENTO NA OM.....:", &SuiteConfig::mostrarFichaTecnicaDoMedicamentoNaOm),
        text(30, "MOSTRAR O CONVENIO NA OM.......................:", &SuiteConfig::mostrarOConvenioNaOm),
        text(30, "MOSTRAR INFORM. MEDICAS DO PACIENTE NA OM......:", &SuiteConfig::mostrarInformMedicasDoPacienteNaOm),
        text(30, "CONVERTER A UNIDADE ML PARA G NA OM............:", &SuiteConfig::converterAUnidadeMlParaGNaOm),
        text(30, "MOSTRAR DENSIDADE DO COMPONENTE NA OM..........:", &SuiteConfig::mostrarDensidadeDoComponenteNaOm),
        text(30, "DESTACA OBS NA OM..............................:", &SuiteConfig::destacaObsNaOm),
        text(30, "GERA/MOSTRA NA OM LOTES P/ FORM FEITAS EM CONJ.:", &SuiteConfig::geraMostraNaOmLotesPFormFeitasEmConj),
        text(30, "IMPRIME UM TRACO HORIZONTAL NO FINAL DA OM.....:", &SuiteConfig::imprimeUmTracoHorizontalNoFinalDaOm),
        text(30, "DEIXA ESPACO P/ PREENCH MAN. DE EXCIP E VEICULO:", &SuiteConfig::deixaEspacoPPreenchManDeExcipEVeiculo),
        text(30, "UTILIZA PARAM DE CONTROLE DE QUALIDADE NA OM...:", &SuiteConfig::utilizaParamDeControleDeQualidadeNaOm),
        text(30, "DETALHAR EXCIPIENTE DA FORMULA NA OM...........:", &SuiteConfig::detalharExcipienteDaFormulaNaOm),
        text(30, "TEXTO REFERENTE A QUANTIDADE REAL A SER PESADA.:", &SuiteConfig::textoReferenteAQuantidadeRealASerPesada),
        text(30, "VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:", &SuiteConfig::volumeTotalDaFormulaASerMostradoNaOm),
        text(30, "VALIDAR CNPJ...................................:", &SuiteConfig::validarCnpj),
        text(30, "VALIDAR IE.....................................:", &SuiteConfig::validarIe),
    }};
}();

// The row of `label` (exactly 48 characters, as in the file), or nullptr when no setting has it.
// Constant time: a hash table built once from kSettings.
const Setting* findSetting(std::string_view label);

// False only when the first character of "VALIDAR CNPJ", upper-cased (a-z only), is N.
bool cnpjCheckEnabled(const SuiteConfig& config);

// False only when the first character of "VALIDAR IE", upper-cased (a-z only), is N: on when the
// line is missing.
bool ieCheckEnabled(const SuiteConfig& config);

}  // namespace quivanel::config
