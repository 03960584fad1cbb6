#pragma once

// A group of the catalog file. It has no fields; the list is read and written back only so that a
// catalog keeps its shape.
class GroupData {
public:
    friend bool operator==(const GroupData&, const GroupData&) = default;
};

// JSON form {}. Defined for the game's JSON type in GroupData.cpp.
template <class Json>
void WriteJson(Json& out, const GroupData& value);
template <class Json>
bool ReadJson(const Json& in, GroupData& value);
