#include "engine/system/on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace engine {

void* onDemandFunction(const char* soname, const char* name) {
    static std::mutex lock;
    static std::map<std::string, void*> opened;  // soname -> handle (nullptr: could not be opened)
    std::lock_guard<std::mutex> hold(lock);
    auto it = opened.find(soname);
    if (it == opened.end()) {
        void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) std::fprintf(stderr, "tarvik: cannot open %s (%s)\n", soname, dlerror());
        it = opened.emplace(soname, handle).first;
    }
    if (!it->second) return nullptr;
    void* f = dlsym(it->second, name);
    if (!f) std::fprintf(stderr, "tarvik: %s has no %s\n", soname, name);
    return f;
}

} // namespace engine
