#pragma once
// Which column of a table fills which field of its record. The save store reads whole rows
// by column name through these tables; a NULL or missing column keeps the record's default.
#include "store/records.h"
#include "store/sqlite_db.h"
#include "store/value_checks.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace tarvik {

template <class Record>
struct ColumnField {
    const char* name;
    /// Stores column `index` of the current row into the field this column fills.
    void (*read)(Record& record, const sqlite::Statement& row, int index);
};

template <class Member>
struct MemberOf;
template <class Record, class Field>
struct MemberOf<Field Record::*> {
    using RecordType = Record;
    using FieldType = Field;
};

template <auto Member>
void readField(typename MemberOf<decltype(Member)>::RecordType& record, const sqlite::Statement& row, int index) {
    using Field = typename MemberOf<decltype(Member)>::FieldType;
    if constexpr (std::is_same_v<Field, int>) {
        record.*Member = clampToInt(row.integer(index));  // never wraps
    } else if constexpr (std::is_same_v<Field, double>) {
        record.*Member = row.real(index);
    } else {
        static_assert(std::is_same_v<Field, std::string>);
        record.*Member = row.text(index);
    }
}

inline constexpr std::array<ColumnField<GameRecord>, 14> kGameColumns = {{
    {"id", readField<&GameRecord::id>},
    {"currentday", readField<&GameRecord::currentday>},
    {"currentcar", readField<&GameRecord::currentcar>},
    {"unlockrace", readField<&GameRecord::unlockrace>},
    {"start", readField<&GameRecord::start>},
    {"lng", readField<&GameRecord::lng>},
    {"sound", readField<&GameRecord::sound>},
    {"music", readField<&GameRecord::music>},
    {"hash", readField<&GameRecord::hash>},
    {"israte", readField<&GameRecord::israte>},
    {"player_name", readField<&GameRecord::player_name>},
    {"dialog", readField<&GameRecord::dialog>},
    {"quest", readField<&GameRecord::quest>},
    {"money", readField<&GameRecord::money>},
}};

inline constexpr std::array<ColumnField<CarRecord>, 4> kCarColumns = {{
    {"id", readField<&CarRecord::id>},
    {"name", readField<&CarRecord::name>},
    {"price", readField<&CarRecord::price>},
    {"unlock", readField<&CarRecord::unlock>},
}};

inline constexpr std::array<ColumnField<ItemRecord>, 3> kItemColumns = {{
    {"id", readField<&ItemRecord::id>},
    {"price", readField<&ItemRecord::price>},
    {"cnt", readField<&ItemRecord::cnt>},
}};

/// Reads the current row of `row` into a record that starts from its defaults.
template <class Record, std::size_t N>
Record readRecord(const sqlite::Statement& row, const std::array<ColumnField<Record>, N>& columns) {
    Record record;
    for (const auto& column : columns) {
        const int index = row.columnIndex(column.name);
        if (index >= 0 && !row.isNull(index)) {
            column.read(record, row, index);
        }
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
