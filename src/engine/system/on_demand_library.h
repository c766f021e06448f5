#pragma once
// Shared libraries the game opens only when it first calls them. SDL_mixer and libcurl
// bring some eighty further libraries with them, whose loading and symbol binding cost a
// headless run (no sound device, no network) over ten milliseconds of its start-up: the
// game's own definitions of the functions it uses (sdl_mixer_on_demand.cpp,
// curl_on_demand.cpp) open the library on the first call and forward to it.
namespace engine {

/// The function `name` of the library `soname` (opened on the first request, kept open
/// for the run). nullptr when the library or the function is missing: said once per
/// library on stderr, and the caller answers as the library does when it fails.
void* onDemandFunction(const char* soname, const char* name);

/// The real `Function` of the library `soname`: looked up on the first call, then kept.
/// `Function` is the game's own forwarding definition, which gives the type.
template <auto Function>
decltype(Function) realFunction(const char* soname, const char* name) {
    static const auto real = reinterpret_cast<decltype(Function)>(onDemandFunction(soname, name));
    return real;
}

} // namespace engine
