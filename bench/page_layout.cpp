// Prints how long the web views take to read and lay out hostile pages (litehtml through
// our container, text measured with SDL_ttf by the headless renderer, as in the game), for
// a banner strip (213 x 40) and the full-screen board (960 x 640). Pages of one kind at
// growing lengths show whether the time grows with the length and no faster; pages past
// the byte bound show that it holds.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "engine/engine.h"
#include "engine/web/page_document.h"

namespace {

using bench::median;
using bench::msSince;

std::string repeat(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

std::string shortWords(size_t words) {
    std::string out;
    for (size_t i = 0; i < words; ++i) out += (i % 2 ? "ab " : "cd ");
    return out;
}

std::string distinctWords(size_t bytes) {
    std::string out;
    for (int i = 0; out.size() < bytes; ++i) out += "w" + std::to_string(i) + " ";
    return out;
}

std::string nested(size_t bytes) {
    std::string block;
    for (int i = 0; i < 200; ++i) block += "<div>";
    block += "x";
    for (int i = 0; i < 200; ++i) block += "</div>";
    return repeat(block, bytes);
}

std::string selectors(size_t bytes) {
    std::string css = "<style>";
    for (int i = 0; css.size() < bytes / 2; ++i) css += "div div p.c" + std::to_string(i) + ":nth-child(2n+1) { color: red }\n";
    css += "</style>";
    return css + repeat("<div><p class=c1>a</p><p>b</p></div>", bytes - css.size());
}

// A bold left open in a closed block is opened again by the reader after it: each round
// leaves one more element open, whatever the end tags say.
std::string misnested(size_t bytes) {
    std::string out;
    for (int i = 0; out.size() < bytes; ++i) out += "<div><b id=" + std::to_string(i) + "></div>x";
    return out;
}

struct Kind {
    const char* name;
    std::string (*make)(size_t bytes);
};

} // namespace

int main() {
    engine::EngineOptions options;
    options.platform.headless = true;
    options.platform.contentWidth = 960;
    options.platform.contentHeight = 640;
    options.recordingAudio = true;
    std::string error;
    auto eng = engine::Engine::create(options, engine::SystemInfo{}, error);
    if (!eng) {
        std::fprintf(stderr, "page_layout: no headless engine: %s\n", error.c_str());
        return 1;
    }
    engine::Renderer& renderer = eng->display().renderer();
    engine::PageMeasure measure;
    measure.textWidth = [&](const std::string& text, int size) {
        engine::TextStyle s;
        s.fontSize = size;
        auto t = renderer.renderText(text, s);
        return t ? t->width() : 0;
    };
    measure.lineHeight = [&](int size) {
        engine::TextStyle s;
        s.fontSize = size;
        auto t = renderer.renderText("Ag", s);
        return t ? t->height() : size;
    };

    auto time = [&](const std::string& html, int w, int h, int fontSize, size_t* texts) {
        std::vector<double> ms;
        for (int run = 0; run < 3; ++run) {
            const auto start = bench::WallClock::now();
            engine::PageStyle style;
            style.fontSize = fontSize;
            engine::PageDocument doc(html, style, measure);
            const engine::PageLayout layout = doc.layout(w, h);
            ms.push_back(msSince(start));
            *texts = layout.texts.size();
        }
        return median(ms);
    };

    std::printf("%-34s %10s %12s %12s %8s\n", "page", "bytes", "strip ms", "board ms", "pieces");
    auto row = [&](const std::string& name, const std::string& html) {
        size_t texts = 0;
        const double strip = time(html, 213, 40, 12, &texts);
        const double board = time(html, 960, 640, 18, &texts);
        std::printf("%-34s %10zu %12.1f %12.1f %8zu\n", name.c_str(), html.size(), strip, board, texts);
    };
    row("a 40,000-character word", "<p>" + std::string(40000, 'x') + "</p>");
    row("1.5 million short words", "<p>" + shortWords(1500000) + "</p>");
    const Kind kinds[] = {
        {"short words", [](size_t b) { return "<p>" + shortWords(b / 3) + "</p>"; }},
        {"distinct words", distinctWords},
        {"paragraphs", [](size_t b) { return repeat("<p>word and word</p>", b); }},
        {"200-deep nesting", nested},
        {"selectors x elements", selectors},
        {"table rows", [](size_t b) { return "<table>" + repeat("<tr><td>a</td><td>b</td></tr>", b) + "</table>"; }},
        {"nested tables", [](size_t b) { return repeat("<table><tr><td>a", b); }},
        {"misnested formatting", misnested},
        {"tables nested by CSS",
         [](size_t b) {
        return "<style>.t { display: table } .c { display: table-cell }</style>" + repeat("<div class=t><div class=c>a", b);
    }},
        {"3-deep tables", [](size_t b) { return repeat("<table><tr><td><table><tr><td><table><tr><td>x</table></table></table>", b); }},
    };
    for (const auto& k : kinds)
        for (size_t kb : {8, 16, 32, 64, 256}) row(std::string(k.name) + " " + std::to_string(kb) + " KB", k.make(kb * 1024));
    return 0;
}
