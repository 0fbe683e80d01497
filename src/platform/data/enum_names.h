#pragma once
// Names of enumeration values as content files write them. Defined once per enumeration:
//   DefineEnum<TextAlignment>({{TextAlignment::Left, "Left"}, ...});
// Enumerations without names are read and written as integers.
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace cs {

class EnumNames {
  public:
    // The table that scene files read enumerations by.
    static EnumNames& Global();
    // Sets the names of the values of enumeration `type`.
    void Define(std::type_index type, std::vector<std::pair<long long, std::string>> names) {
        table_[type] = std::move(names);
    }
    // The names of enumeration `type`'s values; null when none were defined (integers only).
    const std::vector<std::pair<long long, std::string>>* Find(std::type_index type) const {
        auto it = table_.find(type);
        return it == table_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::type_index, std::vector<std::pair<long long, std::string>>> table_;
};

// Lets content files write the values of E by name.
template <class E>
void DefineEnum(std::vector<std::pair<E, std::string>> names) {
    std::vector<std::pair<long long, std::string>> raw;
    for (auto& [v, n] : names) raw.emplace_back(static_cast<long long>(v), n);
    EnumNames::Global().Define(std::type_index(typeid(E)), std::move(raw));
}

}  // namespace cs
