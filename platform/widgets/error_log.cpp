#include "platform/widgets/error_log.h"

#include "platform/text/casing.h"
#include "platform/text/cp1252.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QSysInfo>

#include <fstream>

namespace quivanel::widgets {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMask = "****";
constexpr std::string_view kCut = "\n[...]\n\n";

void blankOut(std::string& text, const std::vector<std::string>& upperSecrets) {
    std::string upper = text::upperAscii(text);
    for (const std::string& secret : upperSecrets) {
        for (auto at = upper.find(secret); at != std::string::npos; at = upper.find(secret, at + kMask.size())) {
            text.replace(at, secret.size(), kMask);
            upper.replace(at, secret.size(), kMask);
        }
    }
}

std::string orNone(const std::string& value, const char* none) { return value.empty() ? none : value; }

}  // namespace

ErrorLog::ErrorLog(fs::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {}

void ErrorLog::setSession(std::string user, std::string workstation) {
    user_ = std::move(user);
    workstation_ = std::move(workstation);
}

void ErrorLog::keepOut(const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets)
        if (!secret.empty()) secrets_.push_back(text::upperAscii(secret));
}

fs::path ErrorLog::previousFile() const {
    fs::path previous = file_;
    return previous += ".1";
}

std::string ErrorLog::entry(const ErrorDescription& error) const {
    const std::string machine = text::toCp1252(QSysInfo::machineHostName()).value_or("?");
    std::string body = "  Usu\xE1rio: " + orNone(user_, "(n\xE3o identificado)") +
                       "  Esta\xE7\xE3o: " + orNone(workstation_, "(nenhuma)") + "  M\xE1quina: " + machine + "\n" +
                       error.sentence + "\n";
    if (!error.details.empty()) body += error.details + "\n";
    body += "\n";
    blankOut(body, secrets_);
    std::string stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString() + body;
    // One entry never takes more than a small part of the file, however long the server's text.
    const std::uintmax_t cap = limit_ / 4;
    if (stamped.size() > cap && cap > kCut.size()) {
        stamped.resize(cap - kCut.size());
        stamped += kCut;
    }
    return stamped;
}

void ErrorLog::rotateFor(std::uintmax_t entrySize) const {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file_, ec);
    if (ec || size == 0 || size + entrySize <= limit_) return;
    fs::rename(file_, previousFile(), ec);  // replaces the older ".1"
    if (ec) fs::remove(file_, ec);          // better an empty log than one past its limit
}

bool ErrorLog::append(const ErrorDescription& error) {
    if (file_.empty()) return false;
    const std::string text = entry(error);
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    rotateFor(text.size());
    const bool created = !fs::exists(file_, ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out) return false;
    // User names and the server's texts are for the user and support, not for other accounts.
    if (created) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, ec);
    out << text;
    out.close();
    return !out.fail();
}

ErrorLog& errorLog() {
    static ErrorLog log = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return ErrorLog(folder.isEmpty() ? fs::path() : fs::path(folder.toStdU16String()) / "erros.log");
    }();
    return log;
}

}  // namespace quivanel::widgets
