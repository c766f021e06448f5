#pragma once
// Shared libraries the game opens only when it first calls them. SDL_mixer and libcurl
// bring some forty further libraries with them, whose loading and symbol binding cost a
// headless run (no sound device, no network) over ten milliseconds of its start-up: the
// game's own definitions of the functions it uses (sdl_mixer_on_demand.cpp,
// curl_on_demand.cpp) open the library on the first call and forward to it.
#include <type_traits>

namespace engine {

inline constexpr const char* kSdlMixerLibrary = "libSDL2_mixer-2.0.so.0";
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

/// The function `name` of the library `soname` (opened on the first request, kept open
/// for the run). nullptr when the library or the function is missing: said once per
/// library on stderr, and the caller answers as the library does when it fails.
void* onDemandFunction(const char* soname, const char* name);

/// For a run that will call them soon (a window, with sound and the online probe): opens
/// SDL_mixer and libcurl on a thread of their own while the game starts, so that the first
/// call finds them open. The thread is joined at exit.
void openOnDemandLibrariesSoon();

/// The real `Function` of the library `soname`: looked up on the first call, then kept.
/// `Function` is the game's own forwarding definition, which gives the type.
template <auto Function>
decltype(Function) realFunction(const char* soname, const char* name) {
    static const auto real = reinterpret_cast<decltype(Function)>(onDemandFunction(soname, name));
    return real;
}

/// Calls the real `Function` with `args`; where the library or the function is missing,
/// calls `whenMissing` (which may say why) and answers `failed`, as the library does when
/// it fails. Every forwarding definition is one line of this.
template <auto Function, typename Missing, typename... Args>
std::invoke_result_t<decltype(Function), Args...> forwardOr(const char* soname, const char* name, Missing whenMissing,
                                                            std::type_identity_t<std::invoke_result_t<decltype(Function), Args...>> failed,
                                                            Args... args) {
    if (auto real = realFunction<Function>(soname, name)) return real(args...);
    whenMissing();
    return failed;
}

} // namespace engine
