#pragma once
// Which column of a table fills which field of its record. The save store reads whole rows
// by column name through these tables; a NULL or missing column keeps the record's default.
#include "store/records.h"
#include "store/sqlite_db.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

namespace tarvik {

template <class Record>
struct ColumnField {
    const char* name;
    std::variant<int Record::*, double Record::*, std::string Record::*> field;
};

inline const std::array<ColumnField<GameRecord>, 14> kGameColumns = {{
    {"id", &GameRecord::id},
    {"currentday", &GameRecord::currentday},
    {"currentcar", &GameRecord::currentcar},
    {"unlockrace", &GameRecord::unlockrace},
    {"start", &GameRecord::start},
    {"lng", &GameRecord::lng},
    {"sound", &GameRecord::sound},
    {"music", &GameRecord::music},
    {"hash", &GameRecord::hash},
    {"israte", &GameRecord::israte},
    {"player_name", &GameRecord::player_name},
    {"dialog", &GameRecord::dialog},
    {"quest", &GameRecord::quest},
    {"money", &GameRecord::money},
}};

inline const std::array<ColumnField<CarRecord>, 4> kCarColumns = {{
    {"id", &CarRecord::id},
    {"name", &CarRecord::name},
    {"price", &CarRecord::price},
    {"unlock", &CarRecord::unlock},
}};

inline const std::array<ColumnField<InventarRecord>, 3> kInventarColumns = {{
    {"id", &InventarRecord::id},
    {"price", &InventarRecord::price},
    {"cnt", &InventarRecord::cnt},
}};

/// Reads the current row of `row` into a record that starts from its defaults.
template <class Record, std::size_t N>
Record readRecord(const sqlite::Statement& row, const std::array<ColumnField<Record>, N>& columns) {
    Record record;
    for (const auto& column : columns) {
        const int index = row.columnIndex(column.name);
        if (index < 0 || row.isNull(index)) {
            continue;
        }
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Field, int>) {
                    record.*member = static_cast<int>(row.integer(index));
                } else if constexpr (std::is_same_v<Field, double>) {
                    record.*member = row.real(index);
                } else {
                    record.*member = row.text(index);
                }
            },
            column.field);
    }
    return record;
}

/// "SELECT a, b, ... FROM table LIMIT 0": preparing it fails when a column is missing.
template <class Record, std::size_t N>
std::string columnProbe(const char* table, const std::array<ColumnField<Record>, N>& columns) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ");
        sql += columns[i].name;
    }
    return sql + " FROM " + table + " LIMIT 0";
}

} // namespace tarvik
