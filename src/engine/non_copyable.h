#pragma once

namespace engine {

/// The one way a class of ours says that it is not copied (it owns something that has one
/// owner: a window, a database, listeners, a scene's objects): derive from this.
class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

} // namespace engine
