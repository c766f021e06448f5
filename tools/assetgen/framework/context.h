// What a generator sees while it runs: where media and data live, its own
// seeded randomness, and the writers for every file type. Files are written
// only when their bytes change, so unchanged media keep their time stamps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/canvas.h"
#include "framework/registry.h"
#include "framework/rng.h"
#include "framework/sound.h"

namespace assetgen {

class Context {
 public:
  Context(std::filesystem::path outDir, std::filesystem::path dataDir);

  const std::filesystem::path& outDir() const { return out_; }
  /// The committed data files (surface profiles, tables); may not exist.
  const std::filesystem::path& dataDir() const { return data_; }

  /// Called by the runner before each generator.
  void begin(const Generator& g);
  const std::string& current() const { return current_; }

  /// A random stream of the current generator, one per salt ("clouds", "grain" ...).
  Rng rng(std::string_view salt = {}) const { return Rng(seed(salt)); }
  uint64_t seed(std::string_view salt = {}) const;

  /// Writers; `rel` is relative to the media folder ("menu/total/point.png").
  /// Each path may be written once per run: a second writer is an error.
  void png(const Canvas& c, std::string_view rel);
  void jpg(const Canvas& c, std::string_view rel, int quality = 88);
  void wav(const Pcm& p, std::string_view rel);
  void mp3(const Pcm& p, std::string_view rel, int kbps = 128);
  void write(std::string_view rel, const std::vector<uint8_t>& bytes);
  /// Writes a picture file and its ready-to-draw twin (`rel` + ".px", see
  /// engine/render/ready_picture.h).
  void picture(std::string_view rel, const std::vector<uint8_t>& bytes);

  struct Stats {
    int written = 0;
    int unchanged = 0;
    uint64_t bytes = 0;
  };
  const Stats& stats() const { return stats_; }
  /// Every file written in this run and the generator that wrote it.
  const std::map<std::string, std::string>& files() const { return owners_; }

 private:
  std::filesystem::path out_, data_;
  std::string current_;
  std::map<std::string, std::string> owners_;
  Stats stats_;
};

}  // namespace assetgen
