#pragma once
// The game booted headless on an empty scene, with helpers that open a dialog board and
// read or touch what it shows. Boards open in a group of their own on the stage.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "story/dialog_runner.h"
#include "story/dialog_script.h"
#include "support/harness.h"
#include "support/stand_in_scenes.h"

namespace tarvik::storytest {

/// An empty scene: the boards of these tests open over an empty screen.
inline test::HarnessOptions blankScene() { return test::startOnStandIns({"story_blank"}); }

/// Time for a board to slide in or out, and a frame more.
inline constexpr double kSlide = 520;

class BoardTest : public ::testing::Test {
protected:
    BoardTest() : h(blankScene()) {
        auto& d = h.engine().display();
        parent = d.newGroup(&d.stage());
        parent->name = "test_parent";
    }

    DialogRunner& dd() { return *h.ctx().dialog; }
    Settings& st() { return h.settings(); }

    /// Opens a board for `persona` at the saved index `idx` and waits until it has slid in.
    void open(const std::string& persona, const std::string& idx, std::function<void()> onComplete = {}) {
        st().store.setDialogIdx(idx);
        dd().showBoard(persona, parent.get(), std::move(onComplete));
        h.runMs(kSlide);
    }

    engine::TextPtr question(int position) {
        return std::dynamic_pointer_cast<engine::Text>(h.find("dialog_question_" + std::to_string(position)));
    }
    /// The texts of the listed questions, top to bottom.
    std::vector<std::string> questions() {
        std::vector<std::string> out;
        for (int i = 1; auto q = question(i); ++i) out.push_back(q->text());
        return out;
    }
    /// The answer now shown, or "" when none.
    std::string answer() {
        auto a = std::dynamic_pointer_cast<engine::Text>(h.find("dialog_answer"));
        return a ? a->text() : std::string();
    }
    /// Taps the listed question of entry `entry`; false when it is not listed.
    bool tapEntry(int entry) {
        const auto listed = dd().listedEntries();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != entry) continue;
            auto c = h.centreOf(question(static_cast<int>(i) + 1));
            h.tap(c.x, c.y);
            return true;
        }
        return false;
    }
    /// Taps the answer text (confirms it unless the answer refuses taps).
    void tapAnswer() { ASSERT_TRUE(h.tapObject("dialog_answer")) << "no answer shown"; }
    void tapControl(const char* name) { ASSERT_TRUE(h.tapObject(name)) << name; }

    test::Harness h;
    engine::GroupPtr parent;
};

/// A small script for the engine's own paths; the same shape in both languages.
inline std::string fixtureJson(const std::string& lng) {
    const bool ru = lng == "rus";
    auto t = [&](const char* eng, const char* rus) { return std::string("\"") + (ru ? rus : eng) + "\""; };
    return std::string("{\"language\": \"") + lng + "\", \"couponWord\": " + t(" coupons", " купонов") +
           R"(, "personas": {
  "barmen": {
    "default": [
      {"ques": )" +
           t("Small talk", "Поболтать") + R"(, "answer": )" + t("Talk.", "Болтаем.") + R"(, "isdefault": true},
      {"ques": )" +
           t("Bye", "Пока") + R"(, "answer": )" + t("Bye.", "Пока.") + R"(, "iscancel": true, "isdefault": true}
    ],
    "idx1": [{"ques": "", "answer": )" +
           t("Welcome.", "Привет.") + R"(, "nextidx": "idx11"}],
    "idx11": [
      {"ques": )" +
           t("First", "Первый") + R"(, "answer": )" + t("One.", "Один.") + R"(, "nextidx": "idx11"},
      {"ques": )" +
           t("Hidden", "Скрытый") + R"(, "answer": )" + t("Two.", "Два.") + R"(, "nextidx": "idx11",
       "checkShow": [{"call": "hasItem", "arg": 7}]},
      {"ques": )" +
           t("Third", "Третий") + R"(, "answer": )" + t("Three.", "Три.") + R"(, "nextidx": "idx12"},
      {"ques": )" +
           t("Quest", "Задание") + R"(, "answer": )" + t("Go.", "Иди.") + R"(, "nextidx": "idx4",
       "iscancel": true, "unlockquest": 1}
    ],
    "idx12": [
      {"ques": )" +
           t("Sell", "Продать") + R"(, "answer": )" + t("You get ", "Держи ") + R"(, "nextidx": "idx12",
       "checkShow": ["checkSaleStalker"], "modify": "countSaleStalker", "onAnswer": "saleStalker"},
      {"ques": )" +
           t("Leave", "Уйти") + R"(, "answer": )" + t("Later.", "Потом.") + R"(, "nextidx": "idx12",
       "iscancel": true}
    ],
    "idx13": [
      {"ques": )" +
           t("Only with a flashlight", "Только с фонарём") + R"(, "answer": "x", "nextidx": "idx13",
       "checkShow": [{"call": "hasItem", "arg": 9}]}
    ],
    "idx14": [
      {"ques": )" +
           t("A question so long that it cannot fit on one line of the board and has to wrap onto a second and a third line",
             "Вопрос настолько длинный, что он не помещается в одну строку доски и переносится на вторую и третью строку") +
           R"(, "answer": "x", "nextidx": "idx14"},
      {"ques": )" +
           t("Short", "Коротко") + R"(, "answer": "y", "nextidx": "idx14"}
    ]
  },
  "stalker": {
    "default": [
      {"ques": )" +
           t("Hello", "Привет") + R"(, "answer": )" + t("Hi.", "Здоров.") + R"(, "isdefault": true},
      {"ques": )" +
           t("Go away", "Уходи") + R"(, "answer": )" + t("Gone.", "Ушёл.") + R"(, "iscancel": true, "isdefault": true}
    ],
    "idx5": [{"ques": )" +
           t("Send me off", "Отправляйте") + R"(, "answer": )" + t("Off you go.", "В путь.") +
           R"(, "nextidx": "idx6", "iscancel": true, "onAnswer": "complete1"}]
  },
  "bandit": {"default": [{"ques": "", "answer": )" +
           t("What?", "Чего?") + R"(, "iscancel": true, "isdefault": true}]},
  "trader": {"default": [{"ques": )" +
           t("Hi", "Привет") + R"(, "answer": )" + t("Hi.", "Привет.") +
           R"(, "iscancel": true, "isdefault": true}]}
}})";
}

inline std::map<std::string, DialogScript> fixtureScripts() {
    std::map<std::string, DialogScript> out;
    for (const char* lng : {"eng", "rus"}) out.emplace(lng, parseDialogScript(fixtureJson(lng), "fixture " + std::string(lng)));
    return out;
}

} // namespace tarvik::storytest
