/*
 * Turns JSON descriptions of scenery into layer definitions, builds display objects from them and
 * moves those objects frame by frame. The parse functions keep sizes and places as texts and
 * report only the first problem through a shared error string. build then adds the tree of layers
 * to one flat list, parents ahead of their children, evaluating the texts as it goes, and resolve
 * links layers that refer to others by id. process relies on those links, on the stored base
 * positions and on the order of the list.
 */
#include "tracks/scenery_layers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/display_profile.h"
#include "core/json_number.h"
#include "engine/engine.h"
#include "tracks/layer_expr.h"

namespace tarvik {

using nlohmann::json;

namespace {

// A size or place: a number or an expression text.
bool readExpr(const json& v, std::string& out) {
    if (v.is_number()) {
        json copy = v;
        // A number is stored as its text, so 12.5 becomes "12.5" and sizes and places go through
        // the same evaluation later.
        out = copy.dump();
        return true;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    return false;
}

bool readPair(const json& v, std::string out[2]) {
    // The tests stop at the first bad entry, so out[0] may already be filled when this returns
    // false.
    return v.is_array() && v.size() == 2 && readExpr(v[0], out[0]) && readExpr(v[1], out[1]);
}

void fail(std::string& error, const std::string& where, const std::string& why) {
    // Parsing goes on after an error, but only the first message survives. A result is meant for
    // use only if the error string is still empty.
    if (error.empty()) error = where + ": " + why;
}

bool readImage(const json& v, LayerImage& img) {
    if (v.is_string()) {
        img.file = v.get<std::string>();
        return !img.file.empty();
    }
    if (!v.is_object() || !v.contains("file") || !v["file"].is_string()) return false;
    img.file = v["file"].get<std::string>();
    // Without a "size" the image's own w and h stay empty, and the layer's size is used in their
    // place.
    if (auto it = v.find("size"); it != v.end()) {
        std::string s[2];
        if (!readPair(*it, s)) return false;
        img.w = s[0];
        img.h = s[1];
    }
    return !img.file.empty();
}

LayerMotion readMotion(const json& v, const std::string& where, std::string& error) {
    LayerMotion m;
    if (v.is_string() && v.get<std::string>() == "worldLocked") {
        m.kind = LayerMotion::Kind::WorldLocked;
        return m;
    }
    if (!v.is_object() || v.empty()) {
        fail(error, where, "\"move\" must be \"worldLocked\" or one of {parallax|scaled|linear|parent: number}");
        return m;
    }
    static const std::pair<const char*, LayerMotion::Kind> kinds[] = {{"parallax", LayerMotion::Kind::Parallax},
                                                                      {"scaled", LayerMotion::Kind::Scaled},
                                                                      {"linear", LayerMotion::Kind::Linear},
                                                                      {"parent", LayerMotion::Kind::Parent}};
    // Counting the rules refuses both extremes: {"parallax": 2, "linear": 1} finds two and {"ref":
    // "base"} finds none.
    int found = 0;
    for (auto [name, kind] : kinds) {
        if (auto it = v.find(name); it != v.end()) {
            ++found;
            if (!it->is_number()) fail(error, where, std::string("\"") + name + "\" must be a number");
            else {
                m.kind = kind;
                m.k = it->get<double>();
            }
        }
    }
    if (found != 1) fail(error, where, "\"move\" needs exactly one rule");
    // process divides by this number, so 0 cannot be let through.
    if (m.kind == LayerMotion::Kind::Parallax && m.k == 0) fail(error, where, "a parallax divisor of 0");
    // This has to follow the loop above, because only then is it known whether the rule is a
    // scaled one.
    if (auto it = v.find("ref"); it != v.end()) {
        if (!it->is_string() || m.kind != LayerMotion::Kind::Scaled) fail(error, where, "\"ref\" belongs to a scaled rule");
        else m.ref = it->get<std::string>();
    }
    return m;
}

LayerScroll readScroll(const json& v, const std::string& where, std::string& error) {
    LayerScroll s;
    if (!v.is_object() || !v.contains("speed") || !v["speed"].is_number()) {
        fail(error, where, "\"scroll\" needs a \"speed\"");
        return s;
    }
    s.speed = v["speed"].get<double>();
    std::string wrap = v.value("wrap", std::string("x0"));
    if (wrap == "chained") {
        s.wrap = LayerScroll::Wrap::Chained;
        s.partner = v.value("partner", std::string());
        // Counted in widths of the partner: 1 puts the layer edge to edge behind it, and more
        // leaves a space.
        s.gap = v.value("gap", 1.0);
        if (s.partner.empty()) fail(error, where, "a chained scroll needs its \"partner\"");
    } else if (wrap == "x0") {
        s.wrap = LayerScroll::Wrap::ToX0;
        // Only the text is kept here, since it may use the layer's own width, which is not known
        // until add has built the layer.
        if (!v.contains("x0") || !readExpr(v["x0"], s.x0)) fail(error, where, "a scroll that wraps to x0 needs \"x0\"");
    } else {
        fail(error, where, "\"wrap\" must be \"chained\" or \"x0\"");
    }
    s.strict = v.value("strict", false);
    return s;
}

} // namespace

// Calls itself for nested layers, passing down a longer `where`, so a message names the path to
// the faulty layer. Problems do not stop the reading; the caller has to look at `error` before
// using the result.
LayerDef parseLayerDef(const json& j, const std::string& where, std::string& error) {
    LayerDef s;
    if (!j.is_object()) {
        fail(error, where, "a layer must be an object");
        return s;
    }
    // Unknown keys are refused because a misspelt one would otherwise be ignored without a word.
    // "note" is accepted but not read.
    static const std::set<std::string> known = {"id",     "image", "images",  "pick", "layers", "size",  "at",
                                                "offset", "scale", "shiftUp", "move", "scroll", "drift", "note"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) fail(error, where, "unknown key \"" + it.key() + "\"");
    s.id = j.value("id", std::string());
    const std::string here = s.id.empty() ? where : where + " \"" + s.id + "\"";
    if (auto it = j.find("image"); it != j.end()) {
        LayerImage img;
        if (!readImage(*it, img)) fail(error, here, "\"image\" must be a file name or {file, size}");
        else s.images.push_back(img);
    }
    if (auto it = j.find("images"); it != j.end()) {
        if (!it->is_array() || it->empty()) fail(error, here, "\"images\" must be a list of files");
        else
            for (const auto& v : *it) {
                LayerImage img;
                if (!readImage(v, img)) fail(error, here, "\"images\" must be a list of files");
                else s.images.push_back(img);
            }
    }
    if (auto it = j.find("pick"); it != j.end()) {
        const json& p = *it;
        if (!p.is_object() || !p.contains("from") || !p["from"].is_array() || p["from"].empty() || !p.contains("count") ||
            wholeNumber(p["count"]).value_or(0) < 1) {
            fail(error, here, "\"pick\" needs \"from\" (files) and \"count\"");
        } else {
            // Taking the value without a test is allowed here: the condition above has already
            // required a whole number of at least 1.
            s.pickCount = *wholeNumber(p["count"]);
            for (const auto& v : p["from"]) {
                LayerImage img;
                if (!readImage(v, img)) fail(error, here, "\"pick\" lists files");
                else s.pickFrom.push_back(img);
            }
        }
    }
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) fail(error, here, "\"layers\" must be a list");
        else
            for (size_t i = 0; i < it->size(); ++i)
                s.layers.push_back(parseLayerDef((*it)[i], here + " layer " + std::to_string(i + 1), error));
    }
    // Counts the keys present, not their contents, so an empty "layers" beside an "image" is still
    // refused.
    const int kinds = static_cast<int>(j.contains("image")) + static_cast<int>(j.contains("images")) +
                      static_cast<int>(j.contains("pick")) + static_cast<int>(j.contains("layers"));
    if (kinds > 1) fail(error, here, "a layer has images, a pick or layers, not several");
    // From here on a missing key is no error. Its text stays empty, which eval reads as 0 and add
    // takes as no scale or shift.
    if (auto it = j.find("size"); it != j.end() && !readPair(*it, s.size)) fail(error, here, "\"size\" must be [w, h]");
    if (auto it = j.find("at"); it != j.end() && !readPair(*it, s.at)) fail(error, here, "\"at\" must be [x, y]");
    if (auto it = j.find("offset"); it != j.end() && !readPair(*it, s.offset)) fail(error, here, "\"offset\" must be [x, y]");
    if (auto it = j.find("scale"); it != j.end() && !readExpr(*it, s.scale)) fail(error, here, "bad \"scale\"");
    if (auto it = j.find("shiftUp"); it != j.end() && !readExpr(*it, s.shiftUp)) fail(error, here, "bad \"shiftUp\"");
    if (auto it = j.find("move"); it != j.end()) s.move = readMotion(*it, here, error);
    if (auto it = j.find("scroll"); it != j.end()) s.scroll = readScroll(*it, here, error);
    if (auto it = j.find("drift"); it != j.end()) {
        // process divides by the drift, so 0 is refused. A layer without the key has no drift
        // value and is left out of drifting.
        if (!it->is_number() || it->get<double>() == 0) fail(error, here, "\"drift\" must be a divisor other than 0");
        else s.drift = it->get<double>();
    }
    // An image lacking either dimension needs the layer's full size to fall back on. Nested layers
    // were checked in their own calls against their own "size"; they do not inherit this one.
    for (const auto& img : s.images)
        if ((img.w.empty() || img.h.empty()) && (s.size[0].empty() || s.size[1].empty()))
            fail(error, here, "image \"" + img.file + "\" has no size");
    for (const auto& img : s.pickFrom)
        if ((img.w.empty() || img.h.empty()) && (s.size[0].empty() || s.size[1].empty()))
            fail(error, here, "image \"" + img.file + "\" has no size");
    return s;
}

// The limit stays a text until setGuard finds the layer, because it may depend on that layer's
// width.
DriftGuard parseDriftGuard(const json& j, std::string& error) {
    DriftGuard g;
    if (!j.is_object() || !j.contains("layer") || !j["layer"].is_string() || !j.contains("limit") || !readExpr(j["limit"], g.limit)) {
        fail(error, "guard", "needs \"layer\" and \"limit\"");
        return g;
    }
    g.layer = j["layer"].get<std::string>();
    g.strict = j.value("strict", false);
    return g;
}

SceneryLayers::SceneryLayers(engine::Engine& engine, const DisplayProfile& profile, std::string imageDir)
    : engine_(engine), profile_(profile), dir_(std::move(imageDir)) {}

// Empty text gives 0, so a layer without "at" or "offset" sits at the origin. A text that fails
// also gives 0, and its message joins errors_ with the image directory in front, so building
// continues.
double SceneryLayers::eval(const std::string& text, double ownWidth) {
    if (text.empty()) return 0;
    auto names = [&](const std::string& n) -> std::optional<double> {
        if (n == "H") return profile_.dHeight;
        if (n == "D") return profile_.dWidth;
        if (n == "q") return profile_.qBg;
        if (n == "S") return profile_.scaleQ;
        if (n == "O") return profile_.offsetQ;
        if (n == "w") return ownWidth;
        // "w_hills" is the width of the layer with id "hills". Only layers already in the list are
        // found, so a table has to put that layer before the one that mentions it.
        if (n.rfind("w_", 0) == 0)
            if (const Layer* l = find(n.substr(2))) return l->width;
        return std::nullopt;
    };
    ExprResult r = evalExpr(text, names);
    if (!r.error.empty()) errors_.push_back(dir_ + ": " + r.error);
    return r.value;
}

// Ids should be unique: this takes the first match, while the searches in resolve and setGuard
// keep the last. The pointer leads into layers_ and is good only until the next layer is added.
const SceneryLayers::Layer* SceneryLayers::find(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& l : layers_)
        if (l.id == id) return &l;
    return nullptr;
}

engine::ObjectPtr SceneryLayers::object(const std::string& id) const {
    const Layer* l = find(id);
    return l ? l->obj : nullptr;
}

double SceneryLayers::width(const std::string& id) const {
    const Layer* l = find(id);
    return l ? l->width : 0;
}

double SceneryLayers::height(const std::string& id) const {
    const Layer* l = find(id);
    return l ? l->height : 0;
}

// Lays the images side by side from the left edge at a common bottom line. Widths of 100 and 200
// from x = 10 are placed at 10 and 110 and give the layer a width of 300.
void SceneryLayers::placeImages(engine::Group& g, const LayerDef& layout, Layer& layer) {
    std::vector<LayerImage> chosen = layout.images;
    // Draws are independent of each other, so the same file can come up more than once.
    if (layout.pickCount > 0)
        for (int i = 0; i < layout.pickCount; ++i)
            chosen.push_back(layout.pickFrom[static_cast<size_t>(engine_.random.range(0, static_cast<int>(layout.pickFrom.size()) - 1))]);
    double x = eval(layout.at[0]);
    const double y = eval(layout.at[1]);
    const double left = x;
    double top = std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::lowest();
    for (const auto& img : chosen) {
        const double w = eval(img.w.empty() ? layout.size[0] : img.w);
        const double h = eval(img.h.empty() ? layout.size[1] : img.h);
        auto obj = engine_.display().newImageRect(&g, dir_ + img.file, w, h);
        // Anchored at the bottom left, so x is the left edge and y the bottom; the running x and
        // the height below depend on it.
        obj->anchorX = 0;
        obj->anchorY = 1;
        obj->x = x;
        obj->y = y;
        obj->name = img.file;
        x += w;
        top = std::min(top, y - h);
        bottom = std::max(bottom, y);
    }
    layer.width = x - left;
    // With no images the two extremes still hold their starting values, whose difference would be
    // meaningless, hence the 0.
    layer.height = chosen.empty() ? 0 : bottom - top;
}

// Adds a layer and, by calling itself, its children, and returns its index in layers_. With `root`
// the content goes into that existing group, whose position and name are left alone; otherwise a
// group or a single image is made under `parent`.
int SceneryLayers::add(engine::Group* parent, const LayerDef& layout, engine::Group* root) {
    Layer layer;
    layer.id = layout.id;
    layer.move = layout.move;
    layer.scroll = layout.scroll;
    layer.drift = layout.drift;
    engine::Group* contentGroup = nullptr;
    if (root) {
        layer.obj = root->shared_from_this();
        contentGroup = root;
    } else if (layout.isGroup()) {
        auto g = engine_.display().newGroup(parent);
        g->x = eval(layout.offset[0]);
        g->y = eval(layout.offset[1]);
        g->name = layout.id;
        layer.obj = g;
        contentGroup = g.get();
    } else {
        // A layer that is not a group must have at least one image, as front() on an empty list is
        // undefined.
        const LayerImage& img = layout.images.front();
        const double w = eval(img.w.empty() ? layout.size[0] : img.w);
        const double h = eval(img.h.empty() ? layout.size[1] : img.h);
        auto obj = engine_.display().newImageRect(parent, dir_ + img.file, w, h);
        obj->anchorX = 0;
        obj->anchorY = 1;
        obj->name = layout.id.empty() ? img.file : layout.id;
        layer.width = w;
        layer.height = h;
        // The image's own width is passed so that a text can use "w": "D - w" with D 1000 and a
        // width of 300 gives 700.
        obj->x = eval(layout.at[0], w);
        obj->y = eval(layout.at[1], w);
        layer.obj = obj;
    }
    int index = static_cast<int>(layers_.size());
    // The layer enters the list before its children do. process therefore moves a parent first,
    // and a child with the Parent rule reads the x its parent has in the same frame.
    layers_.push_back(layer);
    if (contentGroup) {
        if (!layout.images.empty() || layout.pickCount > 0) {
            Layer& self = layers_[static_cast<size_t>(index)];
            placeImages(*contentGroup, layout, self);
        } else {
            // The group's width is the extent of its layers in its own coordinates.
            double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
            double top = left, bottom = right;
            for (const auto& child : layout.layers) {
                int c = add(contentGroup, child, nullptr);
                const Layer& cl = layers_[static_cast<size_t>(c)];
                const double sx = cl.obj->xScale, sy = cl.obj->yScale;
                // An image reaches up from its y and a group reaches down from it. At y = 500 with
                // height 80 an image spans 420 to 500, while a group there spans 500 to 580.
                const bool image = !child.isGroup();
                const double l = cl.obj->x, b = cl.obj->y;
                left = std::min(left, l);
                right = std::max(right, l + cl.width * sx);
                top = std::min(top, image ? b - cl.height * sy : b);
                bottom = std::max(bottom, image ? b : b + cl.height * sy);
            }
            // Fetched again by index, because adding children can move the vector's storage and
            // would leave an earlier reference dangling.
            Layer& self = layers_[static_cast<size_t>(index)];
            self.width = layout.layers.empty() ? 0 : right - left;
            self.height = layout.layers.empty() ? 0 : bottom - top;
        }
    }
    Layer& self = layers_[static_cast<size_t>(index)];
    engine::DisplayObject& obj = *self.obj;
    // The stored width stays unscaled; the parent multiplies it by xScale when measuring its own
    // extent.
    if (!layout.scale.empty()) obj.scale(eval(layout.scale, self.width));
    if (!layout.shiftUp.empty()) obj.y -= eval(layout.shiftUp, self.width);
    // Taken after the offset and shift are applied, as process works out x from this base and not
    // from the previous frame's place.
    self.baseX = obj.x;
    self.baseY = obj.y;
    if (self.scroll.speed != 0 && self.scroll.wrap == LayerScroll::Wrap::ToX0) self.x0 = eval(self.scroll.x0, self.width);
    // The reference width is the layer's own by default, its base x for the word "base", or
    // another layer's width. The last waits in pendingRefs_, since that layer may come later in
    // the tree.
    if (self.move.kind == LayerMotion::Kind::Scaled) {
        if (self.move.ref.empty()) self.refWidth = self.width;
        else if (self.move.ref == "base") self.refWidth = self.baseX;
        else pendingRefs_.emplace_back(index, self.move.ref);
    }
    return index;
}

void SceneryLayers::build(engine::Group& group, const LayerDef& layout) {
    add(nullptr, layout, &group);
    // Links are made only after the whole tree is in the list, so a layer may name a partner or
    // reference that comes after it.
    resolve();
}

// Can be run again after more layers are added: partners already found are skipped, and references
// still unknown are kept for the next call. A guard that was set before its layer existed is tried
// again too.
void SceneryLayers::resolve() {
    for (auto& l : layers_) {
        if (l.scroll.speed == 0 || l.scroll.wrap != LayerScroll::Wrap::Chained || l.partner >= 0) continue;
        for (size_t i = 0; i < layers_.size(); ++i)
            if (layers_[i].id == l.scroll.partner) l.partner = static_cast<int>(i);
    }
    std::vector<std::pair<int, std::string>> still;
    for (auto& [index, ref] : pendingRefs_) {
        if (const Layer* r = find(ref)) layers_[static_cast<size_t>(index)].refWidth = r->width;
        else still.emplace_back(index, ref);
    }
    pendingRefs_ = std::move(still);
    if (guard_ && guardLayer_ < 0) setGuard(*guard_);
}

// May come before or after the layers are built. Until the layer is found guardLayer_ stays -1,
// and process then lets nothing drift.
void SceneryLayers::setGuard(const DriftGuard& guard) {
    guard_ = guard;
    guardLayer_ = -1;
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].id == guard.layer) guardLayer_ = static_cast<int>(i);
    if (guardLayer_ >= 0) guardLimit_ = eval(guard.limit, layers_[static_cast<size_t>(guardLayer_)].width);
}

// Moves the layers by one frame, in three steps for each: x from its motion rule, then the scroll,
// then the drift in y. W divides in two of the rules, so it must not be 0 where they are used.
void SceneryLayers::process(double W, double X, double R) {
    // The guard is read once, before anything drifts. Drift moves the guard layer
    // itself, so once it has passed its limit it stays there and nothing drifts again.
    bool drift = R != 0;
    if (drift && guard_) {
        if (guardLayer_ < 0) drift = false;
        else {
            const double y = layers_[static_cast<size_t>(guardLayer_)].obj->y;
            // With a limit of 100 and the guard layer at exactly 100, a strict guard stops the
            // drift and the other kind allows one more step.
            drift = guard_->strict ? y < guardLimit_ : y <= guardLimit_;
        }
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& l = layers_[i];
        engine::DisplayObject& obj = *l.obj;
        // The rules other than None set x afresh every frame, so a scroll adds up from frame to
        // frame only on a layer without a motion rule.
        switch (l.move.kind) {
        case LayerMotion::Kind::None: break;
        // With X = -400, a width of 2000, k = 2 and W = 8000 the shift is -400 * 2000 / 16000 =
        // -50.
        case LayerMotion::Kind::Parallax: obj.x = l.baseX + X * l.width / (l.move.k * W); break;
        // Here k multiplies: 0.5 with X = -400, a reference width of 2000 and W = 8000 also gives
        // -50.
        case LayerMotion::Kind::Scaled: obj.x = l.baseX + l.move.k * X * l.refWidth / W; break;
        case LayerMotion::Kind::Linear: obj.x = l.baseX + l.move.k * X; break;
        case LayerMotion::Kind::Parent: obj.x = l.baseX + l.move.k * (obj.parent() ? obj.parent()->x : 0); break;
        // The base position plays no part in this rule, so an "offset" in x has no effect once
        // process has run.
        case LayerMotion::Kind::WorldLocked: obj.x = X * profile_.scaleQ * 2; break;
        }
        if (l.scroll.speed != 0) {
            obj.x -= l.scroll.speed;
            // Wrapping is due when the right edge reaches the left border. A layer 500 wide wraps
            // at exactly -500, or with `strict` only once it is beyond that.
            const bool wrap = l.scroll.strict ? obj.x < -l.width : obj.x <= -l.width;
            if (wrap) {
                if (l.scroll.wrap == LayerScroll::Wrap::ToX0) obj.x = l.x0;
                else if (l.partner >= 0) {
                    // Right after the partner as it stands once this frame has moved it: a
                    // partner later in the list has not moved yet, and joining its old x
                    // would leave a gap of one frame's travel for good.
                    const Layer& p = layers_[static_cast<size_t>(l.partner)];
                    // For a later partner at x = -2 with speed 3, width 500 and gap 1, the layer
                    // goes to -5 + 500 = 495. An earlier partner has already moved, so nothing is
                    // taken off.
                    const double partnerX = p.obj->x - (static_cast<size_t>(l.partner) > i ? p.scroll.speed : 0);
                    obj.x = partnerX + l.scroll.gap * p.width;
                }
            }
        }
        // Drift accumulates in y, unlike the motion rules: with R = 6 and a divisor of 3 the layer
        // moves by 2 in this frame and stays there.
        if (drift && l.drift) obj.y -= R / *l.drift;
    }
}

} // namespace tarvik
