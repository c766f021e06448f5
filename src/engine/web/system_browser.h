#pragma once
// Opens a web address in the system's browser: the configured command (default
// "xdg-open") is started directly, with the address as its last argument, never
// through a shell, so nothing in an address can run as a command. Only http and https
// addresses are handed over.
#include <sys/types.h>

#include <string>
#include <vector>
#include "engine/non_copyable.h"

namespace engine {

/// Splits a command line on blanks; double or single quotes keep blanks inside a word.
/// Nothing else is interpreted (no variables, no globbing, no redirection).
std::vector<std::string> splitCommand(const std::string& command);

class SystemBrowser : engine::NonCopyable {
public:
    explicit SystemBrowser(std::string command = "xdg-open") : command_(std::move(command)) {}
    ~SystemBrowser();

    void setCommand(std::string command) { command_ = std::move(command); }
    const std::string& command() const { return command_; }

    /// Starts the browser on `url` and returns at once. False, with the reason in
    /// `error`, for an address that is not http or https, an empty command, or a
    /// program that cannot be started.
    bool open(const std::string& url, std::string* error = nullptr);

private:
    void reapFinished();
    std::string command_;
    std::vector<pid_t> children_;  // started and not yet waited for
};

} // namespace engine
