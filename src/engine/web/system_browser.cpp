/*
 * Starts the configured command as a child process with the address as its last argument, and
 * collects ended children without blocking. Each open first reaps what has finished, then checks
 * the address, splits the command and spawns it. The new pid stays in the list until a later reap
 * finds that process ended.
 */
#include "engine/web/system_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/web/url.h"

extern char** environ;

namespace engine {

std::vector<std::string> splitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : command) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            // An opening quote alone starts a word, so "" yields an empty argument. A quote left
            // open takes in the rest of the line.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

SystemBrowser::~SystemBrowser() { reapFinished(); }

void SystemBrowser::reapFinished() {
    // Browsers hand the page to a running instance and end quickly; whoever is still
    // running is asked again on the next call (never waited for: the game must not stall).
    std::vector<pid_t> running;
    for (pid_t pid : children_) {
        int status = 0;
        // Zero means the child is still running; its pid or an error drops it from the list.
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    children_ = std::move(running);
}

bool SystemBrowser::open(const std::string& url, std::string* error) {
    reapFinished();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!isWebScheme(url)) return fail("only http and https addresses open in the browser: " + url);
    std::vector<std::string> args = splitCommand(command_);
    if (args.empty()) return fail("no browser command is set");
    args.push_back(url);
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so `args` must not change between here and the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so the text comes from `rc`, not errno.
    if (rc != 0) return fail("cannot start " + args[0] + ": " + std::strerror(rc));
    children_.push_back(pid);
    return true;
}

} // namespace engine
