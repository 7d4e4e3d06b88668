/*
 * Appends one text entry per reported error to a file. append builds the entry first because
 * rotateFor needs its size, and rotates before opening the file so that the entry goes into the
 * new file and not the one set aside. refusedLink_ is reset and set again by append, so refusal()
 * describes the latest append alone.
 */
#include "platform/widgets/error_log.h"

#include "platform/os/private_file.h"
#include "platform/text/cp1252.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <cstdio>

namespace quivanel::widgets {
namespace {

namespace fs = std::filesystem;

// Marks a shortened entry and ends it with the same blank line that closes a whole one.
constexpr std::string_view kCut = "\n[...]\n\n";

std::string orNone(const std::string& value, const char* none) { return value.empty() ? none : value; }

}  // namespace

ErrorLog::ErrorLog(fs::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {}

void ErrorLog::setSession(std::string user, std::string workstation) {
    user_ = std::move(user);
    workstation_ = std::move(workstation);
}

fs::path ErrorLog::previousFile() const {
    fs::path previous = file_;
    return previous += ".1";
}

std::string ErrorLog::entry(const ErrorDescription& error) const {
    // A machine name that Windows-1252 cannot hold is logged as "?".
    const std::string machine = text::toCp1252(QSysInfo::machineHostName()).value_or("?");
    std::string body = "  Usu\xE1rio: " + orNone(user_, "(n\xE3o identificado)") +
                       "  Esta\xE7\xE3o: " + orNone(workstation_, "(nenhuma)") + "  M\xE1quina: " + machine + "\n" +
                       error.sentence + "\n";
    if (!error.details.empty()) body += error.details + "\n";
    body += "\n";
    std::string stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString() + body;
    // One entry never takes more than a small part of the file, however long the server's text.
    const std::uintmax_t cap = limit_ / 4;
    // With the default limit of 1048576 bytes the cap is 262144, so a longer entry keeps its first
    // 262136 bytes and gets the 8-byte mark. The second test keeps the unsigned subtraction from
    // wrapping when the limit is tiny.
    if (stamped.size() > cap && cap > kCut.size()) {
        stamped.resize(cap - kCut.size());
        stamped += kCut;
    }
    return stamped;
}

void ErrorLog::rotateFor(std::uintmax_t entrySize) const {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file_, ec);
    // A missing file sets ec and an empty one has nothing to keep, so neither is moved. At the
    // default limit, a file of 1048000 bytes takes an entry of 500 but is rotated for one of 600.
    if (ec || size == 0 || size + entrySize <= limit_) return;
    fs::rename(file_, previousFile(), ec);  // replaces the older ".1"
    if (ec) fs::remove(file_, ec);          // better an empty log than one past its limit
}

bool ErrorLog::append(const ErrorDescription& error) {
    refusedLink_ = false;
    if (file_.empty()) return false;
    const std::string text = entry(error);
    // User names and the server's texts are for the user and support, not for other accounts.
    os::makePrivateFolder(file_.parent_path());
    rotateFor(text.size());
    const os::PrivateFile out = os::openPrivateFile(file_, os::Creation::append);
    refusedLink_ = out.plantedLink;
    if (!out.stream) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out.stream.get()) == text.size();
    // The flush runs even after a short write, and its failure counts too, since fwrite may only
    // have filled the buffer.
    return std::fflush(out.stream.get()) == 0 && written;
}

std::string ErrorLog::refusal() const {
    if (!refusedLink_) return {};
    const QString shown = QDir::toNativeSeparators(QString::fromStdU16String(file_.u16string()));
    return "O erro n\xE3o foi registrado para o suporte: " + text::toCp1252(shown).value_or(file_.string()) +
           " \xE9 um link simb\xF3lico, e o programa n\xE3o grava atrav\xE9s de links. Apague esse link para que os "
           "erros voltem a ser registrados.";
}

ErrorLog& errorLog() {
    // Built on the first call, once even with several threads. Qt derives the folder from the
    // organization and application names, so they must be set before then. Without a folder the
    // path is empty and append returns false.
    static ErrorLog log = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return ErrorLog(folder.isEmpty() ? fs::path() : fs::path(folder.toStdU16String()) / "erros.log");
    }();
    return log;
}

}  // namespace quivanel::widgets
