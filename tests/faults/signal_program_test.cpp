// The program itself, in a folder of its own laid out like the demo's, under an X server of the
// test's own and typed at as a user would (xdotool); then the signal a logout or a shutdown sends.
// It must end within 5 s with exit code 0, its edit stored when valid and kept in the recovery
// file when not, and keep its attachment working on the embedded engine and on a server alike.
#include "app/recovery_file.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "signin/password_codec.h"
#include "tests/faults/private_server.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quivanel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quivanel-signal-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// An X server of the test's own, on the first free display.
class XServer {
public:
    explicit XServer(const fs::path& folder) {
        const fs::path number = folder / "display", pid = folder / "xvfb.pid";
        const std::string command = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + number.string() +
                                    " >/dev/null 2>&1 & echo $! >" + pid.string();
        if (std::system(command.c_str()) != 0) throw std::runtime_error("Xvfb did not start");
        for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
            std::string n = contents(number);
            if (!n.empty() && n.back() == '\n') {
                display_ = ":" + n.substr(0, n.size() - 1);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = std::stoi(contents(pid));
        if (display_.empty()) throw std::runtime_error("Xvfb gave no display");
    }
    ~XServer() {
        ::kill(pid_, SIGTERM);
    }
    const std::string& display() const { return display_; }

private:
    std::string display_;
    pid_t pid_ = 0;
};

// One run of the program, killed at the end of the test if it is still running.
class Program {
public:
    Program(const fs::path& executable, const XServer& x, const fs::path& dataHome) : x_(x) {
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (!v.starts_with("DISPLAY=") && !v.starts_with("QT_QPA_PLATFORM=") && !v.starts_with("XDG_DATA_HOME="))
                variables.push_back(v);
        }
        variables.push_back("DISPLAY=" + x.display());
        variables.push_back("QT_QPA_PLATFORM=xcb");
        variables.push_back("XDG_DATA_HOME=" + dataHome.string());
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string path = executable.string();
        char* argv[] = {path.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            throw std::runtime_error("the program did not start");
    }
    ~Program() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // xdotool on the program's display; false when it failed or timed out.
    bool xdotool(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + x_.display() + " timeout 20 xdotool " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // What xdotool printed, its first line.
    std::string xdotoolOutput(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + x_.display() + " timeout 20 xdotool " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
            ::pclose(pipe);
        }
        return out.substr(0, out.find('\n'));
    }
    // The first window the program shows, focused for typing; its caption.
    std::string focusFirstWindow() const {
        const std::string window = xdotoolOutput("search --sync --onlyvisible --pid " + std::to_string(pid_));
        if (window.empty()) return {};
        xdotool("windowfocus --sync " + window);
        return xdotoolOutput("getwindowname " + window);
    }

    // The exit code, or nothing when the program is still running after `limit`.
    std::optional<int> waitExit(std::chrono::milliseconds limit) {
        for (auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    bool running() const { return !exited_; }
    pid_t pid() const { return pid_; }

private:
    const XServer& x_;
    pid_t pid_ = 0;
    bool exited_ = false;
};

enum class Edit { None, Valid, BlankName };

struct SignalToTheProgram : ::testing::Test {
    fs::path folder = makeTempFolder();
    fs::path program = folder / "demo" / "quivanel-fornecedores";
    fs::path dataHome = folder / "data";
    std::optional<fixtures::LoopbackServer> server;
    XServer x{folder};

    SignalToTheProgram() {
        const std::string source = env("QUIVANEL_SOURCE_DIR");
        const std::string make = source + "/scripts/make-demo.sh " + QUIVANEL_PROGRAM + " " + (folder / "demo").string() +
                                 " >/dev/null";
        if (std::system(make.c_str()) != 0) throw std::runtime_error("make-demo.sh failed");
    }
    ~SignalToTheProgram() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The same folder, its database reached through the test run's loopback server, or another.
    void useServer(std::optional<fixtures::LoopbackServer> other = std::nullopt) {
        server = other ? *other : fixtures::LoopbackServer::get();
        std::ofstream ini(folder / "demo" / "QUIVANEL.INI", std::ios::binary);
        ini << "IP DO SERVIDOR CENTRAL.........................: " << server->host << "\r\n"
            << "COR DE FUNDO DAS TELAS.........................: 15787740\r\n";
        std::ofstream account(folder / "demo" / "CONEXAO.INI");
        account << "USUARIO=SYSDBA\nSENHA=" << server->password << "\nBANCO=" << database().string() << "\n";
    }
    fs::path database() const { return folder / "demo" / "quivanel.fdb"; }

    // DEMO (or `user`) signs in; the first supplier in the window's order, 0008 "Aclimacao
    // Quimica", gets the edit.
    void signInAndType(Program& run, Edit edit, const std::string& user = "DEMO", const std::string& password = "1234") {
        ASSERT_EQ(run.focusFirstWindow(), " QUIVANEL  -  Cadastro de Fornecedor");
        ASSERT_TRUE(run.xdotool("key --delay 30 ctrl+a type --delay 30 " + user));
        ASSERT_TRUE(run.xdotool("key --delay 30 Tab type --delay 30 " + password));
        ASSERT_TRUE(run.xdotool("key Return"));
        ASSERT_TRUE(run.xdotool("search --sync --name " + user)) << "not signed in";
        // From "&Sair", which has the focus after the sign-in, Tab reaches the corporate name.
        if (edit == Edit::Valid) ASSERT_TRUE(run.xdotool("key Tab type --delay 30 'Aclimacao Comercial Ltda'"));
        if (edit == Edit::BlankName) ASSERT_TRUE(run.xdotool("key Tab BackSpace"));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the keys reach the program
    }

    // Sends the signal and gives the program the 5 s it has; its exit code.
    std::optional<int> endWith(Program& run, int number) {
        const auto sent = Clock::now();
        ::kill(run.pid(), number);
        auto code = run.waitExit(std::chrono::milliseconds(5000));
        EXPECT_TRUE(code.has_value()) << "still running 5 s after the signal";
        EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5));
        return code;
    }

    std::string storedName() const {
        fb::ConnectionSettings settings;
        settings.database = database().string();
        if (server) settings = server->settingsFor(database());
        fb::Connection reader(settings);
        fb::Transaction t = reader.startTransaction();
        fb::Statement s(t, "select NOME from FORNECED where CODIGO = '0008'");
        s.execute();
        return s.fetch() ? std::string(s.text(0)) : "<none>";
    }

    std::optional<fs::path> find(const std::string& prefix) const {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(dataHome, ec))
            if (entry.path().filename().string().starts_with(prefix)) return entry.path();
        return std::nullopt;
    }
};

constexpr const char* kOriginalName = "Aclimacao Produtos Quimicos Ltda";

TEST_F(SignalToTheProgram, SigtermStoresAValidEdit_Embedded) {
    Program run(program, x, dataHome);
    signInAndType(run, Edit::Valid);
    EXPECT_EQ(endWith(run, SIGTERM), 0);
    EXPECT_EQ(storedName(), "Aclimacao Comercial Ltda");
    EXPECT_FALSE(find("fornecedor-nao-gravado"));
}

TEST_F(SignalToTheProgram, SigtermStoresAValidEdit_LoopbackServer) {
    useServer();
    Program run(program, x, dataHome);
    signInAndType(run, Edit::Valid);
    EXPECT_EQ(endWith(run, SIGTERM), 0);
    EXPECT_EQ(storedName(), "Aclimacao Comercial Ltda");
}

TEST_F(SignalToTheProgram, EachSignalEndsTheProgramWithoutAnEdit) {
    useServer();
    for (int number : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        Program run(program, x, dataHome);
        signInAndType(run, Edit::None);
        EXPECT_EQ(endWith(run, number), 0);
    }
    EXPECT_EQ(storedName(), kOriginalName);
}

TEST_F(SignalToTheProgram, AnEditThatCannotBeStoredGoesToTheRecoveryFileAndTheNextStartSaysSo) {
    {
        Program run(program, x, dataHome);
        signInAndType(run, Edit::BlankName);
        // The validation box and the question are up; nobody answers them.
        EXPECT_EQ(endWith(run, SIGTERM), 0);
    }
    EXPECT_EQ(storedName(), kOriginalName);
    const auto kept = find(app::kRecoveryFileName);
    ASSERT_TRUE(kept) << "no recovery file";
    const std::string text = contents(*kept);
    EXPECT_NE(text.find("  CODIGO: 0008\n  NOME: \n  NOMEFANTASIA: Aclimacao Quimica\n"), std::string::npos) << text;
    EXPECT_EQ(kept->parent_path(), dataHome / "quivanel-fornecedores");  // where erros.log goes

    // The next start names it in a message before anything else, under a name of its own.
    Program next(program, x, dataHome);
    const std::string caption = next.focusFirstWindow();
    EXPECT_NE(caption, " QUIVANEL  -  Cadastro de Fornecedor") << "no message first";
    EXPECT_FALSE(fs::exists(*kept));
    const auto told = find("fornecedor-nao-gravado-");
    ASSERT_TRUE(told);
    EXPECT_EQ(contents(*told), text);
    EXPECT_EQ(endWith(next, SIGTERM), 0);  // a signal while the message is up ends the program too
}

TEST_F(SignalToTheProgram, ASignalWhileTheUsersOwnLeavingWaitsOnItsBoxesStillEndsTheProgram) {
    useServer();
    Program run(program, x, dataHome);
    signInAndType(run, Edit::BlankName);
    ASSERT_TRUE(run.xdotool("key Escape"));  // "&Sair": the validation box, then the question
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(endWith(run, SIGTERM), 0);
    EXPECT_EQ(storedName(), kOriginalName);
    EXPECT_TRUE(find(app::kRecoveryFileName));
}

// A core of the signed-in program, taken with gcore (as root: its CAP_SYS_PTRACE passes over the
// program's PR_SET_DUMPABLE 0, which keeps every other account's debugger out), holds the
// database account's password only where the connection keeps it, and the typed sign-in
// password, in any letter case, in Windows-1252 or UTF-16, or encoded as USUARIOS keeps it, not
// at all.
TEST_F(SignalToTheProgram, ACoreOfTheSignedInProgramHoldsNoPasswordBeyondTheConnections) {
    if (std::system("command -v gcore >/dev/null") != 0) GTEST_SKIP() << "no gcore on this machine";
    useServer();
    const std::string typed = "q7k2zw";
    {
        fb::Connection writer(server->settingsFor(database()));
        fb::Transaction t = writer.startTransaction();
        fb::Statement(t, "insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, 'SJ')")
            .execute({signin::PasswordCodec("CORE"), signin::PasswordCodec(text::upperAscii(typed))});
        fb::Statement(t, "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('02', 'DEMO', 'core')").execute();
        t.commit();
    }
    Program run(program, x, dataHome);
    signInAndType(run, Edit::None, "core", typed);
    EXPECT_NE(contents("/proc/" + std::to_string(run.pid()) + "/limits").find("Max core file size        0"),
              std::string::npos)
        << "core files are not switched off";

    const fs::path core = folder / "core";
    const std::string take = "timeout 120 gcore -o " + core.string() + " " + std::to_string(run.pid()) + " >/dev/null 2>&1";
    if (std::system(take.c_str()) != 0) GTEST_SKIP() << "this machine lets no debugger read the program";
    const std::string memory = contents(core.string() + "." + std::to_string(run.pid()));
    ASSERT_GT(memory.size(), 1000000u);
    auto wide = [](const std::string& s, std::size_t zeros) {  // UTF-16 or UTF-32, as Qt holds texts
        std::string wide;
        for (char c : s) wide += std::string(1, c) + std::string(zeros, '\0');
        return wide;
    };
    auto count = [&memory](const std::string& needle) {
        std::size_t n = 0;
        for (auto at = memory.find(needle); at != std::string::npos; at = memory.find(needle, at + 1)) ++n;
        return n;
    };
    const std::string upper = text::upperAscii(typed);
    for (const std::string& secret : {typed, upper, wide(typed, 1), wide(upper, 1), wide(typed, 3), wide(upper, 3)})
        EXPECT_EQ(count(secret), 0u) << "the sign-in password: " << secret;
    // The client library keeps the last row it delivered in the buffer of the statement, which
    // stays prepared; the program's own copies of the rows are overwritten.
    EXPECT_LE(count(signin::PasswordCodec(upper)), 1u) << "the sign-in password's code";
    EXPECT_LE(count(server->password), 1u) << "the database password, beyond the connection's one copy";
    if (text::upperAscii(server->password) != server->password) EXPECT_EQ(count(text::upperAscii(server->password)), 0u);
    EXPECT_EQ(count(wide(server->password, 1)), 0u);
}

// The server stops answering (its process stopped, as behind a pulled cable) while an edit waits
// to be stored, or has stopped before: no step of the leaving waits on it past the 5 s, and the
// edit is kept in the recovery file.
struct SignalWithAStalledServer : SignalToTheProgram {
    fixtures::PrivateServer stalled;
    SignalWithAStalledServer() { useServer(stalled.address()); }

    void expectTheEditKept() {
        stalled.resume();
        EXPECT_EQ(storedName(), kOriginalName);
        const auto kept = find(app::kRecoveryFileName);
        ASSERT_TRUE(kept) << "no recovery file";
        EXPECT_NE(contents(*kept).find("  NOME: Aclimacao Comercial Ltda\n"), std::string::npos) << contents(*kept);
    }
};

TEST_F(SignalWithAStalledServer, TheLeavingsStoreIsGivenUpWithinTheTime) {
    {
        Program run(program, x, dataHome);
        signInAndType(run, Edit::Valid);
        stalled.pause();
        EXPECT_EQ(endWith(run, SIGTERM), 0);
    }
    expectTheEditKept();
}

// The user's "&Sair" met the server first: its notice was cancelled, which cuts the attachment,
// and the user chose to keep the edit. Attaching again, which cannot be cancelled, would wait 15 s.
TEST_F(SignalWithAStalledServer, AfterACancelledWaitNothingAttachesAgain) {
    {
        Program run(program, x, dataHome);
        signInAndType(run, Edit::Valid);
        stalled.pause();
        ASSERT_TRUE(run.xdotool("key Escape"));
        // The notice, then the error report and the leaving question, each with the program's title.
        const auto answer = [&](const char* key) {
            const std::string box = run.xdotoolOutput("search --sync --onlyvisible --name '^Cadastro de Fornecedores$'");
            ASSERT_FALSE(box.empty());
            ASSERT_TRUE(run.xdotool("windowfocus --sync " + box + " key " + key));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the attachment is cut after 1 s
        };
        answer("Escape");  // "Cancelar"
        answer("Return");  // the report
        answer("Return");  // "Não": the edit stays
        EXPECT_EQ(endWith(run, SIGTERM), 0);
    }
    expectTheEditKept();
}

}  // namespace
}  // namespace quivanel
