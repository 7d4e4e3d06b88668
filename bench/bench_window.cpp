/*
 * Turns connection settings back into configuration files and starts the window and data module
 * from them, so a benchmark goes through the program's own loading code. The files are written by
 * the first member's initializer, before the window and data module are built. FormCreate must
 * precede DataModuleCreate, which prepares the connection from the configuration the window
 * loaded.
 */
#include "bench/bench_window.h"

#include <QApplication>
#include <QFrame>
#include <QTest>

#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace quivanel::bench {
namespace {

// Pads the label with dots to 47 characters: "COR DE FUNDO DAS TELAS" has 22 and gets 25 dots. A
// longer label would be cut.
std::string iniLine(std::string label, const std::string& value) {
    label.resize(47, '.');
    return label + ": " + value + "\r\n";
}

// Writes the two configuration files and gives back the folder, as the window's creation wants it.
std::string writeConfiguration(const fs::path& folder, const fb::ConnectionSettings& settings) {
    fs::create_directories(folder);
    const std::string suite = folder.string() + "/";
    // "host/port:path" splits into the configured server and the path on it; an embedded path has
    // no server.
    const std::string& location = settings.database;
    const auto colon = location.find(':');
    // "localhost/3050:/tmp/bench.fdb" gives the server "localhost/3050" and the path
    // "/tmp/bench.fdb".
    const bool remote = colon != std::string::npos && colon > 0;
    std::ofstream(suite + "QUIVANEL.INI", std::ios::binary)
        << iniLine("IP DO SERVIDOR CENTRAL", remote ? location.substr(0, colon) : "")
        << iniLine("COR DE FUNDO DAS TELAS", "15787740");
    std::ofstream(suite + "CONEXAO.INI") << "USUARIO=" << settings.userName << "\nSENHA=" << settings.password
                                         << "\nBANCO=" << (remote ? location.substr(colon + 1) : location) << "\n";
    // The file holds the password, so its owner alone may read it. The stream above was a
    // temporary, already closed at this point.
    fs::permissions(suite + "CONEXAO.INI", fs::perms::owner_read | fs::perms::owner_write);
    return suite;
}

}  // namespace

BenchWindow::BenchWindow(const fs::path& folder, const fb::ConnectionSettings& settings,
                         widgets::RecordingMessageService& messages)
    : suite_(writeConfiguration(folder, settings)), form(messages, suiteConfig_), dm(suiteConfig_, form.windowLink()) {
    if (!form.FormCreate(suite_)) throw std::runtime_error("the window did not start");
    dm.DataModuleCreate(suite_);
    form.bindData(dm);
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form) || !form.PainelLogin->isVisible())
        throw std::runtime_error("the window was not activated");
    form.signInView().admit();
    // Drops what the start recorded, so that a message found later comes from the measured work.
    messages.recorded.clear();
}

BenchWindow::~BenchWindow() { form.close(); }

}  // namespace quivanel::bench
