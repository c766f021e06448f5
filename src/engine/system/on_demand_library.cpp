#include "engine/system/on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

namespace {

// One library: opened once, by whichever thread asks first; the others wait for that
// one only.
struct Library {
    std::once_flag opened;
    void* handle = nullptr;
};

void* handleOf(const char* soname) {
    // Never destroyed: the opening thread may still ask while the run ends.
    static auto& lock = *new std::mutex;
    static auto& all = *new std::map<std::string, std::unique_ptr<Library>>;
    Library* library = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock);
        auto& kept = all[soname];
        if (!kept) kept = std::make_unique<Library>();
        library = kept.get();
    }
    std::call_once(library->opened, [&] {
        library->handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (!library->handle) std::fprintf(stderr, "tarvik: cannot open %s (%s)\n", soname, dlerror());
    });
    return library->handle;
}

} // namespace

void* onDemandFunction(const char* soname, const char* name) {
    void* handle = handleOf(soname);
    if (!handle) return nullptr;
    void* f = dlsym(handle, name);
    if (!f) std::fprintf(stderr, "tarvik: %s has no %s\n", soname, name);
    return f;
}

void openOnDemandLibrariesSoon() {
    // Joined when the run ends, so that no library is still being opened at exit.
    struct Opener {
        std::thread thread;
        ~Opener() {
            if (thread.joinable()) thread.join();
        }
    };
    static Opener opener;
    if (opener.thread.joinable()) return;
    opener.thread = std::thread([] {
        handleOf(kSdlMixerLibrary);
        handleOf(kCurlLibrary);
    });
}

} // namespace engine
