#include "story/dialog_runner.h"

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

/// A story position ("idx..."), as opposed to a node of a default tree or nothing.
bool isStoryIndex(std::string_view index) { return index.starts_with("idx"); }

} // namespace

DialogRunner::DialogRunner(AppContext& app) : app_(app), board_(app), actions_(app, *this) {}

DialogRunner::~DialogRunner() = default;

// ---- start-up ----------------------------------------------------------------------------

void DialogRunner::init() {
    const std::string& dir = app_.engine.system.dataDir;
    try {
        scripts_ = loadDialogScripts(dir);
        return;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik: the dialog script could not be read: %s\n", e.what());
    }
    // Keep whatever language still reads, so that a damaged translation leaves the other one.
    scripts_.clear();
    for (std::string_view lng : kDialogLanguages) {
        try {
            scripts_.emplace(std::string(lng), loadDialogScript(dir, std::string(lng)));
        } catch (const std::exception&) {
            // already reported above
        }
    }
}

void DialogRunner::useScripts(std::map<std::string, DialogScript> scripts) { scripts_ = std::move(scripts); }

const DialogScript* DialogRunner::script(const std::string& lng) const {
    if (auto it = scripts_.find(lng); it != scripts_.end()) return &it->second;
    if (auto it = scripts_.find("eng"); it != scripts_.end()) return &it->second;
    return scripts_.empty() ? nullptr : &scripts_.begin()->second;
}

const std::string& DialogRunner::language() const { return app_.settings.store.game.lng; }

const std::string& DialogRunner::leaveLine(const std::string& lng) {
    static const std::string eng = "Never mind.";
    static const std::string rus = "Ладно, в другой раз.";
    return lng == "rus" ? rus : eng;
}

// ---- the board ---------------------------------------------------------------------------

void DialogRunner::showBoard(const std::string& persona, engine::Group* parent, std::function<void()> onComplete) {
    if (!parent) return;
    clearDialog();  // one board at a time; also forgets texts of a board that left with its scene
    current_ = app_.settings.store.getDialogIdx();
    if (onComplete) onComplete_ = std::move(onComplete);
    persona_ = persona;
    selection_ = 1;
    // The runner lives for the whole run, so the board's callbacks may hold `this`.
    board_.open(parent, {[this] { selectPrevious(); }, [this] { confirm(); }, [this] { selectNext(); }}, [this] { showQuestions(); },
                [this](const engine::KeyEvent& k) { return dialogKey(*this, k); });
}

const DialogNode* DialogRunner::currentNode() {
    const DialogScript* sc = script(language());
    return sc ? sc->findNode(persona_, current_) : nullptr;
}

void DialogRunner::clearTexts() {
    board_.clearTexts();
    listed_.clear();
}

void DialogRunner::showQuestions() {
    if (!isDialog()) return;
    clearTexts();

    const DialogNode* node = currentNode();
    if (!node) {
        // The persona has nothing for this point of the story: its default tree, with the
        // story position held until the board closes.
        if (isStoryIndex(current_)) held_ = current_;
        current_ = "default";
        node = currentNode();
    }
    if (node && node->isAuto()) {
        showAnswer(1);
        return;
    }

    std::vector<std::string> lines;
    if (node) {
        for (std::size_t i = 0; i < node->entries.size(); ++i) {
            const DialogEntry& entry = node->entries[i];
            bool listed = true;
            for (const ScriptCall& c : entry.checkShow) {
                if (!actions_.evalCondition(c)) {
                    listed = false;
                    break;
                }
            }
            if (!listed) continue;
            const int number = static_cast<int>(i) + 1;
            lines.push_back(std::to_string(number) + ". " + entry.question);
            listed_.push_back(number);
        }
    }
    // A node where nothing is listed still offers a way out.
    if (lines.empty()) {
        lines.push_back("1. " + leaveLine(language()));
        listed_.push_back(0);
    }
    board_.listLines(lines, [this](int position) { chooseQuestion(position); });

    if (selection_ < 1 || selection_ > static_cast<int>(listed_.size())) selection_ = 1;
    board_.highlight(selection_);
}

void DialogRunner::showAnswer(int index) {
    if (!isDialog()) return;
    const DialogNode* node = currentNode();
    if (!node || index < 1 || index > static_cast<int>(node->entries.size())) {
        showQuestions();  // nothing to answer: list the node again (falls back as it must)
        return;
    }
    selection_ = 1;
    clearTexts();

    const DialogEntry& entry = node->entries[static_cast<std::size_t>(index - 1)];
    std::string text = entry.answer;
    if (entry.modify) {
        const DialogScript* sc = script(language());
        text += std::to_string(actions_.evalModify(*entry.modify)) + (sc ? sc->couponWord : std::string());
    }

    if (entry.nextIndex) {
        answerNext_ = *entry.nextIndex;
    } else {
        answerNext_ = held_;
        held_.clear();
    }
    answerUnlocksQuest_ = entry.unlocksQuest;
    answerCloses_ = entry.isCancel;
    answerTapConfirms_ = true;
    board_.showAnswer(text, [this] { confirmAnswer(true); });

    // Last: the action sees the answer on screen and the next index already taken.
    if (entry.onAnswer) actions_.runAction(*entry.onAnswer);
}

void DialogRunner::selectNext() {
    const int n = static_cast<int>(listed_.size());
    if (answerShown() || n == 0 || !isDialog()) return;
    selection_ = selection_ >= n ? 1 : selection_ + 1;
    board_.highlight(selection_);
}

void DialogRunner::selectPrevious() {
    const int n = static_cast<int>(listed_.size());
    if (answerShown() || n == 0 || !isDialog()) return;
    selection_ = selection_ <= 1 ? n : selection_ - 1;
    board_.highlight(selection_);
}

void DialogRunner::confirm() {
    if (!isDialog()) return;
    if (answerShown()) confirmAnswer(false);
    else if (!listed_.empty()) chooseQuestion(selection_);
}

void DialogRunner::chooseQuestion(int listPosition) {
    if (!isDialog() || answerShown()) return;
    if (listPosition < 1 || listPosition > static_cast<int>(listed_.size())) return;
    const int entry = listed_[static_cast<std::size_t>(listPosition - 1)];
    app_.functions.playSound(app_.functions.tapSound);
    if (entry == 0) hideBoard();  // the leave line of a node with nothing listed
    else showAnswer(entry);
}

void DialogRunner::confirmAnswer(bool byTap) {
    if (!isDialog() || !answerShown()) return;
    if (byTap && !answerTapConfirms_) return;
    app_.functions.playSound(app_.functions.tapSound);
    current_ = answerNext_;
    if (answerUnlocksQuest_) app_.settings.store.setQuest(1);
    if (answerCloses_) hideBoard();
    else showQuestions();
}

void DialogRunner::runCompletion() {
    if (!onComplete_) return;
    auto callback = onComplete_;  // the callback may give the runner a new one
    callback();
}

void DialogRunner::hideBoard() {
    if (!held_.empty()) {
        current_ = held_;
        held_.clear();
    }
    // Only a story position is ever stored: a damaged script must not lose the story.
    if (isStoryIndex(current_)) app_.settings.store.setDialogIdx(current_);
    else
        std::fprintf(stderr, "tarvik: the dialog index \"%s\" is not a story position; kept \"%s\"\n", current_.c_str(),
                     app_.settings.store.getDialogIdx().c_str());
    listed_.clear();
    board_.slideAway();
}

void DialogRunner::clearDialog() {
    listed_.clear();
    board_.remove();
}

} // namespace tarvik
