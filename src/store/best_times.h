#pragma once
// The best time of each race with each vehicle, in data.db's own table `besttimes`
// (created when missing). The times are no story state: they are outside the save
// digest, and a new game keeps them. A failed read or write loses only the record.
#include <optional>

namespace tarvik {

namespace sqlite {
class Database;
}

class BestTimes {
public:
    explicit BestTimes(sqlite::Database& db);

    /// The best winning time of `race` with vehicle `car`, in milliseconds.
    std::optional<long long> best(int race, int car) const;
    /// Records a win in `ms`; true when it beats the stored best (or is the first).
    bool recordWin(int race, int car, long long ms);

private:
    sqlite::Database& db_;
    bool ready_ = false;
};

} // namespace tarvik
