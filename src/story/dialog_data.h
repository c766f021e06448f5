#pragma once
// `dialogdata`: the dialog engine of the bar, the story actions that its script calls and
// the script itself, one object for the whole run. A board slides up from the bottom of the
// screen, lists the player's numbered lines for the node of the saved dialog index, shows
// the persona's reply and walks the script's tree; closing it stores where the talk stopped.
// Its state (completion callback, pending ids, held story index) outlives boards and scenes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/focus_ring.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "store/records.h"
#include "story/dialog_script.h"

namespace tarvik {

struct AppContext;
struct Settings;

/// The help prices of the trader by quest (quests 1 to 4): what `completeQuest` charges.
inline constexpr int kQuestHelpPrice[5] = {0, 100, 1000, 500, 3000};

class DialogData {
public:
    explicit DialogData(AppContext& app);
    ~DialogData();
    DialogData(const DialogData&) = delete;
    DialogData& operator=(const DialogData&) = delete;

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
    bool isDialog() const;

    // What the board's controls do (their touch handlers call these; tests may too).
    void selectNext();      ///< the down control
    void selectPrevious();  ///< the up control
    void confirm();         ///< the confirm control: choose the selected question or confirm the answer
    void chooseQuestion(int listPosition);  ///< a tap on the question at this list position (from 1)
    void confirmAnswer(bool byTap);         ///< a tap on the answer text (byTap) or the confirm control

    // ---- engine state ------------------------------------------------------------------------

    const std::string& persona() const { return persona_; }
    const std::string& currentIndex() const { return current_; }
    const std::string& heldIndex() const { return held_; }
    void setHeldIndex(std::string index) { held_ = std::move(index); }
    int selection() const { return selection_; }
    /// Entry numbers of the questions now listed, in list order (0 stands for the leave line).
    std::vector<int> listedEntries() const;
    bool answerShown() const { return answer_ != nullptr; }
    /// The index the shown answer leads to when confirmed.
    const std::string& answerNextIndex() const { return answerNext_; }
    const engine::GroupPtr& board() const { return board_; }
    /// The save store the actions write through.
    Settings& settings() const;

    int pendingItem = -1;  ///< item id whose price an answer last quoted
    int pendingCar = -1;   ///< vehicle id whose price an answer last quoted

    // ---- story actions (called by the script through the name table) --------------------------

    void complete1();   ///< the seekers' send-off: quest 2, flashlight and battery, the race start
    void complete2();   ///< the saw deal: quest 4
    bool checkHelp(int quest) const;
    void completeQuest();  ///< has the running quest done for coupons
    bool checkMoneyQuest() const;
    /// What having the running quest done costs; with no quest it is the gas mask's price,
    /// because only the trader's gas-mask offer leads into the help confirmation then.
    int questHelpPrice() const;
    bool checkMoneyItem(int id) const;
    bool checkMoneyCar(int id) const;
    void buyItem(int id);
    void buyCar(int id);
    bool checkFlashlight() const;
    bool checkRespirator() const;
    bool checkBattery() const;
    bool canSellToStalker() const;
    int stalkerSaleValue() const;
    void sellToStalker();
    bool canSellToBandit() const;
    int banditSaleValue() const;
    void sellToBandit();
    bool hasItem(int id) const;
    bool hasItem(Item item) const;
    bool hasCar(int id) const;

    // ---- the script's names ---------------------------------------------------------------------

    /// Evaluates a condition, runs an action or computes a `modify` total, by the call's name.
    /// An unknown name is reported once and counts as a false condition / no action / 0.
    bool evalCondition(const ScriptCall& call);
    void runAction(const ScriptCall& call);
    int evalModify(const ScriptCall& call);
    /// The names of the script vocabulary that have no function bound (empty when complete).
    static std::vector<std::string> unboundNames();

    /// The line offered when no entry of a node is listed; choosing it closes the board.
    static const std::string& leaveLine(const std::string& lng);

private:
    struct Question {
        engine::TextPtr text;
        int entry;  ///< entry number in the node; 0 for the leave line
    };

    const DialogNode* currentNode();
    const std::string& language() const;
    void clearQuestions();
    void removeAnswer();
    void placeHighlight();
    void buildBoard(engine::Group* parent);
    int priceOfItem(int id) const;
    int priceOfCar(int id) const;
    int countOf(int id) const;

    AppContext& app_;
    std::map<std::string, DialogScript> scripts_;

    std::string persona_;
    std::string current_;
    std::string held_;
    int selection_ = 1;
    std::vector<Question> questions_;
    engine::TextPtr answer_;
    std::string answerNext_;
    bool answerUnlocksQuest_ = false;
    bool answerCloses_ = false;
    bool answerTapConfirms_ = true;
    engine::GroupPtr board_;
    engine::ImagePtr highlight_;
    std::function<void()> onComplete_;
    std::vector<engine::TexturePtr> boardPictures_;  ///< loaded by the first board, held for the run
    FocusLayer boardKeys_;  ///< while a board exists, the keys are its own
};

} // namespace tarvik
