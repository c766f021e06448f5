#pragma once
// The layer machinery shared by every track. A track's scenery is a table (data/tracks):
// layers of images, or groups of images side by side, placed by their bottom-left
// corners, each with at most one horizontal rule, an optional self-scrolling and an
// optional vertical drift. Sizes and places are expressions in the display profile
// (H, D, q, S, O), the layer's own width w and the widths of earlier layers (w_<id>).
//
// Every frame, process(W, X, R) moves the layers:
//   parallax k       x = base + X*w/(k*W)
//   scaled f, ref    x = base + f*X*ref/W   (ref: own width, "base", or another layer's width)
//   linear f         x = base + f*X
//   parent f         x = base + f*(parent's x)
//   worldLocked      x = X*S*2 (keeps pace with the world group)
//   scroll v         x -= v; once x <= -w (x < -w when strict) it wraps, either behind
//                    its partner (partner x + gap * partner width) or to a fixed x0
//   drift d          y -= R/d while R != 0 and the guard layer's y is within its limit
//                    (a negative d sinks while the car climbs)
// No display object is made after building.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"

namespace engine {
class Engine;
}

namespace tarvik {

struct DisplayProfile;

/// One picture of a layer: its file under the track's folder and its size (expressions;
/// empty: the layer's size).
struct LayerImage {
    std::string file;
    std::string w, h;
};

struct LayerMotion {
    enum class Kind { None, Parallax, Scaled, Linear, Parent, WorldLocked };
    Kind kind = Kind::None;
    double k = 1;      ///< parallax divisor, or the factor of scaled, linear and parent
    std::string ref;   ///< scaled: empty (own width), "base", or the id of another layer
};

struct LayerScroll {
    enum class Wrap { Chained, ToX0 };
    double speed = 0;  ///< content units per frame; 0: no scrolling
    Wrap wrap = Wrap::ToX0;
    std::string partner;  ///< chained: the other piece of the pair
    double gap = 1;       ///< chained: wrap to partner x + gap * partner width
    std::string x0;       ///< to x0: an expression (w is the layer's width)
    bool strict = false;  ///< wrap when x < -w instead of x <= -w
};

struct LayerDef {
    std::string id;
    std::vector<LayerImage> images;      ///< one: an image; several: a group, side by side
    std::vector<LayerImage> pickFrom;    ///< a group of pickCount images drawn from these
    int pickCount = 0;
    std::vector<LayerDef> layers;       ///< a group of layers
    std::string size[2];                 ///< default size of the images
    std::string at[2] = {"0", "H"};      ///< bottom-left corner of the (first) image
    std::string offset[2] = {"0", "0"};  ///< a group's own offset
    std::string scale, shiftUp;          ///< empty: none
    LayerMotion move;
    LayerScroll scroll;
    std::optional<double> drift;

    bool isGroup() const { return images.size() != 1 || !layers.empty() || pickCount > 0; }
};

/// Drift happens only while this layer's y is at most (below, when strict) the limit.
struct DriftGuard {
    std::string layer;
    std::string limit;
    bool strict = false;
};

/// Reads a layer (or a whole group table: the same keys) from JSON. Says what is wrong
/// in `error` (the first fault, with the layer's place) and keeps what it could read.
LayerDef parseLayerDef(const nlohmann::json& j, const std::string& where, std::string& error);
DriftGuard parseDriftGuard(const nlohmann::json& j, std::string& error);

class SceneryLayers {
public:
    /// Images are read from `imageDir` (e.g. "media/play/race/1/").
    SceneryLayers(engine::Engine& engine, const DisplayProfile& profile, std::string imageDir);

    /// Builds the layers of `layout` into `group`; `group` itself takes the layout's scale,
    /// shift and horizontal rule (the front group of a track).
    void build(engine::Group& group, const LayerDef& layout);
    void setGuard(const DriftGuard& guard);
    /// One frame: W the ground width, X the camera (world x / S / 2), R the car's rise.
    void process(double W, double X, double R);

    engine::ObjectPtr object(const std::string& id) const;
    double width(const std::string& id) const;
    double height(const std::string& id) const;
    /// Every expression that could not be read, with its text (empty when all were fine).
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Layer {
        std::string id;
        engine::ObjectPtr obj;
        double width = 0, height = 0;
        double baseX = 0, baseY = 0;
        LayerMotion move;
        LayerScroll scroll;
        double x0 = 0;
        double refWidth = 0;
        int partner = -1;
        std::optional<double> drift;
    };
    double eval(const std::string& text, double ownWidth = 0);
    /// Builds `layout` as a child of `parent` (or into `root`) and returns its index.
    int add(engine::Group* parent, const LayerDef& layout, engine::Group* root);
    void placeImages(engine::Group& g, const LayerDef& layout, Layer& layer);
    void resolve();
    const Layer* find(const std::string& id) const;

    engine::Engine& engine_;
    const DisplayProfile& profile_;
    std::string dir_;
    std::vector<Layer> layers_;
    std::vector<std::pair<int, std::string>> pendingRefs_;  // scaled rules naming another layer
    std::optional<DriftGuard> guard_;
    double guardLimit_ = 0;
    int guardLayer_ = -1;
    std::vector<std::string> errors_;
};

} // namespace tarvik
