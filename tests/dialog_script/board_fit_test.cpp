// Every line of the script fits the dialog board of a 960 x 640 screen: a question on one
// line of the list, an answer (with a sale total appended) within the board's height.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>

#include <string>
#include <vector>

#include "script_fixture.h"

namespace tarvik {
namespace {

using testing::forEachEntry;

// The board on a 960 x 640 screen, in content pixels.
constexpr int kFontSize = 35;
constexpr int kQuestionWidth = 960 - 130;  // wrap width of a question
constexpr int kAnswerWidth = 960 - 100;    // wrap width of an answer
constexpr int kBoardHeight = 250;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class BoardFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = TTF_OpenFont(kFont, kFontSize);
    }
    static void TearDownTestSuite() {
        if (font_) TTF_CloseFont(font_);
        font_ = nullptr;
        TTF_Quit();
    }
    void SetUp() override { ASSERT_NE(font_, nullptr) << "the game's font " << kFont << ": " << TTF_GetError(); }

    static int widthOf(const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font_, text.c_str(), &w, &h);
        return w;
    }
    /// Lines of `text` wrapped at spaces within `width`, as the board's text wraps.
    static int linesOf(const std::string& text, int width) {
        int lines = 1;
        std::string line;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find(' ', start), text.size());
            const std::string word = text.substr(start, end - start);
            const std::string wider = line.empty() ? word : line + " " + word;
            if (!line.empty() && widthOf(wider) > width) {
                ++lines;
                line = word;
            } else {
                line = wider;
            }
            start = end + 1;
        }
        return lines;
    }
    static TTF_Font* font_;
};

TTF_Font* BoardFit::font_ = nullptr;

TEST_F(BoardFit, TheWrapMeasureWraps) {
    EXPECT_EQ(linesOf("short", kAnswerWidth), 1);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "wasteland ";
    EXPECT_GE(linesOf(longText, kAnswerWidth), 4);
    EXPECT_GT(widthOf("1. Who is the woman at the counter?"), widthOf("1. Hi"));
}

TEST_F(BoardFit, EveryQuestionFitsOneLineOfTheList) {
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        if (e.question.empty()) return;
        const std::string shown = std::to_string(n) + ". " + e.question;
        EXPECT_LE(widthOf(shown), kQuestionWidth) << lng << " " << persona << "/" << node.index << ": " << shown;
    });
}

TEST_F(BoardFit, EveryQuestionListFitsTheBoard) {
    // One line per question: its step is one font size, plus one pixel between questions.
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry&) {
        if (n != 1) return;
        const int height = static_cast<int>(node.entries.size()) * (kFontSize + 1);
        EXPECT_LE(height, kBoardHeight) << lng << " " << persona << "/" << node.index;
    });
}

TEST_F(BoardFit, EveryAnswerFitsTheBoard) {
    const int lineHeight = TTF_FontLineSkip(font_);
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        // A sale answer shows the largest total the bag can plausibly hold.
        const std::string shown = e.answer + (e.modify ? "99999" + testing::committedScripts().at(lng).couponWord : "");
        EXPECT_LE(linesOf(shown, kAnswerWidth) * lineHeight, kBoardHeight)
            << lng << " " << persona << "/" << node.index << " entry " << n << ": " << shown;
    });
}

} // namespace
} // namespace tarvik
