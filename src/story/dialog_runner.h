#pragma once
// The dialog of the bar (`app.dialog`), one object for the whole run. It reads the script,
// opens a board for a persona at the saved dialog index, lists the lines of the current
// node whose conditions hold, shows the chosen reply and walks the script's tree; closing
// the board stores where the talk stopped. Its state (completion callback, held story
// index) outlives boards and scenes. The board draws (dialog_board.h); the story actions
// carry out what the script's names ask (story_actions.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "story/dialog_board.h"
#include "story/dialog_script.h"
#include "story/story_actions.h"
#include "engine/non_copyable.h"

namespace tarvik {

struct AppContext;

class DialogRunner : engine::NonCopyable {
public:
    explicit DialogRunner(AppContext& app);
    ~DialogRunner();

    // ---- start-up ------------------------------------------------------------------------

    /// Reads the script of every language from the data folder. A missing or damaged file is
    /// reported on stderr and leaves an empty script: boards then offer only the leave line.
    void init();
    /// Uses the given scripts instead (tests, tools).
    void useScripts(std::map<std::string, DialogScript> scripts);
    /// The script of `lng`, falling back to English; nullptr when none is loaded.
    const DialogScript* script(const std::string& lng) const;

    // ---- the board -------------------------------------------------------------------------

    /// Opens a board for `persona` inside `parent`, at the saved dialog index. A given
    /// `onComplete` replaces the completion callback; otherwise the previous one stays.
    void showBoard(const std::string& persona, engine::Group* parent, std::function<void()> onComplete = {});
    /// Lists the questions of the current node (or shows its auto-answer).
    void showQuestions();
    /// Shows the answer of entry `index` (from 1) of the current node.
    void showAnswer(int index);
    /// Stores the dialog index and slides the board away.
    void hideBoard();
    /// Removes the board at once; stores nothing.
    void clearDialog();
    /// True while a board exists, including while it slides in or out.
    bool isDialog() const { return board_.isOpen(); }

    // What the board's controls do (their touch handlers call these; tests may too).
    void selectNext();      ///< the down control
    void selectPrevious();  ///< the up control
    void confirm();         ///< the confirm control: choose the selected question or confirm the answer
    void chooseQuestion(int listPosition);  ///< a tap on the question at this list position (from 1)
    void confirmAnswer(bool byTap);         ///< a tap on the answer text (byTap) or the confirm control

    // ---- state ---------------------------------------------------------------------------------

    const std::string& persona() const { return persona_; }
    const std::string& currentIndex() const { return current_; }
    /// Moves the talk to `index` (the story actions do, e.g. at the send-off).
    void setCurrentIndex(std::string index) { current_ = std::move(index); }
    const std::string& heldIndex() const { return held_; }
    void setHeldIndex(std::string index) { held_ = std::move(index); }
    int selection() const { return selection_; }
    /// Entry numbers of the questions now listed, in list order (0 stands for the leave line).
    const std::vector<int>& listedEntries() const { return listed_; }
    bool answerShown() const { return board_.answerShown(); }
    /// The index the shown answer leads to when confirmed.
    const std::string& answerNextIndex() const { return answerNext_; }
    /// Only the confirm control, not a tap on the text, goes on from the shown answer.
    void confirmAnswerByControlOnly() { answerTapConfirms_ = false; }
    /// Runs the completion callback given to showBoard, if any.
    void runCompletion();
    const engine::GroupPtr& board() const { return board_.group(); }

    /// The story actions that the script's names call.
    StoryActions& actions() { return actions_; }
    const StoryActions& actions() const { return actions_; }

    /// The line offered when no entry of a node is listed; choosing it closes the board.
    static const std::string& leaveLine(const std::string& lng);

private:
    const DialogNode* currentNode();
    const std::string& language() const;
    void clearTexts();

    AppContext& app_;
    std::map<std::string, DialogScript> scripts_;
    DialogBoard board_;
    StoryActions actions_;

    std::string persona_;
    std::string current_;
    std::string held_;
    int selection_ = 1;
    std::vector<int> listed_;  ///< entry numbers of the listed questions
    std::string answerNext_;
    bool answerUnlocksQuest_ = false;
    bool answerCloses_ = false;
    bool answerTapConfirms_ = true;
    std::function<void()> onComplete_;
};

} // namespace tarvik
