#include "engine/web/web_views.h"

#include "engine/web/picture_header.h"

#include <utility>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/engine.h"
#include "engine/ui/palette.h"
#include "engine/web/page_fetch.h"
#include "engine/web/url.h"

namespace engine {

namespace {

const Color& kPaper = palette::kPaper;
const Color& kInk = palette::kInk;
const Color kLinkOnPaper = Color::rgb255(31, 78, 140);
const Color kLinkOnScene = Color::rgb255(156, 195, 255);
constexpr double kDragThreshold = 6;  // content pixels a finger moves before a tap becomes a drag


int msLeft(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

bool isPlainText(const std::string& contentType) {
    std::string t;
    for (char c : contentType) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t.rfind("text/plain", 0) == 0;
}

} // namespace

WebViews::WebViews(Engine& engine) : engine_(engine) {}

WebViews::~WebViews() {
    close();
    if (!imageDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(imageDir_, ec);
    }
}

void WebViews::show(double x, double y, double width, double height, const std::string& url,
                    WebViewOptions options) {
    close();
    options_ = std::move(options);
    x_ = x;
    y_ = y;
    w_ = std::max(1.0, width);
    h_ = std::max(1.0, height);
    // Small views (a banner strip) get small text and no margin; pages fill them.
    fontSize_ = options_.fontSize > 0 ? options_.fontSize
              : h_ < 80               ? std::clamp(static_cast<int>(std::lround(h_ * 0.42)), 9, 16)
                                      : 18;
    padding_ = h_ < 80 ? 2 : 12;

    auto& display = engine_.display();
    group_ = display.newGroup(nullptr);
    group_->name = "webview";
    group_->x = x_;
    group_->y = y_;
    // Below the alerts, above every scene.
    display.overlay().insert(0, group_);
    auto catcher = display.newRect(group_.get(), w_ / 2, h_ / 2, w_, h_);
    catcher->alpha = 0;
    catcher->name = "webview_touch";
    std::weak_ptr<Group> weak = group_;
    catcher->onTouch = [this, weak](const TouchEvent& e) {
        if (notExist(weak) || weak.lock() != group_) return true;
        return onTouch(e);
    };
    catcher_ = catcher;
    navigate(url, kMaxRedirects, loadDeadline(), false);
}

void WebViews::close() {
    auto onClosed = std::exchange(options_.onClosed, nullptr);
    if (group_) group_->removeSelf();
    if (touchId_ >= 0) engine_.touch.setFocus(nullptr, touchId_);
    group_.reset();
    content_.reset();
    catcher_.reset();
    url_.clear();
    page_ = {};
    layout_ = {};
    pagesLoaded_ = 0;
    scroll_ = 0;
    touchId_ = -1;
    if (onClosed) onClosed();
}

bool WebViews::request(const std::string& url) {
    if (!isOpen()) return false;
    return navigate(url, kMaxRedirects, loadDeadline(), false);
}

std::string WebViews::resolve(const std::string& href) const {
    auto base = parseUrl(url_);
    if (!base) return {};
    auto u = resolveUrl(*base, href);
    return u ? u->str() : std::string{};
}

SteadyClock::time_point WebViews::loadDeadline() const {
    return SteadyClock::now() + std::chrono::milliseconds(std::max(1, options_.timeoutMs));
}

// One load, redirects included, keeps to one time budget: each hop gets what is left.
bool WebViews::navigate(const std::string& url, int redirectsLeft, SteadyClock::time_point deadline, bool isRedirect) {
    const UrlFilter filter = options_.urlFilter;  // a copy: the filter may close this view
    std::weak_ptr<Group> view = group_;
    if (filter && !filter({url, {}, isRedirect})) return false;
    if (notExist(view)) return false;

    std::string failure;
    PageFetch answer;
    if (msLeft(deadline) <= 0) failure = "the page took too long";
    else {
        answer = fetchPage(url, {msLeft(deadline), 4u << 20});
        failure = answer.error;
    }
    if (failure.empty() && answer.status >= 300 && answer.status < 400 && !answer.redirectUrl.empty()) {
        if (redirectsLeft > 0) return navigate(answer.redirectUrl, redirectsLeft - 1, deadline, true);
        failure = "too many redirects";
    }
    if (failure.empty() && answer.status >= 400) failure = "the server answered " + std::to_string(answer.status);
    if (!failure.empty()) {
        const bool notice = !filter || filter({url, failure, isRedirect});
        if (notice && !notExist(view)) showNotice(failure);
        return false;
    }

    Page page = isPlainText(answer.contentType) ? plainTextPage(answer.body) : parseHtml(answer.body);
    // The pictures come with the page, within the same time bound.
    std::vector<std::string> imagePaths(page.items.size());
    auto pageUrl = parseUrl(url);
    int images = 0;
    double decodedBytes = 0;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const PageItem& item = page.items[i];
        if (item.kind != PageItem::Kind::Image || !pageUrl) continue;
        if (images++ >= options_.maxImages || msLeft(deadline) <= 0) continue;
        auto src = resolveUrl(*pageUrl, item.src);
        if (!src || !isWebScheme(src->str())) continue;
        PageFetch picture = fetchPage(src->str(), {std::max(1, msLeft(deadline)), 4u << 20});
        if (!picture.error.empty() || picture.status != 200 || picture.body.empty()) continue;
        // Sized by the header before anything is decoded: a small file may unpack to
        // gigabytes. Pictures of other formats are not decoded at all.
        auto size = readPictureSize(picture.body);
        if (!size || size->width > options_.maxPictureSide || size->height > options_.maxPictureSide) continue;
        if (decodedBytes + size->decodedBytes() > options_.maxPictureBytes) continue;
        decodedBytes += size->decodedBytes();
        imagePaths[i] = saveImage(picture.body);
    }
    if (notExist(view)) return false;
    buildPage(url, page, imagePaths);
    return true;
}

std::string WebViews::saveImage(const std::string& bytes) {
    if (imageDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-web-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return {};
        imageDir_ = pattern;
    }
    auto path = imageDir_ / ("picture-" + std::to_string(++imageCounter_));
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return {};
    return path.string();
}

TextStyle WebViews::styleFor(int fontSize, Color color) const {
    TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    return s;
}

void WebViews::buildPage(const std::string& url, const Page& page, const std::vector<std::string>& imagePaths) {
    auto& display = engine_.display();
    Renderer& renderer = display.renderer();
    // Pictures first: their sizes go into the layout.
    std::vector<ImagePtr> pictures(page.items.size());
    for (size_t i = 0; i < imagePaths.size(); ++i) {
        if (imagePaths[i].empty()) continue;
        auto img = display.newImage(nullptr, imagePaths[i]);
        std::error_code ec;
        std::filesystem::remove(imagePaths[i], ec);  // the texture holds the pixels now
        if (img->texture()) pictures[i] = img;
    }
    LayoutMeasure measure;
    measure.textWidth = [&](const std::string& text, int size) {
        auto t = renderer.renderText(text, styleFor(size, kInk));
        return t ? static_cast<double>(t->width()) : 0.6 * size * static_cast<double>(text.size());
    };
    measure.lineHeight = [&](int size) {
        auto t = renderer.renderText("Ag", styleFor(size, kInk));
        return t ? static_cast<double>(t->height()) : 1.2 * size;
    };
    measure.imageSize = [&](size_t i) {
        return pictures[i] ? Point{pictures[i]->width(), pictures[i]->height()} : Point{0, 0};
    };
    LayoutBox box{w_, h_, padding_, fontSize_};
    layout_ = layoutPage(page, box, measure);
    page_ = page;
    url_ = url;
    ++pagesLoaded_;
    scroll_ = 0;

    if (content_) content_->removeSelf();
    content_ = display.newGroup(nullptr);
    content_->name = "webview_page";
    group_->insert(0, content_);
    // A view without a background lets the scene show through, unless the page paints
    // its own colour.
    const bool painted = options_.hasBackground || page.background.has_value();
    if (painted) {
        auto bg = display.newRect(content_.get(), w_ / 2, h_ / 2, w_, h_);
        bg->fill = page.background.value_or(kPaper);
        bg->name = "webview_background";
    }
    const Color text = page.textColor.value_or(painted ? kInk : kPaper);
    const Color link = page.linkColor.value_or(painted ? kLinkOnPaper : kLinkOnScene);
    auto pageLayer = display.newGroup(content_.get());
    pageLayer->name = "webview_content";
    for (const auto& p : layout_.images) {
        auto& img = pictures[p.item];
        img->anchorX = 0;
        img->anchorY = 0;
        img->setSize(p.w, p.h);
        img->x = p.x;
        img->y = p.y;
        img->name = p.link >= 0 ? "webview_link_image" : "webview_image";
        pageLayer->insert(img);
    }
    for (const auto& p : layout_.texts) {
        auto t = display.newText(pageLayer.get(), p.text, p.x, p.y, styleFor(p.fontSize, p.link >= 0 ? link : text));
        t->anchorX = 0;
        t->anchorY = 0;
        t->name = p.link >= 0 ? "webview_link" : "webview_text";
        if (p.link >= 0) {
            const double thick = std::max(1.0, p.fontSize / 14.0);
            auto line = display.newRect(pageLayer.get(), p.x + p.w / 2, p.y + p.h - thick, p.w, thick);
            line->fill = link;
            line->name = "webview_underline";
        }
    }
    updateVisibility();
}

void WebViews::showNotice(const std::string& message) {
    if (!isOpen()) return;
    auto& display = engine_.display();
    if (content_) content_->removeSelf();
    content_ = display.newGroup(nullptr);
    content_->name = "webview_page";
    group_->insert(0, content_);
    if (options_.hasBackground) {
        auto bg = display.newRect(content_.get(), w_ / 2, h_ / 2, w_, h_);
        bg->fill = kPaper;
        bg->name = "webview_background";
    }
    TextStyle style = styleFor(fontSize_, options_.hasBackground ? kInk : kPaper);
    style.wrapWidth = static_cast<int>(std::max(1.0, w_ - 2 * padding_));
    style.align = TextAlign::Center;
    auto t = display.newText(content_.get(), "The page could not be loaded.\n" + message, w_ / 2, h_ / 2, style);
    t->name = "webview_notice";
    // A notice too tall for a small view is left out rather than drawn outside it.
    t->isVisible = t->height() <= h_;
}

void WebViews::scrollTo(double offset) {
    const double maxScroll = std::max(0.0, layout_.height - h_);
    scroll_ = std::clamp(offset, 0.0, maxScroll);
    updateVisibility();
}

void WebViews::updateVisibility() {
    if (!content_ || content_->numChildren() == 0) return;
    auto layer = std::dynamic_pointer_cast<Group>(content_->child(content_->numChildren() - 1));
    if (!layer || layer->name != "webview_content") return;
    layer->y = -scroll_;
    // Nothing is drawn outside the rectangle: what does not fit whole is hidden.
    for (const auto& child : layer->children()) {
        const double top = child->y - child->anchorY * child->height() - scroll_;
        const double bottom = top + child->height();
        const double left = child->x - child->anchorX * child->width();
        const double right = left + child->width();
        child->isVisible = top >= -0.5 && bottom <= h_ + 0.5 && left >= -0.5 && right <= w_ + 0.5;
    }
}

bool WebViews::onTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        touchId_ = e.id;
        touchStartY_ = e.y;
        scrollAtStart_ = scroll_;
        dragging_ = false;
        engine_.touch.setFocus(catcher_.get(), e.id);
        break;
    case TouchPhase::Moved:
        if (e.id != touchId_) break;
        if (std::abs(e.y - touchStartY_) > kDragThreshold) dragging_ = true;
        if (dragging_) scrollTo(scrollAtStart_ - (e.y - touchStartY_));
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (e.id != touchId_) break;
        engine_.touch.setFocus(nullptr, e.id);
        touchId_ = -1;
        if (e.phase != TouchPhase::Ended || dragging_) break;
        const double px = e.x - x_, py = e.y - y_ + scroll_;
        for (const auto& link : layout_.links) {
            bool hit = std::any_of(link.boxes.begin(), link.boxes.end(),
                                   [&](const Bounds& b) {
                                       const bool shown = b.yMin - scroll_ >= -0.5 && b.yMax - scroll_ <= h_ + 0.5;
                                       return shown && b.contains(px, py);
                                   });
            if (!hit) continue;
            std::string target = resolve(link.href);
            if (target.empty()) break;
            // Loaded once the touch has been handled: the page's objects are replaced.
            std::weak_ptr<Group> view = group_;
            engine_.dispatch.afterDispatch([this, view, target] {
                if (!notExist(view) && view.lock() == group_) request(target);
            });
            break;
        }
        break;
    }
    }
    return true;
}

} // namespace engine
