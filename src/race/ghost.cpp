/*
 * Stores a run as text, reads it back and replays it on copied pictures. Poses travel as one flat
 * list in which part i of frame f sits at f x parts + i, so recording, saving, loading and
 * playback must share one part count and order. The recorder's frame counter also stamps the
 * controls. Playback only sets positions and turns, one frame per step.
 */
#include "race/ghost.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/display/display.h"
#include "engine/display/image.h"

namespace tarvik {

namespace {
constexpr const char* kMagic = "tarvik ghost 1";
constexpr size_t kMaxFrames = 60 * 60 * 10;  ///< ten minutes: a longer run is not kept

std::string baseName(int race, int car) { return "race" + std::to_string(race) + "-car" + std::to_string(car); }
} // namespace

std::filesystem::path ghostPath(const std::filesystem::path& documents, int race, int car) {
    return documents / "ghosts" / (baseName(race, car) + ".ghost");
}

std::filesystem::path ghostTapePath(const std::filesystem::path& documents, int race, int car) {
    return documents / "ghosts" / (baseName(race, car) + ".tape");
}

// A folder or file that cannot be opened is not tested on the spot: it leaves its stream failed,
// and the flush check below reports it.
bool saveGhost(const std::filesystem::path& documents, int race, int car, const GhostRun& run, const std::vector<std::string>& controls) {
    std::error_code ec;
    std::filesystem::create_directories(documents / "ghosts", ec);
    // Written beside and moved into place, so a kill mid-write leaves the old best run.
    const auto path = ghostPath(documents, race, car), tape = ghostTapePath(documents, race, car);
    auto tmp = path, tmpTape = tape;
    tmp += ".new";
    tmpTape += ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << kMagic << "\nseed " << run.seed << "\nparts " << run.parts << "\n";
        char buf[64];
        for (size_t i = 0; i < run.poses.size(); ++i) {
            const Pose& p = run.poses[i];
            std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", p.x, p.y, p.rotation);
            // Each line holds one frame: with 4 parts, poses 3 and 7 end their lines.
            out << buf << ((i + 1) % static_cast<size_t>(run.parts) == 0 ? '\n' : ' ');
        }
        std::ofstream t(tmpTape, std::ios::binary | std::ios::trunc);
        t << "# the controls of the best run of race " << race << " with vehicle " << car << "\nseed " << run.seed << "\n";
        for (const auto& c : controls) t << c << "\n";
        if (!out.flush() || !t.flush()) {
            std::fprintf(stderr, "tarvik: the best run could not be kept in %s\n", path.string().c_str());
            return false;
        }
    }
    // The block above has closed both streams before the renames; the tape moves only if the poses
    // did.
    std::filesystem::rename(tmp, path, ec);
    if (!ec) std::filesystem::rename(tmpTape, tape, ec);
    return !ec;
}

bool loadGhost(const std::filesystem::path& documents, int race, int car, GhostRun& run) {
    // The caller's run is emptied first and filled only after the last check, so a failure never
    // hands back half a run.
    run = GhostRun{};
    std::ifstream in(ghostPath(documents, race, car), std::ios::binary);
    if (!in) return false;
    std::string line, word;
    if (!std::getline(in, line) || line != kMagic) return false;
    GhostRun r;
    if (!(in >> word >> r.seed) || word != "seed") return false;
    if (!(in >> word >> r.parts) || word != "parts" || r.parts < 1 || r.parts > 64) return false;
    Pose p{};
    while (in >> p.x >> p.y >> p.rotation) {
        r.poses.push_back(p);
        if (r.poses.size() > kMaxFrames * static_cast<size_t>(r.parts)) return false;
    }
    // Reading stops at the end of the file or at text that is no number. Only the end is accepted,
    // and only with whole frames: with 4 parts, 10 poses are refused.
    if (!in.eof() || r.poses.size() % static_cast<size_t>(r.parts) != 0) return false;
    run = std::move(r);
    return true;
}

void GhostRecorder::record(const std::vector<engine::ObjectPtr>& parts) {
    if (run_.parts == 0) run_.parts = static_cast<int>(parts.size());
    // A call with another part count than the first, or past the frame limit, stores nothing and
    // leaves frame_ alone, so control stamps stay level with the stored poses.
    if (static_cast<int>(parts.size()) != run_.parts || run_.frames() >= kMaxFrames) return;
    for (const auto& o : parts) run_.poses.push_back({o->x, o->y, o->rotation});
    ++frame_;
}

// After 3 recorded frames the stamp is 3, the index of the next frame.
void GhostRecorder::control(const std::string& what) { controls_.push_back(std::to_string(frame_) + " " + what); }

GhostPlayer::GhostPlayer(engine::Display& display, engine::Group& world, const std::vector<engine::ObjectPtr>& parts, GhostRun run)
    : run_(std::move(run)) {
    group_ = display.newGroup(&world);
    group_->name = "ghost";
    group_->alpha = kAlpha;
    // step() indexes poses by copy, so the counts must match; otherwise copies_ stays empty and
    // later steps move nothing.
    if (static_cast<int>(parts.size()) != run_.parts) {
        group_->isVisible = false;
        return;
    }
    for (const auto& part : parts) {
        auto picture = std::dynamic_pointer_cast<engine::Image>(part);
        engine::ObjectPtr copy;
        if (picture) {
            auto img = display.newImageRect(group_.get(), picture->path(), picture->width(), picture->height());
            img->xScale = picture->xScale;
            img->yScale = picture->yScale;
            copy = img;
        } else {
            copy = display.newGroup(group_.get());  // an invisible part keeps its place in the order
        }
        copies_.push_back(copy);
    }
    // Shows frame 0 at once, so frame_ is already 1 afterwards.
    step();
}

void GhostPlayer::step() {
    if (frame_ >= run_.frames()) {
        group_->isVisible = false;
        return;
    }
    // With 4 parts, frame 2 uses poses 8 to 11.
    const size_t base = frame_ * static_cast<size_t>(run_.parts);
    for (size_t i = 0; i < copies_.size(); ++i) {
        const Pose& p = run_.poses[base + i];
        copies_[i]->x = p.x;
        copies_[i]->y = p.y;
        copies_[i]->rotation = p.rotation;
    }
    ++frame_;
}

} // namespace tarvik
