#pragma once
// Web views: a page from the web shown over a rectangle of the screen, above every scene.
// litehtml reads and lays the page out with its CSS (page_document); the view draws what
// it placed with the game's own display objects (words, pictures, backgrounds, borders)
// and follows taps on its link areas. A touched
// link loads in the view; a drag scrolls a long page. Before every load, and again when a
// load fails, the view asks its URL filter, which may decline the address. At most one
// view is open: opening one closes the other, and closing names none.
//
// Pages load with one blocking request each (libcurl) bounded by the view's timeout, the
// pictures and style sheets included; redirects are loads of their own and go through
// the filter too.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/web/page_document.h"
#include "engine/non_copyable.h"

namespace engine {

class Engine;
struct PageFetch;
using SteadyClock = std::chrono::steady_clock;

/// What a web view asks its filter: may `url` load? With `errorMessage` set, the load of
/// `url` has failed and the filter is told why (its answer then decides only whether the
/// view shows a notice of the failure).
struct UrlRequest {
    std::string url;
    std::string errorMessage;
    /// The server sent the view here (a 3xx answer): no player asked for this address.
    bool isRedirect = false;
    bool isError() const { return !errorMessage.empty(); }
};
using UrlFilter = std::function<bool(const UrlRequest&)>;

struct WebViewOptions {
    bool hasBackground = true;  ///< an opaque page colour behind the page; false: the scene shows through
    UrlFilter urlFilter;        ///< nothing: every address loads
    int timeoutMs = 3000;       ///< one page with its pictures and every redirect on the way
    int fontSize = 0;           ///< body text; 0 chooses one from the view's height
    int maxImages = 12;         ///< pictures beyond this many are left out
    int maxPictureSide = 4096;  ///< a picture wider or taller (by its header) is left out
    double maxPictureBytes = 48.0 * 1024 * 1024;  ///< decoded, all pictures of a page together
    /// Called once when this view closes, however that happens (close(), or another view
    /// opening in its place): what was installed for the view goes with it.
    std::function<void()> onClosed;
};

class WebViews : engine::NonCopyable {
public:
    explicit WebViews(Engine& engine);
    ~WebViews();

    /// Opens a view over (x, y, width, height) in content units on `url`, closing any
    /// open one first. The view stays open when the first page is declined or fails.
    void show(double x, double y, double width, double height, const std::string& url, WebViewOptions options = {});
    /// Closes the open view; does nothing when none is open.
    void close();
    bool isOpen() const { return group_ && !group_->isRemoved(); }

    /// Loads `url` in the open view as a touched link does: through the filter, then
    /// the request. True when the page was loaded and is shown.
    bool request(const std::string& url);
    /// Where the link `href` of the current page leads, absolute; empty when it leads nowhere.
    std::string resolve(const std::string& href) const;

    /// The address of the page shown; empty when none is shown.
    const std::string& url() const { return url_; }
    /// Pages loaded since the view opened (tests and tools).
    int pagesLoaded() const { return pagesLoaded_; }
    /// The view's container on the display's overlay; null when closed.
    const GroupPtr& group() const { return group_; }
    /// What the current page placed, in page pixels (scrolling moves it up by scroll()).
    const PageLayout& layout() const { return layout_; }
    Bounds rect() const { return {x_, y_, x_ + w_, y_ + h_}; }
    double scroll() const { return scroll_; }
    /// Scrolls the page to `offset` pixels from its top (clamped to the page).
    void scrollTo(double offset);

    /// Redirects followed within one load at most.
    static constexpr int kMaxRedirects = 5;

private:
    SteadyClock::time_point loadDeadline() const;
    bool navigate(const std::string& url, int redirectsLeft, SteadyClock::time_point deadline, bool isRedirect);
    std::unique_ptr<PageDocument> readPage(const PageFetch& answer, const std::string& url, SteadyClock::time_point deadline);
    std::vector<ImagePtr> loadPictures(PageDocument& doc, const std::string& url, SteadyClock::time_point deadline);
    void buildPage(const std::string& url, const std::vector<ImagePtr>& pictures);
    void showNotice(const std::string& message);
    void updateVisibility();
    bool onTouch(const TouchEvent& e);
    std::string saveImage(const std::string& bytes);
    TextStyle styleFor(int fontSize, Color color) const;
    PageMeasure measure();

    // A piece of the page on the display and where it lies in the page.
    struct Shown {
        ObjectPtr object;
        Bounds box;
        bool cut = false;  ///< a rectangle, cut to the visible part; anything else shows whole or not at all
    };
    Engine& engine_;
    WebViewOptions options_;
    GroupPtr group_, content_;
    ObjectPtr catcher_;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int fontSize_ = 16;
    double padding_ = 8;
    std::string url_;
    PageLayout layout_;
    std::vector<Shown> shown_;
    int pagesLoaded_ = 0;
    double scroll_ = 0;
    // The touch being followed by the view.
    long touchId_ = -1;
    double touchStartY_ = 0, scrollAtStart_ = 0;
    bool dragging_ = false;
    std::filesystem::path imageDir_;
    std::uint64_t imageCounter_ = 0;
};

} // namespace engine
