#pragma once
// Plain content records (the catalogue, packs, trade pools, graphs, animation controllers, the ads
// file) read through one field table per record type, as scenes read their components' fields:
//
//   RecordTable<Pack> t("pack", "content/packs/<name>.json: one pack type");
//   t.Field("title", &Pack::title).Doc("shown on the pack screen");
//   t.Field("cost", &Pack::cost).AtLeast(0);
//   t.Field("rarity", &Pack::rarity, RecordValue(rarityTable));
//   t.Check([](Pack& p, const RecordScope& at) { ... });   // rules across fields
//   t.Read(json, pack, RecordScope(report, "packs/Starter.json"));
//
// A field has a type (the field codec of its C++ type, or a value type given: a nested record, a
// list, a map), a default (the member's value in a new record), whether it is required, a range
// and rules of its own. Unknown fields are refused. Problems read like a scene's:
// "file: where: rule: message", where is the record's path in the file and then the field
// ("pools[0].datas[1]: image"). A field whose value is refused keeps its default.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/data/field_codec.h"
#include "platform/data/record_schema.h"

namespace cs {

// Where in a file a record is, and where its problems go.
class RecordScope {
  public:
    RecordScope(LoadReport& report, std::string file, std::string path = {})
        : report_(&report), file_(std::move(file)), path_(std::move(path)) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    LoadReport& report() const { return *report_; }
    size_t problemCount() const { return report_->size(); }

    // The record at key `key` of this one ("states.Main"), or at index `i` of its list `key`
    // ("pools[2]"). Below a record named by a label ("[3] id 5") the keys follow a colon
    // ("[3] id 5: bundle").
    RecordScope Member(const std::string& key) const;
    RecordScope Element(const std::string& key, size_t i) const;
    // A problem with field `field` of this record (empty: the record as a whole).
    void Problem(const std::string& field, std::string rule, std::string message) const;
    // What the field codecs report on.
    LoadContext Context(const std::string& field) const;

  private:
    std::string Joined(const std::string& key) const;
    LoadReport* report_;
    std::string file_;
    std::string path_;
};

// The shortest text that reads back as the same number ("1", "0.1").
std::string ShortNumber(double v);
std::string ShortNumber(float v);
std::string ShortNumber(long long v);
template <class I>
requires std::is_integral_v<I> std::string ShortNumber(I v) {
    return ShortNumber(static_cast<long long>(v));
}

// How a field's value is read: `read` reports on `owner`'s field `field` and writes `out` only
// with what it accepts; `show` writes a default for the reference (empty: none to show).
template <class V>
struct ValueType {
    std::string kind;
    std::function<bool(const Json&, V& out, const RecordScope& owner, const std::string& field)> read;
    std::function<std::string(const V&)> show;
};

template <class V>
std::string EnumKind() {
    const auto* names = EnumNames::Global().Find(std::type_index(typeid(V)));
    if (!names) return "integer";
    std::string s = "one of";
    for (size_t i = 0; i < names->size(); ++i) s += (i ? ", " : " ") + (*names)[i].second;
    return s;
}

// The value as the field codec of its type reads it (numbers, strings, booleans, enumerations,
// vectors, lists of those). Numbers too large for a float are refused.
template <class V>
ValueType<V> CodecValue() {
    ValueType<V> t;
    if constexpr (std::is_enum_v<V>)
        t.kind = EnumKind<V>();
    else
        t.kind = FieldCodec<V>::Kind();
    t.read = [](const Json& j, V& out, const RecordScope& owner, const std::string& field) {
        LoadContext ctx = owner.Context(field);
        if constexpr (std::is_floating_point_v<V>) {
            V v{};
            if (!FieldCodec<V>::Read(j, v, ctx, "")) return false;
            if (!std::isfinite(v))
                return owner.Problem(field, "field-value", "the number is too large"), false;
            out = v;
            return true;
        } else {
            return FieldCodec<V>::Read(j, out, ctx, "");
        }
    };
    t.show = [](const V& v) {
        if constexpr (std::is_floating_point_v<V>)
            return ShortNumber(v);
        else
            return FieldCodec<V>::Write(v, DumpContext(nullptr)).dump();
    };
    return t;
}

// A list whose elements are read one by one: a bad element is reported and left out. Elements
// that are records are reported at their own path ("pools[2]: pool"), others at the list's
// field ("sizes[1]").
template <class V>
ValueType<std::vector<V>> ListOf(ValueType<V> element, bool recordElements = false) {
    ValueType<std::vector<V>> t;
    t.kind = "list of " + element.kind;
    t.read = [element, recordElements](const Json& j, std::vector<V>& out, const RecordScope& owner,
                                       const std::string& field) {
        if (!j.is_array()) return owner.Problem(field, "field-type", Expected("a list", j)), false;
        std::vector<V> made;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            V v{};
            const bool read = recordElements
                                  ? element.read(j[i], v, owner.Element(field, i), "")
                                  : element.read(j[i], v, owner, field + "[" + std::to_string(i) + "]");
            if (read)
                made.push_back(std::move(v));
            else
                ok = false;
        }
        out = std::move(made);
        return ok;
    };
    t.show = [](const std::vector<V>& v) { return v.empty() ? std::string("[]") : std::string(); };
    return t;
}

// An object mapping names to values, kept in file order (record values as with ListOf).
template <class V>
ValueType<std::vector<std::pair<std::string, V>>> MapOf(ValueType<V> value, bool recordValues = false) {
    using M = std::vector<std::pair<std::string, V>>;
    ValueType<M> t;
    t.kind = "object of name: " + value.kind;
    t.read = [value, recordValues](const Json& j, M& out, const RecordScope& owner,
                                   const std::string& field) {
        if (!j.is_object()) return owner.Problem(field, "field-type", Expected("an object", j)), false;
        M made;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            V v{};
            const bool read = recordValues ? value.read(*it, v, owner.Member(field).Member(it.key()), "")
                                           : value.read(*it, v, owner, field + "." + it.key());
            if (read)
                made.emplace_back(it.key(), std::move(v));
            else
                ok = false;
        }
        out = std::move(made);
        return ok;
    };
    t.show = [](const M& v) { return v.empty() ? std::string("{}") : std::string(); };
    return t;
}

// The same value type, but a value read with problems is still taken (reported all the same): a
// list keeps its element, so later checks see it and point at the right index.
template <class V>
ValueType<V> Kept(ValueType<V> t) {
    t.read = [read = t.read](const Json& j, V& out, const RecordScope& owner, const std::string& field) {
        read(j, out, owner, field);
        return true;
    };
    return t;
}

template <class T>
class RecordTable;

// A nested record read with its own table (listed in the reference as a record of its own).
template <class V>
ValueType<V> RecordValue(const RecordTable<V>& table);

// The limits and rules of one field, checked after its value is read.
template <class V>
struct FieldRules {
    std::optional<double> least, most;
    bool leastExcluded = false;
    bool nonEmpty = false;
    struct Rule {
        std::string rule;
        std::function<std::string(const V&)> check;  // the problem; empty when the value is good
    };
    std::vector<Rule> rules;

    // The problem with `v` as (rule, message); nothing when it is good.
    std::optional<std::pair<std::string, std::string>> Broken(const V& v) const {
        if constexpr (std::is_arithmetic_v<V>) {
            const double d = static_cast<double>(v);
            const std::string text = ShortNumber(v);
            if (least && (leastExcluded ? d <= *least : d < *least))
                return std::pair<std::string, std::string>{
                    "value-range", "must be " + std::string(leastExcluded ? "above " : "at least ") +
                                       Number(*least) + ", found " + text};
            if (most && d > *most)
                return std::pair<std::string, std::string>{
                    "value-range", "must be at most " + Number(*most) + ", found " + text};
        }
        if constexpr (requires { v.empty(); })
            if (nonEmpty && v.empty())
                return std::pair<std::string, std::string>{"field-value", "must not be empty"};
        for (const Rule& r : rules)
            if (std::string why = r.check(v); !why.empty())
                return std::pair<std::string, std::string>{r.rule, std::move(why)};
        return std::nullopt;
    }
    static std::string Number(double d) { return ShortNumber(d); }
};

template <class T>
class RecordTable {
  public:
    RecordTable(std::string name, std::string doc) {
        schema_->name = std::move(name);
        schema_->doc = std::move(doc);
    }

    template <class V>
    class FieldBuilder {
      public:
        FieldBuilder(RecordTable& table, size_t index, std::shared_ptr<FieldRules<V>> rules)
            : table_(table), index_(index), rules_(std::move(rules)) {}
        FieldBuilder& Required() {
            Schema().required = true;
            Schema().defaultText.clear();
            return *this;
        }
        FieldBuilder& Doc(std::string text) {
            Schema().doc = std::move(text);
            return *this;
        }
        // What the reference gives as the default when the member's value says too little.
        FieldBuilder& Default(std::string text) {
            Schema().defaultText = std::move(text);
            return *this;
        }
        FieldBuilder& AtLeast(double v) {
            rules_->least = v;
            rules_->leastExcluded = false;
            return Limits();
        }
        FieldBuilder& Above(double v) {
            rules_->least = v;
            rules_->leastExcluded = true;
            return Limits();
        }
        FieldBuilder& AtMost(double v) {
            rules_->most = v;
            return Limits();
        }
        FieldBuilder& NonEmpty() {
            rules_->nonEmpty = true;
            return AddRange("not empty");
        }
        // A rule of this field: `check` gives the problem (empty when the value is good).
        FieldBuilder& Rule(std::string rule, std::string doc, std::function<std::string(const V&)> check) {
            rules_->rules.push_back({std::move(rule), std::move(check)});
            return AddRange(std::move(doc));
        }

      private:
        FieldSchema& Schema() { return table_.schema_->fields[index_]; }
        FieldBuilder& Limits() {
            std::string r;
            if (rules_->least)
                r = (rules_->leastExcluded ? "> " : "≥ ") + FieldRules<V>::Number(*rules_->least);
            if (rules_->most) r += (r.empty() ? "≤ " : ", ≤ ") + FieldRules<V>::Number(*rules_->most);
            Schema().limits = r;
            return *this;
        }
        FieldBuilder& AddRange(std::string text) {
            Schema().rules.push_back(std::move(text));
            return *this;
        }
        RecordTable& table_;
        size_t index_;
        std::shared_ptr<FieldRules<V>> rules_;
    };

    // A field read by `type` (by default the field codec of the member's type).
    template <class V, class B>
    requires std::is_base_of_v<B, T> FieldBuilder<V> Field(const std::string& name, V B::*member,
                                                           ValueType<V> type = CodecValue<V>()) {
        return Accessor<V>(
            name, [member](T& t) -> V& { return t.*member; }, std::move(type));
    }
    // A field stored through an accessor (a member of a member).
    template <class V>
    FieldBuilder<V> Accessor(const std::string& name, std::function<V&(T&)> get, ValueType<V> type) {
        auto rules = std::make_shared<FieldRules<V>>();
        FieldSchema s;
        s.name = name;
        s.kind = type.kind;
        if constexpr (std::is_default_constructible_v<T>) {
            T sample{};
            if (type.show)
                if (std::string shown = type.show(get(sample)); !shown.empty())
                    s.defaultText = "`" + shown + "`";
        }
        Entry e;
        e.read = [get, type, rules, name](const Json& j, T& t, const RecordScope& at) {
            V& slot = get(t);
            V before = slot;
            if (!type.read(j, slot, at, name)) return;
            if (auto broken = rules->Broken(slot)) {
                slot = std::move(before);
                at.Problem(name, broken->first, broken->second);
            }
        };
        return FieldBuilder<V>(*this, Add(std::move(s), std::move(e)), rules);
    }
    // A field read by hand: `read` reports its own problems.
    using CustomRead = std::function<void(const Json&, T&, const RecordScope&, const std::string& field)>;
    RecordTable& Custom(const std::string& name, std::string kind, CustomRead read, std::string doc = {},
                        bool required = false) {
        FieldSchema s;
        s.name = name;
        s.kind = std::move(kind);
        s.doc = std::move(doc);
        s.required = required;
        Entry e;
        e.read = [read, name](const Json& j, T& t, const RecordScope& at) { read(j, t, at, name); };
        Add(std::move(s), std::move(e));
        return *this;
    }
    // A field the game does not read (notes for authors).
    RecordTable& Ignored(const std::string& name, std::string doc) {
        FieldSchema s;
        s.name = name;
        s.kind = "anything";
        s.doc = std::move(doc);
        Add(std::move(s), Entry{});
        return *this;
    }
    // Runs once every field is read.
    RecordTable& Check(std::function<void(T&, const RecordScope&)> check) {
        checks_.push_back(std::move(check));
        return *this;
    }
    // The reference lists these rules below the table.
    RecordTable& Note(std::string text) {
        schema_->notes.push_back(std::move(text));
        return *this;
    }

    // Reads `j` into `out`; false when anything was reported.
    bool Read(const Json& j, T& out, const RecordScope& at) const {
        const size_t before = at.problemCount();
        if (!j.is_object()) {
            at.Problem("", "field-type", Expected("an object (" + schema_->name + ")", j));
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!schema_->Find(it.key()))
                at.Problem(it.key(), "unknown-field", "unknown field \"" + it.key() + "\"");
        for (size_t i = 0; i < entries_.size(); ++i) {
            const FieldSchema& f = schema_->fields[i];
            const auto it = j.find(f.name);
            if (it == j.end()) {
                if (f.required)
                    at.Problem(f.name, "missing-field", "required field \"" + f.name + "\" is missing");
                continue;
            }
            if (entries_[i].read) entries_[i].read(*it, out, at);
        }
        for (const auto& c : checks_) c(out, at);
        return at.problemCount() == before;
    }

    const RecordSchema& schema() const { return *schema_; }

  private:
    struct Entry {
        std::function<void(const Json&, T&, const RecordScope&)> read;  // null: ignored
    };
    size_t Add(FieldSchema s, Entry e) {
        for (size_t i = 0; i < schema_->fields.size(); ++i)
            if (schema_->fields[i].name == s.name) {
                schema_->fields[i] = std::move(s);
                entries_[i] = std::move(e);
                return i;
            }
        schema_->fields.push_back(std::move(s));
        entries_.push_back(std::move(e));
        return entries_.size() - 1;
    }

    std::shared_ptr<RecordSchema> schema_ = std::make_shared<RecordSchema>();
    std::vector<Entry> entries_;
    std::vector<std::function<void(T&, const RecordScope&)>> checks_;
};

template <class V>
ValueType<V> RecordValue(const RecordTable<V>& table) {
    ValueType<V> t;
    t.kind = table.schema().name;
    t.read = [&table](const Json& j, V& out, const RecordScope& owner, const std::string& field) {
        const RecordScope at = field.empty() ? owner : owner.Member(field);
        return table.Read(j, out, at);
    };
    return t;
}

}  // namespace cs
