/*
 * Shows a web page in a rectangle over the scenes, as ordinary display objects. A load runs in one
 * call: the filter is asked, the page fetched, its style sheets and pictures loaded, the layout
 * computed, and the display objects built from it. Scrolling then only moves the page layer and
 * hides or trims objects by their layout boxes, while a tap is matched against the layout's link
 * boxes and starts the next load. Callbacks may close the view in the middle of this, so the code
 * holds weak pointers to the view's group and checks them before going on.
 */
#include "engine/web/web_views.h"

#include <utility>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/display/shape.h"
#include "engine/engine.h"
#include "engine/ui/palette.h"
#include "engine/web/page_fetch.h"
#include "engine/web/picture_header.h"
#include "engine/web/url.h"

namespace engine {

namespace {

const Color& kPaper = palette::kPaper;
const Color& kInk = palette::kInk;
const Color kLinkOnPaper = Color::rgb255(31, 78, 140);
const Color kLinkOnScene = Color::rgb255(156, 195, 255);
constexpr double kDragThreshold = 6;  // content pixels a finger moves before a tap becomes a drag

// Never negative: 0 means that the deadline has passed.
int msLeft(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// Only the start is compared, so "Text/Plain; charset=utf-8" counts too.
bool isPlainText(const std::string& contentType) { return lowerAscii(contentType).rfind("text/plain", 0) == 0; }

} // namespace

WebViews::WebViews(Engine& engine) : engine_(engine) {}

WebViews::~WebViews() {
    close();
    if (!imageDir_.empty()) {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(imageDir_, ec);
    }
}

void WebViews::show(double x, double y, double width, double height, const std::string& url, WebViewOptions options) {
    // An open view is closed first, so its onClosed runs before the new options replace the old
    // ones.
    close();
    options_ = std::move(options);
    x_ = x;
    y_ = y;
    w_ = std::max(1.0, width);
    // The height is set before the text size that follows from it: with no size configured, 30
    // gives 12.6, rounded to 13; 16 gives 7, raised to 9; 80 or more gives 18.
    h_ = std::max(1.0, height);
    // Small views (a banner strip) get small text and no margin; pages fill them.
    fontSize_ = options_.fontSize > 0 ? options_.fontSize : h_ < 80 ? std::clamp(static_cast<int>(std::lround(h_ * 0.42)), 9, 16) : 18;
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
    // The group holds the catcher and the catcher holds this handler, so a strong pointer here
    // would keep all of them alive in a cycle.
    std::weak_ptr<Group> weak = group_;
    catcher->onTouch = [this, weak](const TouchEvent& e) {
        // A touch that arrives after the view was closed or replaced must not act on the new one.
        if (notExist(weak) || weak.lock() != group_) return true;
        return onTouch(e);
    };
    catcher_ = catcher;
    navigate(url, kMaxRedirects, loadDeadline(), false);
}

void WebViews::close() {
    // The callback is taken out first and called last: it then finds the view fully closed, may
    // open another, and cannot run twice for one view.
    auto onClosed = std::exchange(options_.onClosed, nullptr);
    if (group_) group_->removeSelf();
    // A view can close in the middle of a drag, so the focus is given back while the touch id is
    // still known.
    if (touchId_ >= 0) engine_.touch.setFocus(nullptr, touchId_);
    group_.reset();
    content_.reset();
    catcher_.reset();
    url_.clear();
    layout_ = {};
    shown_.clear();
    pagesLoaded_ = 0;
    scroll_ = 0;
    touchId_ = -1;
    if (onClosed) onClosed();
}

// Loads another page into the open view with a fresh time budget. A failed load leaves `url_` as
// it was.
bool WebViews::request(const std::string& url) {
    if (!isOpen()) return false;
    return navigate(url, kMaxRedirects, loadDeadline(), false);
}

// `url_` is set when a page is built, so after redirects links resolve against the final address.
// The result carries no fragment, and is empty when no page has been built yet or the link cannot
// be resolved.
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
    // Each redirect comes through here again, so the filter sees every hop before it is fetched. A
    // refusal ends the load without a notice.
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
        // The deadline is passed on unchanged: with a budget of 5000 ms and 2000 spent on the
        // first hop, the second has 3000 left.
        if (redirectsLeft > 0) return navigate(answer.redirectUrl, redirectsLeft - 1, deadline, true);
        failure = "too many redirects";
    }
    if (failure.empty() && answer.status >= 400) failure = "the server answered " + std::to_string(answer.status);
    if (!failure.empty()) {
        // The filter is asked a second time, now with the failure text, and its answer decides
        // whether the notice is drawn. It may close the view here too, hence the check after it.
        const bool notice = !filter || filter({url, failure, isRedirect});
        if (notice && !notExist(view)) showNotice(failure);
        return false;
    }

    // The page comes with its pictures and style sheets, within the same time bound.
    auto doc = readPage(answer, url, deadline);
    // Pictures are loaded before the layout because their sizes are handed to the document, which
    // needs them to place the words around them.
    auto pictures = loadPictures(*doc, url, deadline);
    layout_ = doc->layout(static_cast<int>(std::lround(w_)), static_cast<int>(std::lround(h_)));
    if (notExist(view)) return false;
    buildPage(url, pictures);
    return true;
}

// The layout measures with the same renderer and style that buildPage() draws with, so its boxes
// fit the words. The returned functions hold `this` and the renderer by reference and must not
// outlive them.
PageMeasure WebViews::measure() {
    Renderer& renderer = engine_.display().renderer();
    PageMeasure m;
    m.textWidth = [this, &renderer](const std::string& text, int size) {
        auto t = renderer.renderText(text, styleFor(size, kInk));
        // An estimate when nothing could be rendered: 10 bytes at size 20 count as 120 pixels.
        return t ? t->width() : static_cast<int>(text.size()) * size * 3 / 5;
    };
    m.lineHeight = [this, &renderer](int size) {
        auto t = renderer.renderText("Ag", styleFor(size, kInk));
        return t ? t->height() : size * 6 / 5;
    };
    return m;
}

std::unique_ptr<PageDocument> WebViews::readPage(const PageFetch& answer, const std::string& url, SteadyClock::time_point deadline) {
    PageStyle style;
    style.fontSize = fontSize_;
    style.margin = static_cast<int>(padding_);
    style.viewWidth = static_cast<int>(std::lround(w_));
    style.viewHeight = static_cast<int>(std::lround(h_));
    style.text = kInk;
    style.link = kLinkOnPaper;
    // Over the scene, a page that paints nothing behind its words writes them in paper.
    style.seeThrough = !options_.hasBackground;
    style.textOverScene = kPaper;
    style.linkOverScene = kLinkOnScene;
    // A negative limit becomes 0; cast as it is, it would be a huge number.
    style.maxPictures = static_cast<size_t>(std::max(0, options_.maxImages));
    if (isPlainText(answer.contentType)) return PageDocument::plainText(answer.body, style, measure());
    auto pageUrl = parseUrl(url);
    // A sheet's own @import is relative to that sheet, a <link> to the page.
    auto loadSheet = [pageUrl, deadline](const std::string& href, std::string& base) -> std::string {
        const auto from = base.empty() ? pageUrl : parseUrl(base);
        if (!from || msLeft(deadline) <= 0) return {};
        auto sheet = resolveUrl(*from, href);
        if (!sheet || !isWebScheme(sheet->str())) return {};
        base = sheet->str();
        PageFetch got = fetchPage(base, {msLeft(deadline), 256u << 10});
        // A sheet that fails to load counts as empty, and the page is shown without it.
        return got.error.empty() && got.status == 200 ? got.body : std::string{};
    };
    return std::make_unique<PageDocument>(answer.body, style, measure(), loadSheet);
}

// The result has one slot for each entry of doc.pictures(), in the same order. A slot stays null
// when its picture is refused or fails, because buildPage() finds pictures by that index.
std::vector<ImagePtr> WebViews::loadPictures(PageDocument& doc, const std::string& url, SteadyClock::time_point deadline) {
    auto& display = engine_.display();
    std::vector<ImagePtr> pictures(doc.pictures().size());
    auto pageUrl = parseUrl(url);
    double decodedBytes = 0;
    for (size_t i = 0; i < pictures.size() && pageUrl; ++i) {
        // Out of time, the remaining pictures are left out but the page is still shown.
        if (msLeft(deadline) <= 0) break;
        auto src = resolveUrl(*pageUrl, doc.pictures()[i]);
        if (!src || !isWebScheme(src->str())) continue;
        PageFetch picture = fetchPage(src->str(), {std::max(1, msLeft(deadline)), 4u << 20});
        if (!picture.error.empty() || picture.status != 200 || picture.body.empty()) continue;
        // Sized by the header before anything is decoded: a small file may unpack to
        // gigabytes. Pictures of other formats are not decoded at all.
        auto size = readPictureSize(picture.body);
        if (!size || size->width > options_.maxPictureSide || size->height > options_.maxPictureSide) continue;
        // The budget is for the whole page: a picture of 1000 x 1000 takes 4,000,000 bytes of it.
        // One that does not fit is skipped, and a smaller one after it may still get in.
        if (decodedBytes + size->decodedBytes() > options_.maxPictureBytes) continue;
        decodedBytes += size->decodedBytes();
        const std::string path = saveImage(picture.body);
        if (path.empty()) continue;
        // No parent yet: buildPage() puts the picture into the page once the layout has placed it.
        auto img = display.newImage(nullptr, path);
        std::error_code ec;
        std::filesystem::remove(path, ec);  // the texture holds the pixels now
        if (!img->texture()) continue;
        pictures[i] = img;
        doc.setPictureSize(i, static_cast<int>(img->width()), static_cast<int>(img->height()));
    }
    return pictures;
}

// The display loads images from a path, so the bytes go through a temporary file. Its folder is
// made for the first picture, used again for later ones and removed by the destructor. An empty
// result means that the folder or the file could not be written.
std::string WebViews::saveImage(const std::string& bytes) {
    if (imageDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-web-XXXXXX").string();
        // mkdtemp replaces the X's in `pattern` itself. When it fails, `imageDir_` stays empty and
        // the next picture tries again.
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

// Replaces what the view shows with the objects of `layout_`, which must already be the layout of
// this page. Boxes are added first, then pictures, then words with their underlines, so that words
// lie on top.
void WebViews::buildPage(const std::string& url, const std::vector<ImagePtr>& pictures) {
    auto& display = engine_.display();
    url_ = url;
    ++pagesLoaded_;
    scroll_ = 0;
    shown_.clear();

    if (content_) content_->removeSelf();
    content_ = display.newGroup(nullptr);
    content_->name = "webview_page";
    // At index 0 the page lies beneath the touch catcher.
    group_->insert(0, content_);
    // A view without a background lets the scene show through, unless the page paints
    // its own colour.
    if (options_.hasBackground || layout_.background) {
        // The background belongs to `content_`, not to the page layer, so it stays in place while
        // the page scrolls.
        auto bg = display.newRect(content_.get(), w_ / 2, h_ / 2, w_, h_);
        bg->fill = layout_.background.value_or(kPaper);
        bg->name = "webview_background";
    }
    // updateVisibility() looks for this layer as the last child of `content_`, by its name: add
    // nothing to `content_` after it.
    auto pageLayer = display.newGroup(content_.get());
    pageLayer->name = "webview_content";
    auto box = [](double x, double y, double w, double h) { return Bounds{x, y, x + w, y + h}; };
    auto addRect = [&](const Bounds& b, Color fill, const char* name) {
        // The layout gives corners, but a rectangle is placed by its centre.
        auto r = display.newRect(pageLayer.get(), (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, b.width(), b.height());
        r->fill = fill;
        r->name = name;
        shown_.push_back({r, b, true});
    };
    for (const auto& p : layout_.rects) addRect(box(p.x, p.y, p.w, p.h), p.color, "webview_box");
    std::vector<bool> used(pictures.size());
    for (const auto& p : layout_.images) {
        // A picture that was not loaded leaves its place on the page empty.
        if (p.item >= pictures.size() || !pictures[p.item]) continue;
        // One picture shown twice on a page needs a display object of its own the second time.
        ImagePtr img = pictures[p.item];
        if (used[p.item]) img = std::make_shared<Image>(img->texture(), img->path(), p.w, p.h);
        used[p.item] = true;
        // With the anchor at the top left corner, the layout's x and y can be used directly.
        img->anchorX = 0;
        img->anchorY = 0;
        img->setSize(p.w, p.h);
        img->x = p.x;
        img->y = p.y;
        img->name = p.link >= 0 ? "webview_link_image" : "webview_image";
        pageLayer->insert(img);
        shown_.push_back({img, box(p.x, p.y, p.w, p.h)});
    }
    for (const auto& p : layout_.texts) {
        auto t = display.newText(pageLayer.get(), p.text, p.x, p.y, styleFor(p.fontSize, p.color));
        t->anchorX = 0;
        t->anchorY = 0;
        t->name = p.link >= 0 ? "webview_link" : "webview_text";
        shown_.push_back({t, box(p.x, p.y, p.w, p.h)});
        if (p.underline) {
            // A fourteenth of the text size, at least 1: size 28 gives 2, size 9 gives 1.
            const double thick = std::max(1.0, p.fontSize / 14.0);
            auto line = display.newRect(pageLayer.get(), p.x + p.w / 2, p.y + p.h - thick, p.w, thick);
            line->fill = p.color;
            line->name = "webview_underline";
            // The box matches the line drawn: with the word's bottom at 100 and a thickness of 2,
            // the centre is 98 and the box runs from 97 to 99. It is not marked as cut, so the
            // line is hidden rather than trimmed at the edge.
            shown_.push_back({line, box(p.x, p.y + p.h - 1.5 * thick, p.w, thick)});
        }
    }
    updateVisibility();
}

// The notice takes the place of the page's objects. It has no "webview_content" layer, so
// updateVisibility() returns early and the notice does not scroll.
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
    // The margin is taken off both sides: 320 wide with a margin of 12 wraps at 296.
    style.wrapWidth = static_cast<int>(std::max(1.0, w_ - 2 * padding_));
    style.align = TextAlign::Center;
    auto t = display.newText(content_.get(), "The page could not be loaded.\n" + message, w_ / 2, h_ / 2, style);
    t->name = "webview_notice";
    // A notice too tall for a small view is left out rather than drawn outside it.
    t->isVisible = t->height() <= h_;
}

void WebViews::scrollTo(double offset) {
    // A page 500 high in a view of 300 scrolls from 0 to 200; one that fits stays at 0.
    const double maxScroll = std::max(0.0, layout_.height - h_);
    scroll_ = std::clamp(offset, 0.0, maxScroll);
    updateVisibility();
}

void WebViews::updateVisibility() {
    if (!content_ || content_->numChildren() == 0) return;
    auto layer = std::dynamic_pointer_cast<Group>(content_->child(content_->numChildren() - 1));
    if (!layer || layer->name != "webview_content") return;
    // The layer moves while the boxes stay in page coordinates, so the visible window below is
    // shifted by the scroll offset instead.
    layer->y = -scroll_;
    // Nothing is drawn outside the rectangle: backgrounds and borders are cut to it, and
    // words and pictures that do not fit whole are hidden. The boxes are the layout's,
    // so hidden words are never rendered.
    const Bounds visible{0, scroll_, w_, scroll_ + h_};
    for (auto& s : shown_) {
        const Bounds& b = s.box;
        // Words and pictures must fit whole; the half pixel of tolerance keeps rounding at the
        // edges from hiding them.
        if (!s.cut) {
            s.object->isVisible = b.yMin >= visible.yMin - 0.5 && b.yMax <= visible.yMax + 0.5 && b.xMin >= visible.xMin - 0.5 &&
                                  b.xMax <= visible.xMax + 0.5;
            continue;
        }
        // Always cut from the stored box, not from the current size, so a trimmed rectangle grows
        // back on scrolling. With scroll 100 and a view 300 high, a box from 80 to 160 becomes 100
        // to 160: height 60, centre 130.
        const Bounds c{std::max(b.xMin, visible.xMin), std::max(b.yMin, visible.yMin), std::min(b.xMax, visible.xMax),
                       std::min(b.yMax, visible.yMax)};
        auto rect = std::dynamic_pointer_cast<Rect>(s.object);
        s.object->isVisible = rect && c.width() > 0 && c.height() > 0;
        if (!s.object->isVisible) continue;
        rect->setSize(c.width(), c.height());
        rect->x = (c.xMin + c.xMax) / 2;
        rect->y = (c.yMin + c.yMax) / 2;
    }
}

bool WebViews::onTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        touchId_ = e.id;
        touchStartY_ = e.y;
        scrollAtStart_ = scroll_;
        dragging_ = false;
        // This focus is given back when the finger ends or is cancelled, or by close().
        engine_.touch.setFocus(catcher_.get(), e.id);
        break;
    case TouchPhase::Moved:
        if (e.id != touchId_) break;
        // Once set, this holds until the next touch begins, so a finger that drags away and
        // returns to its start does not count as a tap.
        if (std::abs(e.y - touchStartY_) > kDragThreshold) dragging_ = true;
        // Measured from where the touch began, not from the last move: a finger 50 further up
        // scrolls 50 further down the page.
        if (dragging_) scrollTo(scrollAtStart_ - (e.y - touchStartY_));
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (e.id != touchId_) break;
        engine_.touch.setFocus(nullptr, e.id);
        touchId_ = -1;
        if (e.phase != TouchPhase::Ended || dragging_) break;
        // From screen to page coordinates: with the view at y 100 and scrolled by 40, a tap at 150
        // lands at 90 on the page.
        const double px = e.x - x_, py = e.y - y_ + scroll_;
        for (const auto& link : layout_.links) {
            bool hit = std::any_of(link.boxes.begin(), link.boxes.end(), [&](const Bounds& b) {
                // The same height test as in updateVisibility(), so a link that is hidden at the
                // top or bottom edge cannot be tapped.
                const bool shown = b.yMin - scroll_ >= -0.5 && b.yMax - scroll_ <= h_ + 0.5;
                return shown && b.contains(px, py);
            });
            if (!hit) continue;
            std::string target = resolve(link.href);
            // The first link hit decides; when its address cannot be resolved, the tap does
            // nothing.
            if (target.empty()) break;
            // Loaded once the touch has been handled: the page's objects are replaced.
            std::weak_ptr<Group> view = group_;
            engine_.dispatch.afterDispatch([this, view, target] {
                // By the time this runs the view may have been closed or shown anew, and the
                // target belongs to the old page.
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
