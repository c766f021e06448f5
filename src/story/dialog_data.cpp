/*
 * Runs a persona's dialog as a loop between listed questions and an answer, drawn on a board that
 * slides in and out. showBoard takes the story position from the store, showQuestions lists the
 * current node, chooseQuestion leads to showAnswer, and confirmAnswer moves to the next index and
 * either lists again or closes. The position lives in current_ during the talk, with held_ keeping
 * the story position while a default tree is shown. hideBoard is where it is written back to the
 * store.
 */
#include "story/dialog_data.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>

#include "core/app_context.h"
#include "core/functions.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "story/dialog_keys.h"

namespace tarvik {

namespace {

constexpr double kSlideMs = 500;

constexpr const char* kBackground = "media/menu/total/textfield.png";
constexpr const char* kUp = "media/menu/total/textup.png";
constexpr const char* kConfirm = "media/menu/total/textenter.png";
constexpr const char* kDown = "media/menu/total/textdown.png";
constexpr const char* kHighlight = "media/menu/total/textFocus.png";

/// A story position ("idx..."), as opposed to a node of a default tree or nothing.
bool isStoryIndex(std::string_view index) { return index.starts_with("idx"); }

} // namespace

DialogData::DialogData(AppContext& app) : app_(app) {}

DialogData::~DialogData() = default;

Settings& DialogData::settings() const { return app_.settings; }

// ---- start-up ----------------------------------------------------------------------------

void DialogData::init() {
    const std::string& dir = app_.engine.system.dataDir;
    try {
        scripts_ = loadDialogScripts(dir);
        return;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik: the dialog script could not be read: %s\n", e.what());
    }
    // Keep whatever language still reads, so that a damaged translation leaves the other one.
    scripts_.clear();
    // One language failing does not stop the loop. If none loads, scripts_ stays empty and script
    // returns null, which currentNode passes on as a missing node.
    for (std::string_view lng : kDialogLanguages) {
        try {
            scripts_.emplace(std::string(lng), loadDialogScript(dir, std::string(lng)));
        } catch (const std::exception&) {
            // already reported above
        }
    }
}

void DialogData::useScripts(std::map<std::string, DialogScript> scripts) { scripts_ = std::move(scripts); }

// Falls back from the requested language to English, then to the first script in key order. The
// pointer refers into scripts_, so it must not be kept across init or useScripts.
const DialogScript* DialogData::script(const std::string& lng) const {
    if (auto it = scripts_.find(lng); it != scripts_.end()) return &it->second;
    if (auto it = scripts_.find("eng"); it != scripts_.end()) return &it->second;
    return scripts_.empty() ? nullptr : &scripts_.begin()->second;
}

const std::string& DialogData::language() const { return app_.settings.store.game.lng; }

const std::string& DialogData::leaveLine(const std::string& lng) {
    // Static strings, because the function returns a reference. Any language other than "rus" gets
    // the English line.
    static const std::string eng = "Never mind.";
    static const std::string rus = "Ладно, в другой раз.";
    return lng == "rus" ? rus : eng;
}

// ---- the board ---------------------------------------------------------------------------

bool DialogData::isDialog() const { return board_ && !board_->isRemoved(); }

void DialogData::buildBoard(engine::Group* parent) {
    auto& d = app_.engine.display();
    const auto& s = app_.settings;
    // The first board loads the pictures and keeps them, so later boards decode nothing.
    if (boardPictures_.empty())
        for (const char* path : {kBackground, kUp, kConfirm, kDown, kHighlight})
            if (auto t = d.loadTexture(path)) boardPictures_.push_back(std::move(t));
    board_ = d.newGroup(parent);
    board_->name = "dialog_board";

    auto bg = d.newImageRect(board_.get(), kBackground, s.profile.dWidth, 250 / s.profile.hQ);
    bg->name = "dialog_bg";
    bg->anchorX = 0;
    bg->anchorY = 0.5;
    // The board takes every touch that lands on it, so nothing beneath reacts.
    bg->onTouch = [](const engine::TouchEvent&) { return true; };

    // Controls are bound to member functions, and each of those checks the dialog state itself, so
    // a touch during a slide needs no check here.
    auto control = [&](const char* path, const char* name, double w, double h, double x, double y,
                       void (DialogData::*action)()) {
        auto img = d.newImageRect(board_.get(), path, w / s.profile.wQ, h / s.profile.hQ);
        img->name = name;
        img->x = x / s.profile.wQ;
        img->y = y / s.profile.hQ;
        img->onTouch = [this, action](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) (this->*action)();
            return true;
        };
    };
    control(kUp, "dialog_up", 85, 77, 917, -86, &DialogData::selectPrevious);
    control(kConfirm, "dialog_confirm", 112, 94, 908, -5, &DialogData::confirm);
    control(kDown, "dialog_down", 85, 77, 919, 86, &DialogData::selectNext);

    highlight_ = d.newImageRect(board_.get(), kHighlight, 833 / s.profile.wQ, 45 / s.profile.hQ);
    highlight_->name = "dialog_highlight";
    highlight_->anchorX = 0;
    highlight_->anchorY = 0.5;
    highlight_->x = 10 / s.profile.wQ;
    highlight_->y = -125 / s.profile.hQ;
    highlight_->isVisible = false;
}

void DialogData::showBoard(const std::string& persona, engine::Group* parent, std::function<void()> onComplete) {
    // Without a parent nothing changes: a board already shown stays, and so does its position.
    if (!parent) return;
    clearDialog();  // one board at a time; also forgets texts of a board that left with its scene
    current_ = app_.settings.store.getDialogIdx();
    // An empty callback leaves the one stored earlier in place.
    if (onComplete) onComplete_ = std::move(onComplete);
    persona_ = persona;
    selection_ = 1;
    buildBoard(parent);
    boardKeys_ = FocusLayer(app_.focus);
    app_.focus.setKeys([this](const engine::KeyEvent& k) { return dialogKey(*this, k); });

    const auto& s = app_.settings;
    board_->y = s.profile.dHeight + 125 / s.profile.hQ;
    std::weak_ptr<engine::Group> weak = board_;
    engine::TweenDef slide;
    slide.time = kSlideMs;
    slide.y = s.profile.dHeight - 125 / s.profile.hQ;
    // Questions are listed only on arrival. Until then there is neither a question nor an answer,
    // so confirm and the two select methods do nothing.
    slide.onComplete = [this, weak] {
        auto b = weak.lock();
        if (b && b == board_ && !b->isRemoved()) showQuestions();
    };
    app_.engine.tweens.to(board_, std::move(slide));
}

// Looks the node up afresh on each call, so a change of language, persona or current_ takes effect
// at the next listing. Null means no script or no such node.
const DialogNode* DialogData::currentNode() {
    const DialogScript* sc = script(language());
    return sc ? sc->findNode(persona_, current_) : nullptr;
}

void DialogData::clearQuestions() {
    for (auto& q : questions_) q.text->removeSelf();
    questions_.clear();
}

void DialogData::removeAnswer() {
    if (answer_) answer_->removeSelf();
    answer_.reset();
}

// Gives the entry numbers in display order, with 0 for the leave line.
std::vector<int> DialogData::listedEntries() const {
    std::vector<int> out;
    for (const auto& q : questions_) out.push_back(q.entry);
    return out;
}

void DialogData::showQuestions() {
    if (!isDialog()) return;
    removeAnswer();
    clearQuestions();

    const DialogNode* node = currentNode();
    if (!node) {
        // The persona has nothing for this point of the story: its default tree, with the
        // story position held until the board closes.
        if (isStoryIndex(current_)) held_ = current_;
        current_ = "default";
        node = currentNode();
    }
    // An automatic node offers no choice: its first entry is answered at once.
    if (node && node->isAuto()) {
        showAnswer(1);
        return;
    }

    auto& d = app_.engine.display();
    const auto& s = app_.settings;
    engine::TextStyle style;
    style.fontSize = static_cast<int>(35 / s.profile.hQ);
    style.wrapWidth = static_cast<int>(s.profile.dWidth - 130 / s.profile.wQ);
    const double x = 15 / s.profile.wQ;
    double y = -125 / s.profile.hQ;
    int shade = 255;

    auto addLine = [&](const std::string& text, int entry) {
        style.color = engine::Color::rgb255(shade, shade, 0);
        auto t = d.newText(board_.get(), text, x, y, style);
        t->anchorX = 0;
        t->anchorY = 0;
        t->name = "dialog_question_" + std::to_string(questions_.size() + 1);
        // The handler captures the place in the list, not the entry number; chooseQuestion
        // translates it through questions_.
        const int position = static_cast<int>(questions_.size()) + 1;
        t->onTouch = [this, position](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) chooseQuestion(position);
            return true;
        };
        // One font size per line: the step ignores the font's extra leading.
        const int lines = static_cast<int>(t->height() / style.fontSize);
        y += lines * style.fontSize + 1;
        questions_.push_back({t, entry});
        shade = shade == 255 ? 150 : 255;
    };

    if (node) {
        for (std::size_t i = 0; i < node->entries.size(); ++i) {
            const DialogEntry& entry = node->entries[i];
            bool listed = true;
            // All conditions must hold, and an entry without conditions is listed. Evaluation
            // stops at the first that fails.
            for (const ScriptCall& c : entry.checkShow) {
                if (!evalCondition(c)) {
                    listed = false;
                    break;
                }
            }
            if (!listed) continue;
            // The number shown is the entry's place in the node, so hidden entries leave gaps.
            // With entry 2 of 3 hidden, the list reads "1." and "3.", and a tap on list position 2
            // answers entry 3.
            const int number = static_cast<int>(i) + 1;
            addLine(std::to_string(number) + ". " + entry.question, number);
        }
    }
    // A node where nothing is listed still offers a way out.
    if (questions_.empty()) addLine("1. " + leaveLine(language()), 0);

    if (selection_ < 1 || selection_ > static_cast<int>(questions_.size())) selection_ = 1;
    // placeHighlight can hide the highlight but never shows it, so it is made visible first.
    highlight_->isVisible = true;
    placeHighlight();
}

void DialogData::placeHighlight() {
    if (!highlight_) return;
    if (questions_.empty() || selection_ < 1 || selection_ > static_cast<int>(questions_.size())) {
        highlight_->isVisible = false;
        return;
    }
    const auto& s = app_.settings;
    const auto& q = questions_[static_cast<std::size_t>(selection_ - 1)].text;
    const double h = q->height();
    highlight_->setSize(833 / s.profile.wQ, h + 5);
    // The highlight is anchored at its middle and the text at its top, hence the half height. A 41
    // high line at -125 gets a 46 high highlight centred at -103.5.
    highlight_->y = q->y + h / 2 + 1;
}

// index is an entry number in the node, from 1, and not a position in the visible list.
void DialogData::showAnswer(int index) {
    if (!isDialog()) return;
    const DialogNode* node = currentNode();
    if (!node || index < 1 || index > static_cast<int>(node->entries.size())) {
        showQuestions();  // nothing to answer: list the node again (falls back as it must)
        return;
    }
    highlight_->isVisible = false;
    selection_ = 1;
    clearQuestions();
    removeAnswer();

    const DialogEntry& entry = node->entries[static_cast<std::size_t>(index - 1)];
    std::string text = entry.answer;
    if (entry.modify) {
        const DialogScript* sc = script(language());
        // The evaluated number and the script's coupon word are appended without a separator, so
        // any spacing must come from the script texts.
        text += std::to_string(evalModify(*entry.modify)) + (sc ? sc->couponWord : std::string());
    }

    const auto& s = app_.settings;
    engine::TextStyle style;
    style.fontSize = static_cast<int>(35 / s.profile.hQ);
    style.wrapWidth = static_cast<int>(s.profile.dWidth - 100 / s.profile.wQ);
    style.color = engine::Color::rgb255(0, 255, 0);
    auto t = app_.engine.display().newText(nullptr, text, 15 / s.profile.wQ, -125 / s.profile.hQ, style);
    t->anchorX = 0;
    t->anchorY = 0;
    t->name = "dialog_answer";

    // An entry that names no next index leaves the default tree and returns to the story. With
    // held_ "idx7", answerNext_ becomes "idx7" and held_ is emptied; confirmAnswer then makes it
    // current. An entry that does name one keeps held_, so a default tree may run over several
    // nodes.
    if (entry.nextIndex) {
        answerNext_ = *entry.nextIndex;
    } else {
        answerNext_ = held_;
        held_.clear();
    }
    // These values are copied from the entry now and used when the answer is confirmed, so
    // confirmAnswer does not look the node up again.
    answerUnlocksQuest_ = entry.unlocksQuest;
    answerCloses_ = entry.isCancel;
    answerTapConfirms_ = true;
    t->onTouch = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) confirmAnswer(true);
        return true;
    };
    board_->insert(t);
    answer_ = t;

    // Last: the action sees the answer on screen and the next index already taken.
    if (entry.onAnswer) runAction(*entry.onAnswer);
}

void DialogData::selectNext() {
    const int n = static_cast<int>(questions_.size());
    if (answer_ || n == 0 || !isDialog()) return;
    // Wraps at the ends: with three lines, next goes from 3 to 1 and previous from 1 to 3. While
    // an answer is shown neither moves.
    selection_ = selection_ >= n ? 1 : selection_ + 1;
    placeHighlight();
}

void DialogData::selectPrevious() {
    const int n = static_cast<int>(questions_.size());
    if (answer_ || n == 0 || !isDialog()) return;
    selection_ = selection_ <= 1 ? n : selection_ - 1;
    placeHighlight();
}

void DialogData::confirm() {
    if (!isDialog()) return;
    // One control serves both states: it accepts a shown answer or picks the selected line.
    // Passing false lets it work even when taps on the answer text are switched off.
    if (answer_) confirmAnswer(false);
    else if (!questions_.empty()) chooseQuestion(selection_);
}

void DialogData::chooseQuestion(int listPosition) {
    if (!isDialog() || answer_) return;
    // The sound comes after these checks, so a rejected choice is silent.
    if (listPosition < 1 || listPosition > static_cast<int>(questions_.size())) return;
    const int entry = questions_[static_cast<std::size_t>(listPosition - 1)].entry;
    app_.functions.playSound(app_.functions.tapSound);
    if (entry == 0) hideBoard();  // the leave line of a node with nothing listed
    else showAnswer(entry);
}

void DialogData::confirmAnswer(bool byTap) {
    if (!isDialog() || !answer_) return;
    if (byTap && !answerTapConfirms_) return;
    app_.functions.playSound(app_.functions.tapSound);
    // The position must advance before hideBoard, which stores current_, and before showQuestions,
    // which lists the node it names.
    current_ = answerNext_;
    if (answerUnlocksQuest_) app_.settings.store.setQuest(1);
    if (answerCloses_) hideBoard();
    else showQuestions();
}

// Can be called again during the slide: held_ has already been moved to current_, so the same
// position is stored. With the texts gone, confirm and the select methods have nothing to act on,
// although isDialog stays true.
void DialogData::hideBoard() {
    // A held story position wins over whatever default node the talk ended on, so "default" with
    // "idx7" held stores "idx7".
    if (!held_.empty()) {
        current_ = held_;
        held_.clear();
    }
    // Only a story position is ever stored: a damaged script must not lose the story.
    if (isStoryIndex(current_)) app_.settings.store.setDialogIdx(current_);
    else std::fprintf(stderr, "tarvik: the dialog index \"%s\" is not a story position; kept \"%s\"\n",
                      current_.c_str(), app_.settings.store.getDialogIdx().c_str());
    removeAnswer();
    clearQuestions();  // nothing on a board that slides away can be chosen
    if (highlight_) highlight_->isVisible = false;
    // This return comes after the store update, so the position is kept even if the board has
    // already left with its scene.
    if (!isDialog()) return;

    const auto& s = app_.settings;
    engine::GroupPtr b = board_;
    // Stops an opening slide still in progress, whose completion would list questions on a closing
    // board.
    app_.engine.tweens.cancelAll(b.get());
    std::weak_ptr<engine::Group> weak = b;
    engine::TweenDef slide;
    slide.time = kSlideMs;
    slide.y = s.profile.dHeight + b->contentBounds().height();
    slide.onComplete = [this, weak] {
        auto gone = weak.lock();
        if (!gone) return;
        gone->removeSelf();
        // A board shown meanwhile has its own highlight and keys, so they are released only if
        // board_ is still the group that slid away.
        if (board_ == gone) {
            board_.reset();
            highlight_.reset();
            boardKeys_.close();
        }
    };
    app_.engine.tweens.to(b, std::move(slide));
}

// Drops the board at once and stores nothing. Progress since the last hideBoard is lost from
// current_ when showBoard next reads the store.
void DialogData::clearDialog() {
    removeAnswer();
    clearQuestions();
    if (board_) board_->removeSelf();
    board_.reset();
    highlight_.reset();
    boardKeys_.close();
}

} // namespace tarvik
