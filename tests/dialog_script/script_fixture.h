#pragma once
// The committed dialog script, loaded once for all tests of this folder.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "story/dialog_script.h"

namespace tarvik::testing {

/// The committed data folder: TARVIK_DATA_FILES when set (as for the game), else the
/// tree's data/ beside tests/.
inline std::string committedDataDir() {
    if (const char* d = std::getenv("TARVIK_DATA_FILES"); d && *d) return d;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data").string();
}

/// Both languages of data/dialog, keyed by language. Loading failures fail the test that asks.
inline const std::map<std::string, DialogScript>& committedScripts() {
    static const std::map<std::string, DialogScript> scripts = loadDialogScripts(committedDataDir());
    return scripts;
}

/// Calls `fn(lng, persona, node, entryNumber, entry)` for every entry of every language.
template <class Fn>
void forEachEntry(Fn&& fn) {
    for (const auto& [lng, script] : committedScripts())
        for (const auto& [persona, tree] : script.personas)
            for (const auto& [index, node] : tree)
                for (std::size_t i = 0; i < node.entries.size(); ++i) fn(lng, persona, node, static_cast<int>(i + 1), node.entries[i]);
}

} // namespace tarvik::testing
