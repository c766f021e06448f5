/*
 * Encodes generated pictures and sounds, stores them under the output folder and records which
 * generator owns each path. begin() sets the current generator, which seed() and write() both use,
 * so it has to run before them. Pictures pass through picture(), which writes two files; sounds go
 * straight to write(), where paths are checked, claimed and counted.
 */
#include "framework/context.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <SDL2/SDL_image.h>

#include "engine/render/ready_picture.h"
#include "framework/audio_io.h"

namespace assetgen {
namespace {

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the suffix.
bool endsWith(std::string_view s, std::string_view suffix) { return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix; }

void requireSuffix(std::string_view rel, std::string_view suffix) {
  if (!endsWith(rel, suffix)) {
    throw std::invalid_argument("file " + std::string(rel) + " must end in " + std::string(suffix));
  }
}

// Paths come from our own generators, but a typo must not write outside media/.
void requireInside(std::string_view rel) {
  // Whole path components are compared, so "a..b/c.png" passes, while "a/../b.png" is refused even
  // though it would stay inside.
  std::filesystem::path p(rel);
  if (rel.empty() || p.is_absolute()) throw std::invalid_argument("media path must be relative: " + std::string(rel));
  for (const auto& part : p) {
    if (part == "..") throw std::invalid_argument("media path leaves the media folder: " + std::string(rel));
  }
}

// Compares sizes before reading, so a file of another length is never loaded. A missing file
// counts as different, which makes write() create it.
bool sameContent(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  if (std::filesystem::file_size(file, ec) != bytes.size() || ec) return false;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

}  // namespace

Context::Context(std::filesystem::path outDir, std::filesystem::path dataDir) : out_(std::move(outDir)), data_(std::move(dataDir)) {}

void Context::begin(const Generator& g) { current_ = g.group + "/" + g.name; }

// The seed text depends on the generator and salt, not on call order: group "ui", name "icons" and
// salt "rust" give "ui/icons#rust". Renaming a generator therefore changes the text behind its
// seeds.
uint64_t Context::seed(std::string_view salt) const { return seedOf(current_ + "#" + std::string(salt)); }

void Context::png(const Canvas& c, std::string_view rel) {
  requireSuffix(rel, ".png");
  picture(rel, c.encodePng());
}

void Context::jpg(const Canvas& c, std::string_view rel, int quality) {
  requireSuffix(rel, ".jpg");
  picture(rel, c.encodeJpg(quality));
}

// The picture file, and beside it the same pixels ready to draw: decoded from the very
// bytes just written by the game's own decoder, so the game sees exactly what the file holds.
void Context::picture(std::string_view rel, const std::vector<uint8_t>& bytes) {
  write(rel, bytes);
  // SDL reads from bytes without copying, so the vector must stay alive until decoding is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!decoded) throw std::runtime_error("cannot read back " + std::string(rel) + ": " + IMG_GetError());
  // The decoder may return another layout, such as 24-bit for JPEG, while the next step reads
  // 32-bit pixels.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!argb) throw std::runtime_error("cannot convert " + std::string(rel) + ": " + SDL_GetError());
  auto ready = engine::encodeReadyPicture(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
  SDL_FreeSurface(argb);
  write(std::string(rel) + engine::kReadyPictureSuffix, ready);
}

void Context::wav(const Pcm& p, std::string_view rel) {
  requireSuffix(rel, ".wav");
  write(rel, encodeWav(p));
}

void Context::mp3(const Pcm& p, std::string_view rel, int kbps) {
  requireSuffix(rel, ".mp3");
  write(rel, encodeMp3(p, kbps));
}

void Context::write(std::string_view rel, const std::vector<uint8_t>& bytes) {
  requireInside(rel);
  std::string key(rel);
  // emplace keeps an existing entry, so it->second is the first owner. A second write to the same
  // path throws even from the same generator.
  auto [it, fresh] = owners_.emplace(key, current_);
  if (!fresh) throw std::logic_error(key + " is written by both " + it->second + " and " + current_);
  std::filesystem::path file = out_ / key;
  stats_.bytes += bytes.size();
  // Skipping equal content leaves the file and its modification time alone; its bytes are already
  // in the total.
  if (sameContent(file, bytes)) {
    ++stats_.unchanged;
    return;
  }
  std::filesystem::create_directories(file.parent_path());
  // Write beside and rename, so that an interrupted run never leaves half a file.
  std::filesystem::path tmp = file;
  // The temporary file sits in the same folder, so the rename stays on one file system.
  tmp += ".part";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file);
  ++stats_.written;
}

}  // namespace assetgen
