#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, on a thread of its own, that serves
// the pages a test puts on it and remembers every request it got (path and query).
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvik::test {

class PageServer {
public:
    struct Seen {
        std::string path;
        std::multimap<std::string, std::string> params;  ///< decoded query keys and values
        std::string rawQuery;                           ///< the query as it came, not decoded
        std::string param(const std::string& key) const {
            auto it = params.find(key);
            return it == params.end() ? std::string("<absent>") : it->second;
        }
    };

    PageServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return origin() + path; }

    /// Serves `body` with `type` at `path` (any query).
    void page(const std::string& path, std::string body, std::string type = "text/html") {
        handle(path, [body = std::move(body), type = std::move(type)](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
    void handle(const std::string& path, std::function<void(const httplib::Request&, httplib::Response&)> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_[path] = std::move(fn);
    }

    std::vector<Seen> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    /// Requests whose path is `path`.
    std::vector<Seen> requestsFor(const std::string& path) const {
        std::vector<Seen> out;
        for (auto& s : requests())
            if (s.path == path) out.push_back(s);
        return out;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::function<void(const httplib::Request&, httplib::Response&)> fn;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Seen s{req.path, {}, {}};
            for (auto& [k, v] : req.params) s.params.emplace(k, v);
            auto q = req.target.find('?');
            if (q != std::string::npos) s.rawQuery = req.target.substr(q + 1);
            seen_.push_back(std::move(s));
            auto it = handlers_.find(req.path);
            if (it != handlers_.end()) fn = it->second;
        }
        if (fn) {
            fn(req, res);
        } else {
            res.status = 404;
            res.set_content("<html><body>no such page</body></html>", "text/html");
        }
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::function<void(const httplib::Request&, httplib::Response&)>> handlers_;
    std::vector<Seen> seen_;
};

} // namespace tarvik::test
