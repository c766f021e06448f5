#pragma once
// Sound files as both audio backends find and measure them.
#include <set>
#include <string>

namespace engine {

/// The file of `path`, below `resourceDir` unless it is absolute; empty, with the
/// "missing sound" line on stderr, when there is no such file. The line is said once per
/// path: `reported` holds the paths already said.
std::string soundFilePath(const std::string& resourceDir, const std::string& path, std::set<std::string>& reported);

/// Length of a sound file in seconds, from its WAV header or its MP3 frames; a
/// negative value when the format is not known or the file cannot be read.
double soundFileSeconds(const std::string& path);

} // namespace engine
