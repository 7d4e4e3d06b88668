/*
 * Works out which database client library to load from the first line of a location file, and
 * builds the database's address. The line is read with a bounded length, must name an absolute
 * folder, and is turned into the library's path; that path and its folder are then checked for who
 * may change them. A refusal is thrown as LocationFileRefused with a message for the user, while a
 * file that cannot be opened or read gives a plain runtime_error.
 */
#include "data/location_rules.h"

#include "platform/os/code_trust.h"
#include "platform/os/file_open.h"
#include "platform/text/casing.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace quivanel::data {
namespace {

// The error number is passed in by the caller, since building the message could itself change
// errno.
[[noreturn]] void fail(const char* what, const std::filesystem::path& file, int error) {
    throw std::runtime_error(std::string(what) + " o arquivo \"" + file.string() +
                             "\": " + std::generic_category().message(error));
}

std::string relativeFolderMessage(const std::string& file, std::string_view folder) {
    return "O arquivo " + file + " indica a pasta \"" + std::string(folder) +
           "\" da biblioteca cliente do banco de dados, que n\xE3o \xE9 uma pasta completa. O programa n\xE3o "
           "carrega a biblioteca de uma pasta relativa, que dependeria de onde ele foi aberto: escreva nele a pasta "
           "completa (como " +
           (os::kThisPlatform.separator == '/' ? "/opt/firebird/lib" : "C:\\Arquivos de Programas\\Firebird") +
           ") e abra o programa de novo.";
}

// The path named as changeable is the one that failed the check, folder or library, so the
// commands in the message apply to it as they stand.
std::string changeableLibraryMessage(const std::string& file, const std::string& library,
                                     const std::string& changeable) {
    return "O arquivo " + file + " indica a biblioteca cliente do banco de dados " + library + ", mas " + changeable +
           " pode ser alterado por outras contas deste computador. O programa n\xE3o carrega uma biblioteca que outra "
           "conta possa trocar: a pasta e a biblioteca devem pertencer ao root (ou a esta conta) e s\xF3 o dono pode "
           "grav\xE1-las (chown root " + changeable + "; chmod go-w " + changeable +
           "). Corrija e abra o programa de novo.";
}

}  // namespace

std::optional<std::string> readFirstLine(const std::filesystem::path& file) {
    // Cleared so that a failed open is not judged by a number left from an earlier call.
    errno = 0;
    const os::OpenedFile stream(os::openFile(file, "rb"));
    if (!stream) {
        // A missing file is no error and gives nullopt, which differs from the empty text of a
        // file whose first line is empty. Other failures, such as denied access, throw.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("Erro ao abrir", file, errno);
    }
    // Only the first characters are held, but length and last character are those of the whole
    // line, so that the CR of its CR LF is never taken for a character of the folder.
    std::string kept;
    std::size_t length = 0;
    char last = '\0';
    bool endedByLineFeed = false;
    for (int c; (c = std::getc(stream.get())) != EOF;) {
        if (c == '\n') {
            endedByLineFeed = true;
            break;
        }
        // Characters past the capacity are counted but not kept, so a very long line cannot grow
        // the string.
        if (kept.size() < kFolderCapacity) kept += static_cast<char>(c);
        ++length;
        last = static_cast<char>(c);
    }
    // getc gives EOF both at the end of the file and on a read error; without this a line cut
    // short would pass for a whole one.
    if (std::ferror(stream.get())) fail("Erro ao ler", file, errno);
    // The CR is dropped only if it was kept. In a line one character over the capacity the CR was
    // never stored, and pop_back would take a character of the folder. A last line without a line
    // feed keeps its CR.
    if (endedByLineFeed && last == '\r' && length <= kFolderCapacity) kept.pop_back();
    return kept;
}

std::string vendorLibFromFirstLine(std::string_view firstLine, const os::PlatformNames& names) {
    // An empty line gives the library's bare name, with no folder; returning here also keeps
    // back() below from being called on empty text.
    if (firstLine.empty()) return std::string(names.clientLibrary);
    std::string folder = text::keepFirst(firstLine, kFolderCapacity);
    if (folder.back() != names.separator) folder += names.separator;
    return text::keepFirst(folder, kFolderCapacity) + std::string(names.clientInFolder);
}

bool isAbsoluteFolder(std::string_view folder, const os::PlatformNames& names) {
    if (names.separator == '/') return folder.starts_with('/');
    const char letter = text::upperAscii(folder.empty() ? '\0' : folder[0]);
    // "C:\x" and "C:/x" pass; "C:x" does not, because it depends on the current folder of that
    // drive.
    const bool drive = folder.size() >= 3 && letter >= 'A' && letter <= 'Z' && folder[1] == ':' &&
                       (folder[2] == '\\' || folder[2] == '/');
    // Two leading backslashes begin a network path, which is complete without a drive letter.
    return drive || folder.starts_with("\\\\");
}

// An empty line is not an absolute folder either, so it is refused here; a caller that wants the
// bare library name must not come this way.
std::string trustedLibrary(const std::filesystem::path& locationFile, std::string_view firstLine) {
    if (!isAbsoluteFolder(firstLine)) throw LocationFileRefused(relativeFolderMessage(locationFile.string(), firstLine));
    const std::string library = vendorLibFromFirstLine(firstLine);
    // Taken from the finished path rather than from the line, so the folder checked is the one the
    // library is loaded from.
    const std::filesystem::path folder = std::filesystem::path(library).parent_path();
    // The folder matters as much as the file: whoever can write in it can put another library
    // under the same name.
    for (const std::filesystem::path& changeable : {folder, std::filesystem::path(library)})
        if (!os::trustedForCode(changeable))
            throw LocationFileRefused(changeableLibraryMessage(locationFile.string(), library, changeable.string()));
    return library;
}

// Server "srv" and path "/dados/base.fdb" give "srv:/dados/base.fdb".
std::string databaseLocation(std::string_view server, std::string_view pathOnServer) {
    std::string location(server);
    location += ':';
    location += pathOnServer;
    return location;
}

}  // namespace quivanel::data
