#pragma once
// The SDL drawing backend. Everything is drawn at content size into a base target: the
// software surface of the headless twin, or a content-sized target texture that the
// platform then scales into the window. Quads and polygons go through SDL_RenderGeometry
// so that rotation, scale and per-vertex alpha cost nothing extra.
//
// Mask layers draw into content-sized target textures. A layer holds premultiplied
// colour (drawing with alpha blending onto transparent black yields it), so it is
// multiplied by the mask's coverage and composed with "premultiplied over". Where the
// renderer knows custom blend modes both steps run on the GPU; the software renderer
// does them on the CPU.
//
// The software renderer (headless, or a desktop without a GPU) gets a few fast paths of
// its own, in sdl_renderer_software.cpp: pictures wholly outside the target are skipped,
// scaled pictures are drawn from pre-scaled copies, the fully transparent cells of a
// rotated picture are left out, and the triangles of a rotated picture are drawn on the
// CPU by turned_blit, which gives SDL's own pixels several times faster. Accelerated
// renderers draw everything directly.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <compare>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ready_picture.h"
#include "engine/render/renderer.h"

namespace engine {

/// Shared by the renderer and its textures: textures that outlive the renderer must
/// not touch SDL (SDL_DestroyRenderer already freed them).
/// The smallest upright box around a quad, in the quad's own units.
struct QuadBox {
    double x0, y0, x1, y1;
};
inline QuadBox boxAround(const Point quad[4]) {
    QuadBox b{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, quad[i].x);
        b.y0 = std::min(b.y0, quad[i].y);
        b.x1 = std::max(b.x1, quad[i].x);
        b.y1 = std::max(b.y1, quad[i].y);
    }
    return b;
}

/// Software renderer: a texture's texels as rectangles (in the texture's own pixels),
/// each all opaque or mixed; texels outside them are fully transparent. Short runs are
/// folded into their mixed neighbours, so that a picture costs a few dozen copies.
struct CellPlan {
    struct Part {
        SDL_Rect r;
        bool opaque;
    };
    bool made = false;
    bool usable = false;  // false: the texels could not be read, draw the whole
    std::vector<Part> parts;
};
void planCells(const Uint32* pixels, int pitch, int w, int h, CellPlan& plan);

class SdlRenderer;
struct SdlRendererLife {
    bool alive = true;
    SdlRenderer* renderer = nullptr;  // told when a texture dies, to drop its scaled copies
};

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRendererLife> life, SDL_Texture* texture, int w, int h)
        : Texture(w, h), life_(std::move(life)), texture_(texture) {}
    ~SdlTexture() override;
    /// The texels held: the whole picture, or only its box (see trimmed()). A picture
    /// whose texels were let go for its pre-scaled copies reads them again here.
    SDL_Texture* sdl() const {
        if (released_) reload();
        return texture_;
    }
    /// False for a picture with nothing to draw (empty text, nothing visible).
    bool holdsTexels() const { return texture_ || released_; }
    bool opaque() const { return opaque_; }
    /// A picture loaded without its fully transparent border holds only the box
    /// (boxX, boxY, boxW, boxH) of its width() x height().
    bool trimmed() const { return boxW_ != width() || boxH_ != height(); }
    int boxX() const { return boxX_; }
    int boxY() const { return boxY_; }
    int boxW() const { return boxW_; }
    int boxH() const { return boxH_; }

private:
    friend class SdlRenderer;
    void reload() const;
    std::shared_ptr<SdlRendererLife> life_;
    mutable SDL_Texture* texture_;
    // Software renderer: a picture with a ready twin holds its own texels only once it is
    // drawn at its own size (its pre-scaled copies and opaque-block grid are made from the
    // twin); drawn for a while only through its copies it lets them go again. Twice read
    // again, it keeps them for good.
    std::string readyFile_;            // the twin it was read from (empty: cannot be read again)
    mutable bool released_ = false;    // texels not held: read from the twin when needed
    mutable int reloads_ = 0;          // -1 while never read: the first read is no reload
    Uint64 lastDirect_ = 0;            // the last frame that drew the picture itself
    Uint64 lastOnTarget_ = 0;          // the last frame that placed it on the target (drawn or left as it was)
    int copies_ = 0;                   // pre-scaled copies with texels held now
    int boxX_ = 0, boxY_ = 0, boxW_ = width(), boxH_ = height();
    SDL_Texture* whole_ = nullptr;     // a trimmed picture padded back to its whole size, made when a draw needs it
    bool drawnTurned_ = false;         // drawn rotated: keeps its whole_ for good
    bool opaque_ = false;              // every texel opaque: may be copied without blending
    SDL_Texture* coverage_ = nullptr;  // white with alpha = luminance × alpha, made on first use as a mask
    static inline Uint64 made_ = 0;
    const Uint64 serial_ = ++made_;    // never reused, unlike addresses: keys its pre-scaled copies
    bool hasScaledCopies_ = false;     // the renderer holds pre-scaled copies of this texture
    // Software renderer: one flag per kOpaqueBlock² texels, set where any texel is not
    // fully transparent; made on the first rotated draw. Empty: draw every cell.
    bool opaqueBlocksMade_ = false;
    int blocksAcross_ = 0, blocksDown_ = 0;
    std::vector<Uint8> opaqueBlocks_;  // bit 0: some texel shows; bit 1: every texel is opaque
    CellPlan plan_;                    // of the texels held, drawn upright and unscaled
};

class SdlRenderer : public Renderer {
public:
    /// `baseTarget` is nullptr when the renderer draws straight onto its surface
    /// (headless); otherwise the content-sized target texture of the window.
    SdlRenderer(SDL_Renderer* renderer, SDL_Texture* baseTarget, int contentWidth, int contentHeight, std::string resourceDir,
                std::string fontPath);
    ~SdlRenderer() override;

    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void drawTexture(const Texture& tex, TexRect src, const Point quad[4], double alpha) override;
    void fillPolygon(const std::vector<Point>& points, Color color, double alpha) override;
    void strokePolygon(const std::vector<Point>& points, double width, Color color, double alpha) override;
    void beginMaskLayer() override;
    void endMaskLayer(const Texture& mask, const Point quad[4]) override;
    int contentWidth() const override { return width_; }
    int contentHeight() const override { return height_; }

    /// Where content lands on the base target: target = content * scale + offset, on a
    /// target of targetWidth x targetHeight pixels. The identity by default (the base is
    /// content-sized); the software window draws at the window's size this way, so no
    /// stretch of a finished frame is needed.
    /// Where the content leaves part of the target bare (letterbox bars), that part is
    /// filled with `bars` and nothing drawn reaches it.
    void setTargetMapping(int targetWidth, int targetHeight, double scaleX, double scaleY, double offsetX, double offsetY,
                          SDL_Color bars = {0, 0, 0, 255});
    /// Starts a frame: the base target, cleared to opaque black, no open layers.
    void beginFrame();
    /// Partial redraws (software renderer): drawing is collected through the frame and
    /// finishFrame() draws only the parts whose drawing differs from the last frame's,
    /// each clipped, so the frame is the same as a full redraw. Off by default.
    void setPartialRedraw(bool on);
    /// Draws what the frame collected. Returns the rectangles of the target that changed
    /// (the whole target after a full redraw); nothing when the frame was drawn already.
    const std::vector<SDL_Rect>& finishFrame();
    /// The next frame is drawn whole (tests compare it with a partial one).
    void forgetLastFrame() { last_.clear(); }
    /// The frame drawn so far, content-sized (scaled back when drawn at another size),
    /// ARGB8888, opaque. nullptr on failure.
    SDL_Surface* readFrame();
    /// True when masks compose on the GPU (custom blend modes), false for the CPU path.
    bool gpuMasks() const { return gpuMasks_; }
    /// Bytes of pixels held in pre-scaled copies (software renderer only).
    size_t scaledCopyBytes() const { return scaledBytes_; }
    /// Pictures of the last frame drawn whole that were left out, or drawn clipped,
    /// because opaque pictures above hid them (all or in part).
    int hiddenPictures() const { return hiddenPictures_; }
    /// Changed rectangles of the last partial frame drawn on the CPU (see drawChangedOnCpu).
    int cpuDrawnRects() const { return cpuDrawn_; }
    /// Pictures of the last frame drawn whole that were composed on the CPU (see drawUprightOnCpu).
    int cpuDrawnPictures() const { return cpuPictures_; }
    /// Bytes of texels the loaded pictures hold themselves (without their copies).
    size_t pictureBytes() const;
    /// Software renderer: pictures read from their ready twins leave their texels in the
    /// file until something draws them at their own size (on by default; a headless run
    /// that never draws reads none). Off: every picture is read when loaded.
    void setTexelsOnFirstDraw(bool on) { texelsOnFirstDraw_ = on; }
    /// Software renderer made on a surface of ours (headless): that surface, so that the
    /// CPU may draw on it too (a window's surface is found through the window).
    void setDrawnSurface(SDL_Surface* surface) { drawnSurface_ = surface; }
    /// Software renderer: turned pictures drawn by turned_blit rather than by SDL (on by
    /// default; tests compare the two).
    void setTurnedOnCpu(bool on) { turnedOnCpu_ = on; }
    /// Turned pictures drawn by turned_blit since the frame began.
    int cpuTurnedPictures() const { return cpuTurned_; }

    /// Software renderer: pre-scaled copies held at most, in bytes of pixels, for a target
    /// of the content's size (a larger target gets as much more as it has pixels).
    static constexpr size_t kScaledCopyBudget = 48u << 20;
    /// Frames a pre-scaled copy, or a picture's own texels beside its copies, stay unused
    /// before they go (scenery the race has left behind).
    static constexpr Uint64 kUnusedFrames = 60;
    /// Texels per side of one block of a texture's opaque-block grid.
    static constexpr int kOpaqueBlock = 16;
    /// Software renderer: pictures drawn unscaled over at least this many pixels are drawn
    /// as their cell plan's parts.
    static constexpr int kPlannedArea = 128 * 128;
    /// Software renderer: a pre-scaled copy wider than two strips is held as strips of
    /// this many columns, each made when it first shows on the target and dropped when
    /// it has been off the target for kUnusedFrames (the race's ground pieces, scaled to
    /// 2400 columns, show some 960 at a time).
    static constexpr int kStripWidth = 256;

private:
    friend class SdlTexture;
    SDL_Texture* makeTarget();
    void execTexture(const Texture& tex, TexRect src, const Point quad[4], double alpha);
    void execFill(const std::vector<Point>& points, Color color, double alpha);
    void execStroke(const std::vector<Point>& points, double width, Color color, double alpha);
    void execBeginMask();
    void execEndMask(const Texture& mask, const Point quad[4]);

    // Partial redraws (sdl_renderer_partial.cpp).
    struct Command {
        enum Kind { Picture, Fill, Stroke, BeginMask, EndMask } kind;
        const SdlTexture* texture = nullptr;
        Uint64 serial = 0;
        TexRect src;
        Point quad[4];
        double alpha = 1, width = 0;
        Color color{};
        std::vector<Point> points;
        SDL_Rect bounds{};  // on the target, with a pixel of margin
        bool sameAs(const Command& o) const;
    };
    void record(Command c);
    void replay(const SDL_Rect* clip);
    void findHiders();
    int unhiddenParts(const Command& c, size_t i, std::vector<SDL_Rect>& out) const;
    bool hidesFully(const Command& c, const SDL_Rect& area);
    bool showsIn(const Command& c, const SDL_Rect& area);
    bool drawChangedOnCpu(const SDL_Rect& r, const std::vector<Uint8>& shows);
    bool drawUprightOnCpu(const Command& c);
    SDL_Surface* cpuWindowSurface();
    bool opaqueOver(SdlTexture& t, double u0, double v0, double u1, double v1);
    TexturePtr loadReadyPicture(const std::string& path, const std::string& file);
    SDL_Texture* wholeOf(SdlTexture& t);  // the whole picture of a trimmed texture
    bool readPixels(const SdlTexture& t, std::vector<Uint32>& px);
    SDL_Texture* coverageOf(SdlTexture& mask);
    TTF_Font* font(int size);
    void setTarget(SDL_Texture* target);
    SDL_Texture* currentTarget() const;  // innermost open layer, else the base
    void composeOnCpu(SDL_Texture* layer, SDL_Texture* parent, const SDL_Rect& box);

    // Software fast paths (sdl_renderer_software.cpp).
    bool outsideTarget(const Point quad[4]) const;
    struct ScaledCopy;
    struct ScaledKey;
    /// `pastTarget`: drawn at w x h it reaches past the target's edges.
    /// `atX`: the target column where the picture drawn at w x h starts (strips are made
    /// for the columns that show).
    const ScaledCopy* scaledCopy(SdlTexture& t, const SDL_Rect& from, int w, int h, bool pastTarget, int atX);
    bool makeStrips(SdlTexture& t, const ScaledKey& key, ScaledCopy& entry, int first, int last);
    /// True when t, drawn from `from` at w x h, is drawn from strips of a copy at its own
    /// size (scaledCopy at from's size) rather than from its own texels.
    bool stripsAtOwnSize(const SdlTexture& t, const SDL_Rect& from, int w, int h) const;
    bool makeRoom(size_t bytes);
    struct TexelView {
        const Uint32* pixels = nullptr;  // texel (x, y) of the box below at pixels[(y - this->y) * pitch + x - this->x]
        int pitch = 0;                   // in pixels
        int x = 0, y = 0, w = 0, h = 0;  // the texels held, in the whole picture; all others are transparent
        bool locked = false;
        std::vector<Uint32> copy;
    };
    /// The texels of t's box; a picture that let its own go reads them from its twin, only
    /// the columns [x0, x1) when given (the view then holds just those).
    TexelView viewTexels(const SdlTexture& t, int x0 = INT_MIN, int x1 = INT_MAX);
    bool readTwinColumns(const SdlTexture& t, int x0, int x1, TexelView& v);
    void releaseTexels(const SdlTexture& t, TexelView& v);
    void forgetScaledCopies(const SdlTexture& t);
    void pruneScaledCopies();
    void releaseCopiedPictures();
    void reloadTexels(SdlTexture& t);
    SDL_Texture* readReadyTexels(std::FILE* f, const ReadyPictureHeader& head, std::string& why);
    bool anyOpaque(SdlTexture& t, double u0, double v0, double u1, double v1);
    const CellPlan* planOf(SdlTexture& t);
    /// Draws `from` of `drawn` unscaled at `to` as its plan's parts: opaque ones copied
    /// without blending at full alpha, transparent ones left out, within `clips` if given.
    void drawPlanned(SDL_Texture* drawn, const CellPlan& plan, const SDL_Rect& from, const SDL_FRect& to, Uint8 alpha,
                     const std::vector<SDL_Rect>* clips);
    std::vector<SDL_Rect> plannedOpaque_, plannedMixed_;
    /// Draws the triangles of a turned picture (as execTexture made them for
    /// SDL_RenderGeometry) with turned_blit, straight onto the surface the renderer draws
    /// on, giving SDL's own pixels. False, with nothing drawn, where SDL must draw them.
    bool drawTurnedOnCpu(const SdlTexture& t, const Point quad[4], const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                         Uint8 alpha);
    /// The triangles SDL_RenderGeometry is given for a turned picture (cut into cells, empty
    /// cells left out, clipped to the target), quad on the target.
    void turnedTriangles(SdlTexture& t, TexRect src, const Point quad[4], Uint8 a, std::vector<SDL_Vertex>& v, std::vector<int>& idx);
    /// True when turned_blit can draw t at quad (on the target) as SDL would.
    bool turnableOnCpu(const SdlTexture& t, const Point quad[4]) const;
    /// Draws the triangles with turned_blit onto the locked `surface`, within each of `clips`.
    void blitTurned(const SdlTexture& t, SDL_Surface* surface, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, Uint8 alpha,
                    const SDL_Rect* clips, size_t clipCount);
    /// The 32-bit surface drawing lands on when nothing but the CPU can reach it (the
    /// window's, or the headless frame), else nullptr (a layer or a content texture is
    /// the target, or its layout is another).
    SDL_Surface* cpuSurface() const;

    Point toTarget(Point p) const { return {p.x * scaleX_ + offsetX_, p.y * scaleY_ + offsetY_}; }
    bool mapped() const { return scaleX_ != 1 || scaleY_ != 1 || offsetX_ != 0 || offsetY_ != 0; }

    SDL_Renderer* sdl_;
    SDL_Texture* base_;
    int width_, height_;                  // content
    int targetW_, targetH_;               // the base target and every layer
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    SDL_Color bars_{0, 0, 0, 255};
    SDL_Rect baseClip_{};  // the content area on the target when bars surround it, else empty
    std::string resourceDir_, fontPath_;
    std::shared_ptr<SdlRendererLife> life_ = std::make_shared<SdlRendererLife>();
    bool ttfStarted_ = false;
    bool fontMissing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, std::weak_ptr<Texture>> images_;
    std::set<std::string> failed_;  // paths already reported missing or unreadable

    bool gpuMasks_ = false;
    SDL_BlendMode multiplyByAlpha_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver_ = SDL_BLENDMODE_INVALID;
    std::vector<SDL_Texture*> layers_;  // pool, one per nesting depth
    size_t depth_ = 0;
    SDL_Texture* scratch_ = nullptr;    // the mask's coverage in content space
    SDL_Texture* upload_ = nullptr;     // CPU path: the composed layer, straight alpha
    std::vector<Uint32> layerPixels_, coveragePixels_;

    bool software_ = false;  // SDL's software renderer: the fast paths apply
    bool texelsOnFirstDraw_ = true;
    bool turnedOnCpu_ = true;
    int cpuTurned_ = 0;
    SDL_Surface* drawnSurface_ = nullptr;
    bool partial_ = false;
    bool pending_ = false;                // a frame is collected and not drawn yet
    bool scaledStraight_ = false;         // a picture was scaled by SDL itself in this drawing
    bool copyToCome_ = false;             // ... one that later frames draw from its pre-scaled copy
    std::vector<Command> frameCommands_, last_;
    std::vector<SDL_Rect> changed_;
    std::vector<std::vector<Uint8>> runs_;        // per changed rectangle: which commands show there
    const std::vector<Uint8>* replayOnly_ = nullptr;
    // Changed rectangles composed on the CPU straight into the window surface, where
    // pixel_rows gives what SDL gives: 0 not asked yet, 1 yes, -1 no (SDL draws them).
    int cpuRects_ = 0;
    int cpuDrawn_ = 0;
    int cpuPictures_ = 0;
    Uint32 cpuFormat_ = 0, copyMask_ = 0;
    struct RowCopy {
        SDL_Texture* texels;           // the picture's own, or its pre-scaled copy
        int sx, sy;                    // the first texel drawn, in texels
        SDL_Rect to;                   // on the target
        bool plain;                    // opaque: copied without blending
        const SdlTexture* picture;     // drawn from its own texels (not a copy)
        int turned = -1;               // else: its triangles, turnedDraws_[turned], drawn by turned_blit
    };
    struct TurnedDraw {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        Uint8 alpha;
    };
    std::vector<TurnedDraw> turnedDraws_;
    std::vector<SDL_Rect> turnedClips_;
    std::vector<RowCopy> rowCopies_;
    // Per command and tile of partial frames: what it hides and shows there, found once
    // and kept while the command stays as it was (see finishFrame).
    std::vector<std::vector<Uint8>> tileFacts_;
    std::vector<Uint8> kept_;
    std::vector<int> topHider_;              // per tile of a frame drawn whole (see findHiders)
    std::vector<SDL_Rect> hiddenClips_;      // the picture drawn now need only reach inside these
    bool clipsHidden_ = false;
    int hiddenPictures_ = 0;
    Uint64 frame_ = 0;       // frames begun, for the copies' last use
    struct ScaledKey {
        Uint64 texture;  // the SdlTexture's serial; its copies go when it dies
        int x, y, w, h;  // source rectangle
        int toW, toH;    // size drawn
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct Strip {
        SDL_Texture* copy = nullptr;  // nullptr: not made (or dropped)
        Uint64 lastUse = 0;
        CellPlan plan;
    };
    struct ScaledCopy {
        SDL_Texture* copy = nullptr;  // nullptr with made and no strips: nothing visible at this size
        bool made = false;            // false: asked for once, not made yet
        Uint64 lastUse = 0;
        SDL_Rect part{};              // where the copy lies in the picture drawn at toW x toH
        size_t bytes = 0;
        SdlTexture* owner = nullptr;
        CellPlan plan;
        std::vector<Strip> strips;    // a wide copy: kStripWidth columns of part each
        int stripsFirst = 0, stripsLast = -1;  // the strips that showed when last drawn
    };

    std::map<ScaledKey, ScaledCopy> scaled_;
    std::map<ScaledKey, ScaledCopy>::iterator dropScaledCopy(std::map<ScaledKey, ScaledCopy>::iterator it);
    size_t scaledBytes_ = 0;
};

} // namespace engine
