#pragma once
// The player's choices that are no story state, in data.db's own table `preferences`
// (created when missing, outside the save digest, kept by a new game): for now whether
// the ghost of the best run drives alongside. A failed read gives the default.
namespace tarvik {

namespace sqlite {
class Database;
}

class Preferences {
public:
    explicit Preferences(sqlite::Database& db);
    /// The ghost of the best run shows in races (on unless switched off).
    bool ghost() const;
    void setGhost(bool on);

private:
    sqlite::Database& db_;
    bool ready_ = false;
};

} // namespace tarvik
