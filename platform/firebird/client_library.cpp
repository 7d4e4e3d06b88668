#include "platform/firebird/client_library.h"

#include "platform/firebird/error.h"

#include <map>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quivanel::fb {
namespace {

// The one place where Windows and Unix differ: open a shared library, find a symbol, let it go.
struct SharedObject {
#ifdef _WIN32
    HMODULE module = nullptr;
    static SharedObject open(const std::string& path, std::string& why) {
        SharedObject so{LoadLibraryA(path.c_str())};
        if (!so.module) why = "c\xF3" "digo " + std::to_string(GetLastError());
        return so;
    }
    void* symbol(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(module, name)); }
    void close() { FreeLibrary(module); }
#else
    void* module = nullptr;
    static SharedObject open(const std::string& path, std::string& why) {
        SharedObject so{dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)};
        if (!so.module) why = dlerror();
        return so;
    }
    void* symbol(const char* name) const { return dlsym(module, name); }
    void close() { dlclose(module); }
#endif
    explicit operator bool() const { return module != nullptr; }
};

// The Firebird client catches SIGINT and SIGTERM from its first attachment on (passing them on to
// the handlers it found) and then shuts every attachment down, leaving the program with dead
// handles. Asked first, this refuses that shutdown; the client's own at-exit shutdown goes on.
int refuseShutdownOnSignal(const int reason, const int mask, void*) {
    return (mask & fb_shut_confirmation) && reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

std::shared_ptr<ClientLibrary> ClientLibrary::load(const std::string& path) {
    // Never unloaded: the client keeps threads and plugins of its own that outlive any one use.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<ClientLibrary>> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(path); found != loaded.end()) return found->second;

    std::string why;
    SharedObject so = SharedObject::open(path, why);
    if (!so)
        throw Error(ErrorKind::ClientLibrary, "load",
                    "N\xE3o foi poss\xEDvel carregar a biblioteca cliente do banco de dados \"" + path + "\": " + why);

    auto resolve = [&](const char* name) {
        void* entry = so.symbol(name);
        if (!entry) {
            so.close();
            throw Error(ErrorKind::ClientLibrary, "load",
                        "A biblioteca \"" + path + "\" n\xE3o \xE9 um cliente do banco de dados: falta a fun\xE7\xE3o " +
                            name + ".");
        }
        return entry;
    };
    std::shared_ptr<ClientLibrary> library(new ClientLibrary(path));
#define QUIVANEL_FB_RESOLVE(name) library->name = reinterpret_cast<decltype(&::name)>(resolve(#name));
    QUIVANEL_FB_ENTRY_POINTS(QUIVANEL_FB_RESOLVE)
#undef QUIVANEL_FB_RESOLVE
    library->fb_shutdown_callback = reinterpret_cast<decltype(&::fb_shutdown_callback)>(so.symbol("fb_shutdown_callback"));
    if (library->fb_shutdown_callback) {
        ISC_STATUS_ARRAY status{};
        library->fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
    }
    loaded.emplace(path, library);
    return library;
}

}  // namespace quivanel::fb
