/*
 * Checks how QUIVANEL.INI becomes a SuiteConfig: which lines count as settings, how a value is cut
 * out of its line, and what remains when loading fails halfway. Most tests build the file's bytes
 * with line(), write them into a scratch folder, run carregaConfiguracao() and read the fields
 * back by label. The lookup goes through kSettings, the same table that the loader uses, so the
 * first test pins down the table itself. Failures are checked on both sides: settings before the
 * bad spot keep their values and later ones stay untouched.
 */
#include "config/suite_config.h"
#include "config/suite_config_file.h"
#include "platform/text/casing.h"
#include "platform/text/integer_text.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace quivanel::config;
using quivanel::text::IntegerConversionError;

namespace {

// The labels the tests name, written out here rather than taken from the table.
constexpr std::string_view kIpServidor = "IP DO SERVIDOR CENTRAL.........................:";
// Every label here is exactly 48 characters long, with the colon last. The dots count: one more or
// one fewer makes a different label, which the loader does not know.
constexpr std::string_view kIpEstacao = "IP DA ESTACAO DO USUARIO.......................:";
constexpr std::string_view kCaminhoBackup = "CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:";
constexpr std::string_view kCor = "COR DE FUNDO DAS TELAS.........................:";
constexpr std::string_view kLog = "LOG DE ATIVIDADES..............................:";
constexpr std::string_view kPosologia = "POSOLOGIA OBRIGATORIA..........................:";
constexpr std::string_view kConvenio = "NOME DO CONVENIO PADRAO........................:";
// Each escaped quote is one character in the label, so this source line looks longer than the
// others although the label is not.
constexpr std::string_view kRepetirPedido = "HABILITAR BOTAO \"REPETIR PEDIDO\"...............:";
constexpr std::string_view kValidarCnpj = "VALIDAR CNPJ...................................:";
constexpr std::string_view kValidarIe = "VALIDAR IE.....................................:";

// A setting's line: the label, the separator of column 49, the value from column 50, a line end.
std::string line(std::string_view label, std::string_view value, std::string_view end = "\r\n") {
    // Spaces at the ends of the value are written as given; trimming them is the loader's work.
    // Another line end, or none, can be passed to test how lines are split.
    return std::string(label) + ' ' + std::string(value) + std::string(end);
}

// Reads any setting by its label through kSettings, the table the loader walks; the colour comes
// back in decimal.
std::string fieldByLabel(const SuiteConfig& config, std::string_view label) {
    for (const Setting& s : kSettings) {
        if (s.label != label) continue;
        // number and text are pointers to members of SuiteConfig, and only the one that fits the
        // kind may be followed. Both results are strings, so a table of cases can hold texts and
        // the colour alike.
        return s.kind == SettingKind::Integer ? std::to_string(config.*s.number) : config.*s.text;
    }
    // Marks the test as failed but lets it go on with an empty value, so a mistyped label cannot
    // pass as an empty setting.
    ADD_FAILURE() << "no setting is labelled " << label;
    return {};
}

void expectAllEmpty(const SuiteConfig& config) {
    for (const Setting& s : kSettings)
        EXPECT_EQ(fieldByLabel(config, s.label), s.kind == SettingKind::Integer ? "0" : "") << s.label;
}

// A folder of its own for each test, removed afterwards.
class ConfigFolder {
public:
    // Joining with "" adds the trailing separator, the form in which the loader stores
    // programFolder. The tests can then compare the two paths directly.
    ConfigFolder() : path_(quivanel::fixtures::makeScratchFolder("suite-config") / "") {}
    ~ConfigFolder() {
        // Errors go into ec because an exception leaving a destructor would end the test program.
        // The file may be absent, or may have lost its permissions in a test, and the folder must
        // still be removed.
        std::error_code ec;
        fs::permissions(file(), fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path file() const { return path_ / "QUIVANEL.INI"; }
    void write(const std::string& bytes) const {
        // Binary mode keeps CR, LF and Ctrl-Z exactly as the test gives them; text mode would
        // translate line ends on Windows.
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file().string());
    }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path path_;
};

// Loads a file holding `bytes`; the file must load.
SuiteConfig load(const std::string& bytes) {
    ConfigFolder folder;
    folder.write(bytes);
    SuiteConfig config;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(carregaConfiguracao(folder.path(), config), LoadOutcome::Loaded);
    // Loading must leave the file as it was, and every test that goes through this helper checks
    // that too.
    EXPECT_EQ(folder.read(), bytes) << "the file was changed";
    return config;
}

}  // namespace

TEST(SuiteSettings, OneRowPerLabelWithItsKindAndCapacity) {
    ASSERT_EQ(kSettings.size(), 133u);  // the suite's 132 and this program's "VALIDAR IE"
    int withQuotes = 0;
    std::set<std::string_view> labels;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const Setting& s = kSettings[i];
        SCOPED_TRACE(s.label);
        EXPECT_EQ(s.label.size(), 48u);
        EXPECT_EQ(s.label.back(), ':');
        // insert() reports false in second when the label is already in the set, so a duplicate
        // fails here.
        EXPECT_TRUE(labels.insert(s.label).second);
        // The address is compared, not the contents: the lookup must return the table's own row.
        EXPECT_EQ(findSetting(s.label), &s);
        withQuotes += s.label.find('"') != std::string_view::npos;
        // Compares each row with all earlier ones, so every pair is met once. Two rows sharing a
        // field would overwrite each other's value without any error. A row without a text pointer
        // is a numeric one and is compared by its number pointer.
        for (std::size_t j = 0; j < i; ++j) {
            if (s.text != nullptr) {
                EXPECT_NE(s.text, kSettings[j].text) << "shares a field with " << kSettings[j].label;
            } else {
                EXPECT_NE(s.number, kSettings[j].number) << "shares a field with " << kSettings[j].label;
            }
        }
    }
    EXPECT_EQ(withQuotes, 3);

    // npos stands for a row without a capacity of its own. Such a text is still limited by the 60
    // characters that the loader takes from a line.
    struct Expected { std::string_view label; SettingKind kind; std::size_t capacity; };
    const Expected expected[] = {
        {kIpServidor, SettingKind::FixedText, 60},
        {kIpEstacao, SettingKind::FixedText, 40},
        {"IP DO BACKUP DO BD LOCAL (BKPPED)..............:", SettingKind::FixedText, 40},
        {"IP DO BACKUP DO BD CENTRAL.....................:", SettingKind::FixedText, 40},
        {kCaminhoBackup, SettingKind::UnboundedText, std::string_view::npos},
        {kCor, SettingKind::Integer, std::string_view::npos},
        {kLog, SettingKind::FixedText, 3},
        {kValidarCnpj, SettingKind::FixedText, 30},
        {kValidarIe, SettingKind::FixedText, 30},
        {kRepetirPedido, SettingKind::FixedText, 30},
        {"INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:", SettingKind::FixedText, 30},
        {"OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:", SettingKind::FixedText, 30},
    };
    for (const auto& e : expected) {
        const Setting* s = findSetting(e.label);
        ASSERT_NE(s, nullptr) << e.label;
        EXPECT_EQ(s->kind, e.kind) << e.label;
        EXPECT_EQ(s->capacity, e.capacity) << e.label;
    }
    int fixed30 = 0;
    for (const Setting& s : kSettings) fixed30 += s.kind == SettingKind::FixedText && s.capacity == 30;
    // The seven exceptions are among those listed above: one of 60, three of 40, the unbounded
    // path, the colour and the one of 3.
    EXPECT_EQ(fixed30, 133 - 7);

    EXPECT_EQ(kSettings.front().label, kIpServidor);
    // Index 131 is the 132nd row, which is why the test that numbers all settings expects 132 in
    // this field.
    EXPECT_EQ(kSettings[131].label, kValidarCnpj);
    EXPECT_EQ(kSettings.back().label, kValidarIe);
    // The lookup is exact: neither another case nor the first 47 characters of a label will do.
    EXPECT_EQ(findSetting(quivanel::text::lowerAscii(kIpServidor)), nullptr);
    EXPECT_EQ(findSetting(kIpServidor.substr(0, 47)), nullptr);
    EXPECT_EQ(findSetting(""), nullptr);
}

TEST(TiraEspacos, RemovesOnlySpacesAtBothEnds) {
    struct Case { std::string in, out; };
    // Only the space character is trimmed. Tabs, CR, NUL and the no-break space \xA0 stay, and
    // they also shield the spaces behind them. The strings with a NUL are given their length,
    // since a plain literal would end at the NUL.
    const Case cases[] = {
        {"", ""},         {"   ", ""},          {"A", "A"},           {"  A B  ", "A B"},
        {"\tA ", "\tA"},  {" A\t", "A\t"},      {"\t", "\t"},         {"\xA0" "A\xA0", "\xA0" "A\xA0"},
        {" \r", "\r"},    {std::string(" \0 ", 3), std::string("\0", 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(TiraEspacos(c.in), c.out) << '"' << c.in << '"';
}

TEST(SuiteConfigFile, MissingFile) {
    ConfigFolder folder;
    SuiteConfig config;
    EXPECT_EQ(carregaConfiguracao(folder.path(), config), LoadOutcome::Missing);
    // The folder is recorded even when there is no file to read.
    EXPECT_EQ(config.programFolder, folder.path());
    expectAllEmpty(config);

    SuiteConfig elsewhere;
    // A folder that does not exist counts as a missing file, not as a read error.
    EXPECT_EQ(carregaConfiguracao(folder.path() / "no-such-folder" / "", elsewhere), LoadOutcome::Missing);

    EXPECT_EQ(kMissingConfigMessage,
              "Arquivo QUIVANEL.INI n\xE3o encontrado. Execute o programa Ordivex.exe para cri\xE1-lo.");
}

TEST(SuiteConfigFile, ProgramFolderEndsInTheSeparator) {
    ConfigFolder folder;
    folder.write(line(kIpServidor, "HOST"));
    // The path ends in a separator, so parent_path() removes just that and still names the same
    // folder.
    const fs::path withoutSeparator = folder.path().parent_path();
    ASSERT_NE(withoutSeparator.native().back(), fs::path::preferred_separator);

    SuiteConfig config;
    ASSERT_EQ(carregaConfiguracao(withoutSeparator, config), LoadOutcome::Loaded);
    // Paths with and without the final separator compare as different, so this holds only if the
    // loader has added it.
    EXPECT_EQ(config.programFolder, folder.path());
    EXPECT_EQ(config.programFolder.native().back(), fs::path::preferred_separator);
    EXPECT_EQ(config.ipDoServidorCentral, "HOST");
}

TEST(SuiteConfigFile, EmptyFile) {
    const SuiteConfig config = load("");
    expectAllEmpty(config);
    EXPECT_EQ(config.corDeFundoDasTelas, 0);
    EXPECT_EQ(config.ipDoServidorCentral, "");
    EXPECT_TRUE(cnpjCheckEnabled(config));
}

TEST(SuiteConfigFile, ValuesByLine) {
    const std::string ip(kIpServidor);
    std::string oneDotFewer = ip;
    // Position 30 lies within the dots, so the label keeps its words and its colon but is 47
    // characters long.
    oneDotFewer.erase(30, 1);
    std::string accented = ip;
    accented[0] = '\xCD';  // Í
    // The first 60 characters are all A, so any digit in a result shows that the cut came too
    // late.
    const std::string seventy = std::string(60, 'A') + "0123456789";

    struct Case { const char* name; std::string file; std::string_view label; std::string value; };
    // The label fills columns 1 to 48, column 49 is skipped, and at most 60 characters are taken
    // from columns 50 to 109. Spaces are trimmed next, and the capacity cuts last: "   XYZW  "
    // becomes "XYZW" and then "XYZ". There is no second trim, so "AB CD" keeps the space in "AB ".
    // Only LF ends a line, taking one CR before it along. In the column 109 case the CR is kept
    // because the line goes on after it. A later line replaces an earlier one, even with an empty
    // value.
    const Case cases[] = {
        {"a plain setting", line(kIpServidor, "servidor"), kIpServidor, "servidor"},
        {"label in lower case", line(quivanel::text::lowerAscii(ip), "X"), kIpServidor, ""},
        {"label after a leading space", " " + line(kIpServidor, "X"), kIpServidor, ""},
        {"label with one dot fewer", line(oneDotFewer, "X"), kIpServidor, ""},
        {"label with an accented letter", line(accented, "X"), kIpServidor, ""},
        {"line shorter than a label", ip.substr(0, 40) + "\r\n", kIpServidor, ""},
        {"line one short of a label", ip.substr(0, 47) + "\r\n", kIpServidor, ""},
        {"the label alone empties the setting", line(kIpServidor, "OLD") + ip + "\r\n", kIpServidor, ""},
        {"label and separator alone", line(kIpServidor, "OLD") + ip + " \r\n", kIpServidor, ""},
        {"label alone with LF", line(kIpServidor, "OLD") + ip + "\n", kIpServidor, ""},
        {"column 49 is never examined", ip + "#HOST\r\n", kIpServidor, "HOST"},
        {"column 49 holding a letter", ip + "XHOST\r\n", kIpServidor, "HOST"},
        {"70 characters after column 49", line(kCaminhoBackup, seventy), kCaminhoBackup, seventy.substr(0, 60)},
        {"exactly 60 characters", line(kCaminhoBackup, seventy.substr(0, 60)), kCaminhoBackup, seventy.substr(0, 60)},
        {"a short value", line(kCaminhoBackup, "C:\\BKP"), kCaminhoBackup, "C:\\BKP"},
        {"spaces around the value", line(kIpServidor, "   10.0.0.1    "), kIpServidor, "10.0.0.1"},
        {"spaces inside the value", line(kIpServidor, "A  B"), kIpServidor, "A  B"},
        {"a tab before the value", line(kIpServidor, "\t10.0.0.1"), kIpServidor, "\t10.0.0.1"},
        {"spaces and tabs", line(kIpServidor, " \t10.0.0.1\t "), kIpServidor, "\t10.0.0.1\t"},
        {"spaces only", line(kIpServidor, "      "), kIpServidor, ""},
        {"capacity 60", line(kIpServidor, seventy), kIpServidor, seventy.substr(0, 60)},
        {"capacity 40", line(kIpEstacao, std::string(40, 'E') + "12345"), kIpEstacao, std::string(40, 'E')},
        {"capacity 3 keeps a space", line(kLog, "AB CD"), kLog, "AB "},
        {"capacity 3 after trimming", line(kLog, "   XYZW  "), kLog, "XYZ"},
        {"capacity 30", line(kConvenio, std::string(30, 'C') + "DROP"), kConvenio, std::string(30, 'C')},
        {"capacity 30 on a quoted label", line(kRepetirPedido, "S"), kRepetirPedido, "S"},
        {"the later line wins", line(kIpServidor, "FIRST") + line(kLog, "X") + line(kIpServidor, "SECOND"),
         kIpServidor, "SECOND"},
        {"a later empty line wins", line(kIpServidor, "FIRST") + line(kIpServidor, ""), kIpServidor, ""},
        {"LF line ends", line(kLog, "ABC", "\n") + line(kIpServidor, "HOST", "\n"), kIpServidor, "HOST"},
        {"a lone CR stays in the value", line(kIpServidor, "A\rB"), kIpServidor, "A\rB"},
        {"a lone CR ends no line", line(kLog, "X", "\r") + line(kIpServidor, "HOST"), kIpServidor, ""},
        {"CR CR LF keeps one CR", line(kIpServidor, "HOST\r"), kIpServidor, "HOST\r"},
        {"a CR in column 109 of a longer line", line(kCaminhoBackup, seventy.substr(0, 59) + "\r" + seventy),
         kCaminhoBackup, seventy.substr(0, 59) + "\r"},
        {"no line end at all", line(kIpServidor, "HOST", ""), kIpServidor, "HOST"},
        {"Ctrl-Z ends the file", line(kIpServidor, "A") + "\x1A" + line(kIpServidor, "B"), kIpServidor, "A"},
        {"Ctrl-Z inside a value", line(kIpServidor, "AB\x1A" "CD"), kIpServidor, "AB"},
        {"Ctrl-Z before the line", "\x1A" + line(kIpServidor, "A"), kIpServidor, ""},
        {"bytes above 127", line(kIpServidor, "S\xC3O JO\xC3O \xFF\x80"), kIpServidor, "S\xC3O JO\xC3O \xFF\x80"},
        {"a NUL byte", line(kIpServidor, std::string("A\0B", 3)), kIpServidor, std::string("A\0B", 3)},
        {"headings, blank lines and unknown labels",
         "[QUIVANEL]\r\n\r\n" + line("NUMERO DE SERIE DO SISTEMA.....................:", "123") +
             line(kIpServidor, "HOST") + "; fim\r\n",
         kIpServidor, "HOST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldByLabel(load(c.file), c.label), c.value);
    }
}

TEST(SuiteConfigFile, NeighbouringSettingsKeepTheirOwnFields) {
    // Each of these two settings has fields with similar names, and those must stay empty.
    const SuiteConfig config = load(line(kConvenio, "UNIMED") + line(kPosologia, "S"));
    EXPECT_EQ(config.nomeDoConvenioPadrao, "UNIMED");
    EXPECT_EQ(config.posologiaObrigatoria, "S");
    EXPECT_EQ(config.textoDoCampoDeConvenio, "");
    EXPECT_EQ(config.textoPadraoDaPosologia, "");
}

TEST(SuiteConfigFile, BackgroundColour) {
    // Without a colour the line must be refused, and rejected is the text that the exception has
    // to carry.
    struct Case { std::string line; std::optional<std::int32_t> colour; std::string rejected; };
    const std::string cor(kCor);
    // Decimal values must fit a signed 32-bit number, so 2147483648 fails by one. Hexadecimal
    // after $ may use all 32 bits: $FF00000F is 4278190095 unsigned and wraps to -16777201. Outer
    // spaces are trimmed before the conversion, but a tab is not, so "\t12" is refused.
    const Case cases[] = {
        {line(kCor, "0"), 0, {}},
        {line(kCor, "16711680"), 16711680, {}},
        {line(kCor, "  255  "), 255, {}},
        {line(kCor, "-16777201"), -16777201, {}},
        {line(kCor, "+7"), 7, {}},
        {line(kCor, "$00FF8080"), 0xFF8080, {}},
        {line(kCor, "$FF00000F"), -16777201, {}},
        {line(kCor, "2147483647"), 2147483647, {}},
        {line(kCor, "-2147483648"), INT32_MIN, {}},
        {line(kCor, "AZUL"), std::nullopt, "AZUL"},
        {line(kCor, ""), std::nullopt, ""},
        {cor + "\r\n", std::nullopt, ""},
        {cor + "\n", std::nullopt, ""},
        {line(kCor, "2147483648"), std::nullopt, "2147483648"},
        {line(kCor, "12.5"), std::nullopt, "12.5"},
        {line(kCor, "1 2"), std::nullopt, "1 2"},
        {line(kCor, "\t12"), std::nullopt, "\t12"},
        {line(kCor, "clBtnFace"), std::nullopt, "clBtnFace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ConfigFolder folder;
        // The order shows where loading stops: the log comes before the colour under test, 99 is
        // the colour already set, and the server comes after it.
        folder.write(line(kLog, "ABC") + line(kCor, "99") + c.line + line(kIpServidor, "HOST"));
        SuiteConfig config;
        if (c.colour) {
            EXPECT_EQ(carregaConfiguracao(folder.path(), config), LoadOutcome::Loaded);
            EXPECT_EQ(config.corDeFundoDasTelas, *c.colour);
            EXPECT_EQ(config.ipDoServidorCentral, "HOST");
            continue;
        }
        try {
            carregaConfiguracao(folder.path(), config);
            // Reached only when nothing was thrown; without it a bad colour that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no conversion error";
        } catch (const IntegerConversionError& e) {
            EXPECT_EQ(e.value(), c.rejected);
            EXPECT_EQ(std::string(e.what()), "'" + c.rejected + "' is not a valid integer value");
        }
        EXPECT_EQ(config.logDeAtividades, "ABC");  // read before the colour
        EXPECT_EQ(config.corDeFundoDasTelas, 99);  // keeps what an earlier line set
        EXPECT_EQ(config.ipDoServidorCentral, "");  // never read
    }
}

TEST(SuiteConfigFile, ColourAzulStopsTheLoading) {
    ConfigFolder folder;
    folder.write(line(kIpEstacao, "10.0.0.9") + line(kCor, "AZUL") + line(kIpServidor, "HOST") +
                 line(kValidarCnpj, "N"));
    SuiteConfig config;
    // The inner try looks at the message and then throws the same exception again, so that
    // EXPECT_THROW can still check its type.
    EXPECT_THROW(
        {
            try {
                carregaConfiguracao(folder.path(), config);
            } catch (const IntegerConversionError& e) {
                EXPECT_STREQ(e.what(), "'AZUL' is not a valid integer value");
                throw;
            }
        },
        IntegerConversionError);
    EXPECT_EQ(config.programFolder, folder.path());
    EXPECT_EQ(config.ipDaEstacaoDoUsuario, "10.0.0.9");
    // No earlier line set a colour, so the field keeps its initial 0.
    EXPECT_EQ(config.corDeFundoDasTelas, 0);
    EXPECT_EQ(config.ipDoServidorCentral, "");
    EXPECT_EQ(config.validarCnpj, "");
    // The "N" stands after the bad line and is never read, so the check stays on.
    EXPECT_TRUE(cnpjCheckEnabled(config));
}

TEST(SuiteConfigFile, CnpjCheck) {
    // nullopt leaves the line out of the file, which is a different input from a line with an
    // empty value. Both leave the check on.
    struct Case { std::optional<std::string> value; bool enabled; };
    // The first character after trimming decides: N or n turns the check off, anything else leaves
    // it on. "  N  " therefore disables it, while "\tN" starts with a tab and does not.
    const Case cases[] = {
        {"N", false},    {"n", false},   {"NAO", false}, {"nao", false}, {"  N  ", false}, {"No", false},
        {"S", true},     {"s", true},    {"SIM", true},  {"", true},     {std::nullopt, true},
        {"\tN", true},   {"0", true},    {"\xD1", true},  // Ñ is no N
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(no line)"));
        const SuiteConfig config = load(line(kIpServidor, "HOST") + (c.value ? line(kValidarCnpj, *c.value) : ""));
        EXPECT_EQ(cnpjCheckEnabled(config), c.enabled);
        EXPECT_TRUE(ieCheckEnabled(config)) << "the CNPJ's setting governs the CNPJ alone";
    }
    SuiteConfig direct;
    // Set without the loader, so this tests the rule alone. The accented letter must not be folded
    // to a plain n.
    direct.validarCnpj = "\xF1";  // ñ
    EXPECT_TRUE(cnpjCheckEnabled(direct));
    direct.validarCnpj = "n";
    EXPECT_FALSE(cnpjCheckEnabled(direct));
}

TEST(SuiteConfigFile, IeCheck) {
    struct Case { std::optional<std::string> value; bool enabled; };
    const Case cases[] = {
        {"N", false}, {"nao", false}, {"  n  ", false}, {"S", true}, {"", true}, {std::nullopt, true}, {"\tN", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(no line)"));
        // The CNPJ check is off in every case, which shows that neither setting influences the
        // other.
        const SuiteConfig config =
            load(line(kValidarCnpj, "N") + (c.value ? line(kValidarIe, *c.value) : ""));
        EXPECT_EQ(ieCheckEnabled(config), c.enabled);
        EXPECT_FALSE(cnpjCheckEnabled(config));
    }
    // A configuration that was never loaded has the check on as well.
    EXPECT_TRUE(ieCheckEnabled(SuiteConfig{}));
}

TEST(SuiteConfigFile, FolderInPlaceOfTheFile) {
    ConfigFolder folder;
    // A folder of that name exists but cannot be read as a file, so the result must be an error
    // and not Missing.
    fs::create_directory(folder.file());
    SuiteConfig config;
    try {
        carregaConfiguracao(folder.path(), config);
        ADD_FAILURE() << "no error";
    } catch (const ConfigReadError& e) {
        EXPECT_EQ(e.file(), folder.file());
        EXPECT_TRUE(e.code());
        const std::string message = e.what();
        // Only the common beginning is compared, because systems differ in whether opening a
        // folder fails or only reading from it.
        EXPECT_EQ(message.rfind("Erro ao ", 0), 0u) << message;
        EXPECT_NE(message.find(folder.file().string()), std::string::npos) << message;
        EXPECT_NE(message.find(e.code().message()), std::string::npos) << message;
    }
    // The folder is set before the file is read, so it survives the failure while all the settings
    // stay empty.
    EXPECT_EQ(config.programFolder, folder.path());
    expectAllEmpty(config);
}

#ifndef _WIN32  // read permission as Unix has it
TEST(SuiteConfigFile, FileWithoutReadPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may read any file whatever its permissions";
    ConfigFolder folder;
    folder.write(line(kIpServidor, "HOST"));
    // Takes every permission away; the destructor of ConfigFolder gives the owner's back before it
    // cleans up.
    fs::permissions(folder.file(), fs::perms::none);
    SuiteConfig config;
    try {
        carregaConfiguracao(folder.path(), config);
        ADD_FAILURE() << "no error";
    } catch (const ConfigReadError& e) {
        // The system's own code must reach the caller, and the message must say that opening
        // failed, not reading.
        EXPECT_EQ(e.code(), std::error_code(EACCES, std::system_category()));
        EXPECT_NE(std::string(e.what()).find("Erro ao abrir o arquivo"), std::string::npos) << e.what();
    }
    EXPECT_EQ(config.ipDoServidorCentral, "");
}
#endif

#ifdef __GLIBC__
namespace {
// A stream that hands out its text and then fails as a broken disk would.
struct FailingSource {
    std::string text;
    // Separates the one successful read from the failing ones after it.
    bool handedOut = false;
};
// Follows the contract of a cookie stream: a count of bytes on success, -1 with errno set on
// failure. Returning 0 would mean the end of the file, and the loader would then finish normally.
// Text beyond size is not handed out later, so the source must be short enough for one read.
ssize_t readThenFail(void* cookie, char* buffer, size_t size) {
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->handedOut) {
        errno = EIO;
        return -1;
    }
    source->handedOut = true;
    const std::size_t n = std::min(size, source->text.size());
    std::copy_n(source->text.data(), n, buffer);
    return static_cast<ssize_t>(n);
}
}  // namespace

TEST(SuiteConfigFile, ReadErrorKeepsWhatWasReadBefore) {
    // The text ends in a label without a line end, so the failure comes in the middle of a line.
    // data() can be appended because this view covers a whole literal and is followed by its NUL.
    FailingSource source{line(kLog, "ABC") + line(kIpEstacao, "10.0.0.9") + kIpServidor.data(), false};
    cookie_io_functions_t functions{};
    functions.read = readThenFail;
    std::FILE* stream = ::fopencookie(&source, "r", functions);
    ASSERT_NE(stream, nullptr);
    SuiteConfig config;
    try {
        // The bytes come from the stream alone; the path serves to name the file in the error
        // message.
        readConfiguration(stream, "/pasta/QUIVANEL.INI", config);
        ADD_FAILURE() << "no error";
    } catch (const ConfigReadError& e) {
        EXPECT_EQ(e.code(), std::error_code(EIO, std::system_category()));
        EXPECT_EQ(std::string(e.what()), "Erro ao ler o arquivo \"/pasta/QUIVANEL.INI\": " + e.code().message());
    }
    // The stream still belongs to the test after the error, and it is closed before source goes
    // out of scope.
    std::fclose(stream);
    EXPECT_EQ(config.logDeAtividades, "ABC");
    EXPECT_EQ(config.ipDaEstacaoDoUsuario, "10.0.0.9");
    EXPECT_EQ(config.ipDoServidorCentral, "");  // the unfinished line
}
#endif

TEST(SuiteConfigFile, EverySettingLandsInItsOwnField) {
    // Distinct values short enough for the smallest capacity, so each comes back whole.
    std::vector<std::pair<std::string_view, std::string>> settings;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const Setting& s = kSettings[i];
        std::string code = std::to_string(i + 1);
        // Pads the number to three digits: 1 becomes "001". With 133 rows the count of zeros never
        // goes below none.
        code.insert(0, 3 - code.size(), '0');
        // The long form has 14 characters and fits every capacity from 20 up. The setting with
        // room for 3 gets the bare code, and the colour needs a number.
        std::string value = s.kind == SettingKind::Integer ? "$00FF8080"
                            : s.capacity >= 20             ? "VALOR " + code + " \"OK\""
                                                           : code;
        settings.emplace_back(s.label, value);
    }
    // The fixed seed repeats the same order on every run with the same standard library. Shuffling
    // shows that a line is matched by its label and not by its place in the file.
    std::mt19937 random(1252);
    std::shuffle(settings.begin(), settings.end(), random);

    std::string file = "[QUIVANEL - gerado pelo Ordivex]\r\n\r\n";
    for (const auto& [label, value] : settings) {
        // This line differs from the real one only in its letter case, so "skipped" in a field
        // would mean that labels are matched too loosely.
        file += line(quivanel::text::lowerAscii(label), "skipped");
        file += line(label, "   " + value + "   ");
        file += "OUTRA CONFIGURACAO DE OUTRO PROGRAMA............: 1\r\n";
    }
    file += "\x1A";

    const SuiteConfig config = load(file);
    // Row 5 is the colour, written as $00FF8080 and read back in decimal as 16744576. All other
    // values must return without the three spaces on each side.
    for (const auto& [label, value] : settings)
        EXPECT_EQ(fieldByLabel(config, label), kSettings[5].label == label ? "16744576" : value) << label;
    EXPECT_EQ(config.ipDoServidorCentral, "VALOR 001 \"OK\"");
    EXPECT_EQ(config.corDeFundoDasTelas, 0xFF8080);
    EXPECT_EQ(config.logDeAtividades, "007");
    EXPECT_EQ(config.validarCnpj, "VALOR 132 \"OK\"");
    // The value starts with V, not N, so the check stays on.
    EXPECT_TRUE(cnpjCheckEnabled(config));
}

TEST(SuiteConfigFile, BadInputNeverBreaksTheLoading) {
    // The generator's numbers are fixed by the C++ standard, so the seed gives the same bytes on
    // every platform.
    std::mt19937 random(26);
    std::string binary(1 << 20, '\0');
    for (char& c : binary) {
        c = static_cast<char>(random() & 0xFF);
        // A Ctrl-Z would end the file there, and the setting placed after the binary bytes would
        // never be reached.
        if (c == '\x1A') c = '\x1B';  // read all of it
    }
    const std::string megabyte(1 << 20, 'x');

    struct Case { const char* name; std::string file; std::string_view label; std::string value; };
    // The line feed after the binary bytes lets the next label start in column 1. An overlong line
    // is cut at 60 characters, "HOST" and 56 of the x, and the rest is skipped up to its line end,
    // so the following line is read normally. With the CRs, the capacity of 3 leaves "A" and two
    // of them.
    const Case cases[] = {
        {"a binary file", binary, kIpServidor, ""},
        {"a setting after binary bytes", binary + "\n" + line(kIpServidor, "HOST"), kIpServidor, "HOST"},
        {"a line of a megabyte", line(kIpServidor, "HOST" + megabyte) + line(kLog, "ABC"), kIpServidor,
         "HOST" + megabyte.substr(0, 56)},
        {"the line after a megabyte line", line(kIpServidor, "HOST" + megabyte) + line(kLog, "ABC"), kLog, "ABC"},
        {"a megabyte without a line end", line(kCaminhoBackup, megabyte, ""), kCaminhoBackup, megabyte.substr(0, 60)},
        {"a megabyte of line ends", std::string(1 << 20, '\n') + line(kLog, "ABC"), kLog, "ABC"},
        {"a megabyte of CRs", line(kLog, "A" + std::string(1 << 20, '\r')), kLog, "A\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldByLabel(load(c.file), c.label), c.value);
    }
}

TEST(SuiteConfigFile, ManyLinesReadInOnePass) {
    std::string file;
    std::vector<std::string> last(kSettings.size());
    for (std::size_t i = 0; i < 200000; ++i) {
        const std::size_t k = i % kSettings.size();
        // The labels take turns, so each appears over 1500 times and last keeps what its final
        // line held.
        last[k] = std::to_string(i);
        file += line(kSettings[k].label, last[k]);
    }
    const SuiteConfig config = load(file);
    // For row 5 the last line is number 199904, which must come back whole as the colour. Row 6
    // ends with 199905 and keeps "199" because of its capacity of 3.
    for (std::size_t k = 0; k < kSettings.size(); ++k)
        EXPECT_EQ(fieldByLabel(config, kSettings[k].label), quivanel::text::keepFirst(last[k], kSettings[k].capacity))
            << kSettings[k].label;
}
