/*
 * Turns the argument list and environment into one result holding the options and an error text.
 * Most environment values are written first and the options then overwrite them; the renderer
 * variable is looked at only after the loop, when no renderer option was given. The small parsers
 * at the top check the shape and range of a value, and the loop turns their refusal into a
 * message. Rules that span several options come last, once all the arguments have been read. The
 * first error found is the one reported, since the loop and the later checks run only while the
 * error text is empty.
 */
#include "app/launch_options.h"

#include <charconv>
#include <cstdlib>

#include "app/quoted_text.h"

namespace tarvik {

namespace {

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12x"
// parses 12 but fails the end check. Empty text, a leading space or plus sign, and a value too
// large for long fail too. `out` may already be changed when this returns false.
bool toLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool windowSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    long a = 0, b = 0;
    // For "1200x720" the split is at index 4, giving "1200" and "720". A second x stays in the
    // height part, where toLong refuses it.
    if (x == std::string::npos || !toLong(s.substr(0, x), a) || !toLong(s.substr(x + 1), b)) return false;
    // Checked while still long, so the casts below cannot lose anything; w and h stay untouched on
    // refusal.
    if (a < 160 || b < 120 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

/// "5:1,6:3": item ids 1 to 12, counts 0 to 999; each id once.
bool itemCounts(const std::string& s, std::vector<std::pair<int, int>>& out) {
    // A repeated --items replaces the earlier list instead of adding to it.
    out.clear();
    size_t start = 0;
    // The test is <= so that a trailing comma is refused: for "5:1," the start reaches 4, equal to
    // the size, and the empty last part has no colon. For "5:1,6:3" the start goes 0, 4, 8 and the
    // loop ends past size 7.
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        const std::string part = s.substr(start, end - start);
        const size_t colon = part.find(':');
        long id = 0, count = 0;
        if (colon == std::string::npos || !toLong(part.substr(0, colon), id) || !toLong(part.substr(colon + 1), count) || id < 1 ||
            id > 12 || count < 0 || count > 999)
            return false;
        // A linear search is enough here, as ids stop at 12 and the list can never grow beyond
        // that.
        for (const auto& [seen, n] : out)
            if (seen == id) return false;
        out.emplace_back(static_cast<int>(id), static_cast<int>(count));
        start = end + 1;
    }
    return !out.empty();
}

// Leaves `out` as it was when the name matches none of the three; matching is case-sensitive.
bool rendererChoice(const std::string& s, engine::RendererChoice& out) {
    if (s == "auto") out = engine::RendererChoice::Auto;
    else if (s == "gpu") out = engine::RendererChoice::Gpu;
    else if (s == "software") out = engine::RendererChoice::Software;
    else return false;
    return true;
}

} // namespace

std::string usageText() {
    return "Usage: tarvik [options]\n"
           "\n"
           "A wasteland driving game with a small story.\n"
           "\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and exit\n"
           "  --data-dir DIR         where the save file data.db lives\n"
           "                         (default $XDG_DATA_HOME/tarvik or ~/.local/share/tarvik)\n"
           "  --model TEXT           device model to play as (e.g. \"iPhone\", \"iPad\"); default: desktop\n"
           "  --screen-height N      the device's portrait screen height in pixels\n"
           "  --device-name TEXT     the device name the player's name is taken from\n"
           "  --window WxH           window size in pixels (default fits the screen)\n"
           "  --fullscreen           start full screen (F11 toggles)\n"
           "  --renderer auto|gpu|software\n"
           "                         what draws the window (env TARVIK_RENDERER); auto takes the\n"
           "                         GPU unless it is a software rasteriser, then draws in software\n"
           "  --headless             no window and no sound device (tests, recordings)\n"
           "  --frames N             stop after N frames\n"
           "  --scene NAME           start in scene NAME instead of the main menu\n"
           "  --screenshot FILE      write the last frame to FILE (PNG)\n"
           "  --frame-log FILE       write each frame's end time and CPU time to FILE at exit\n"
           "  --seed N               seed of the random numbers\n"
           "  --record FILE          record every touch and key to FILE\n"
           "  --replay FILE          play back a recorded FILE\n"
           "  --race N --car M       start race N (1-10) with vehicle M (1-6) at once\n"
           "  --autopilot            let the computer drive that race and print the result\n"
           "  --items ID:N,...       hold N of item ID (1-12) for this run, e.g. 5:1,6:3; the run\n"
           "                         then keeps the save in memory and never writes data.db\n"
           "  --probe-url URL        address asked to tell whether the device is online\n"
           "                         (env TARVIK_PROBE_URL)\n"
           "  --banner-server URL    address of the promotion banner server (env TARVIK_BANNER_SERVER)\n"
           "  --browser CMD          program that opens links (env TARVIK_BROWSER, default xdg-open)\n"
           "  --digest-key KEY       key of the save file's digest (env TARVIK_DIGEST_KEY)\n";
}

ParseResult parseLaunchOptions(const std::vector<std::string>& args, const char* (*env)(const char*)) {
    ParseResult r;
    LaunchOptions& o = r.options;
    // When a lookup function is passed in, it fully replaces the process environment, so a caller
    // can parse without depending on the machine's variables.
    auto getenvOr = [&](const char* name) -> const char* { return env ? env(name) : std::getenv(name); };
    if (const char* v = getenvOr("TARVIK_PROBE_URL")) o.app.probeUrl = v;
    if (const char* v = getenvOr("TARVIK_BANNER_SERVER")) o.app.bannerServer = v;
    if (const char* v = getenvOr("TARVIK_BROWSER")) o.app.browserCommand = v;
    if (const char* v = getenvOr("TARVIK_DIGEST_KEY")) o.digestKey = v;
    bool rendererGiven = false;

    // Stops at the first error, which keeps a later argument from replacing its message.
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A following argument that starts with two dashes counts as the next option, not as a
            // value. A single dash passes, so "--frames -5" reaches the range check and gets the
            // message about whole numbers.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            // An empty value would quietly stand for the default (the real save folder,
            // the outside probe address) or for nothing at all: say so instead.
            if (args[i + 1].empty()) {
                r.error = "option " + a + " needs a value, not an empty text";
                return false;
            }
            // Moving `i` on consumes the value, so the loop does not read it again as an option.
            out = args[++i];
            return true;
        };
        // Builds on value(), which has already set its own message when it fails. Both bounds are
        // inclusive, and they keep the narrowing casts at the call sites within range.
        auto number = [&](long lo, long hi, long& out) {
            std::string s;
            if (!value(s)) return false;
            if (!toLong(s, out) || out < lo || out > hi) {
                r.error = "option " + a + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                          quotedForLog(s);
                return false;
            }
            return true;
        };
        long n = 0;
        std::string s;
        // Only sets a flag; parsing goes on, so a bad option after --help still yields an error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--data-dir") value(o.dataDir);
        else if (a == "--model") value(o.model);
        else if (a == "--screen-height") {
            if (number(1, 100000, n)) o.screenHeight = static_cast<int>(n);
        } else if (a == "--device-name") value(o.deviceName);
        else if (a == "--window") {
            // The && matters: when the value is missing, value() has set the message and `s` is
            // empty, so testing the size would replace the right message with a wrong one. The
            // renderer and items options rely on the same order.
            if (value(s) && !windowSize(s, o.windowWidth, o.windowHeight))
                r.error = "option --window wants a size such as 1200x720, not " + quotedForLog(s);
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--renderer") {
            rendererGiven = true;
            if (value(s) && !rendererChoice(s, o.renderer)) r.error = "option --renderer wants auto, gpu or software, not \"" + s + "\"";
        } else if (a == "--frame-log") value(o.frameLog);
        else if (a == "--headless") o.headless = true;
        else if (a == "--frames") {
            if (number(0, 1L << 40, n)) o.frames = n;
        } else if (a == "--scene") value(o.scene);
        else if (a == "--screenshot") value(o.screenshot);
        else if (a == "--seed") {
            // The upper bound is the largest 32-bit unsigned number, so each accepted seed
            // survives the cast unchanged.
            if (number(0, 4294967295L, n)) o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--record") value(o.record);
        else if (a == "--replay") value(o.replay);
        else if (a == "--race") {
            if (number(1, 10, n)) o.race = static_cast<int>(n);
        } else if (a == "--car") {
            if (number(1, 6, n)) o.car = static_cast<int>(n);
        } else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--items") {
            if (value(s) && !itemCounts(s, o.items))
                r.error =
                    "option --items wants item:count pairs such as 5:1,6:3 (items 1-12, counts 0-999, "
                    "each item once), not " +
                    quotedForLog(s);
        } else if (a == "--probe-url") value(o.app.probeUrl);
        else if (a == "--banner-server") value(o.app.bannerServer);
        else if (a == "--browser") value(o.app.browserCommand);
        else if (a == "--digest-key") value(o.digestKey);
        else r.error = "unknown option " + quotedForLog(a) + " (see --help)";
    }
    // The command line overrides the environment, so a stale variable cannot block it.
    if (const char* v = getenvOr("TARVIK_RENDERER"); r.error.empty() && !rendererGiven && v && *v && !rendererChoice(v, o.renderer))
        r.error = std::string("TARVIK_RENDERER wants auto, gpu or software, not \"") + v + "\"";
    // Both ranges start at 1, so 0 means the option was not given. Race 3 without a car compares
    // true with false and is refused; both or neither pass.
    if (r.error.empty() && (o.race > 0) != (o.car > 0)) r.error = "--race and --car go together";
    // Testing the race alone is enough, because the check above has already ruled out a race
    // without a car.
    if (r.error.empty() && o.autopilot && o.race == 0) r.error = "--autopilot needs --race N --car M";
    if (r.error.empty() && !o.record.empty() && !o.replay.empty()) r.error = "--record and --replay exclude each other";
    return r;
}

} // namespace tarvik
