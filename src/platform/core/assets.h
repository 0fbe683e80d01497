#pragma once
// Named shared assets (materials, shared values, templates, graphs...), one namespace per type.
// A loader per type may produce assets on first request.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace cs {

class AssetRegistry {
  public:
    // Files `asset` under `name` for type T, replacing an asset of that type and name.
    template <class T>
    void Add(const std::string& name, std::shared_ptr<T> asset) {
        assets_[{std::type_index(typeid(T)), name}] = std::move(asset);
    }
    // The asset, loading it on first request when a loader for T is set; null if unknown.
    template <class T>
    std::shared_ptr<T> Find(const std::string& name) {
        const Key key{std::type_index(typeid(T)), name};
        if (auto it = assets_.find(key); it != assets_.end()) return std::static_pointer_cast<T>(it->second);
        if (auto l = loaders_.find(key.first); l != loaders_.end()) {
            std::shared_ptr<void> made = l->second(name);
            if (made) {
                assets_[key] = made;
                return std::static_pointer_cast<T>(made);
            }
        }
        return nullptr;
    }
    // Whether Find would give an asset (which may load it).
    template <class T>
    bool Has(const std::string& name) {
        return Find<T>(name) != nullptr;
    }
    // Sets how a T that was never added is made on its first request; null from the loader: unknown.
    template <class T>
    void SetLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
        loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](const std::string& n) {
            return std::static_pointer_cast<void>(loader(n));
        };
    }
    // Calls `fn` with each T held, by name; assets a loader has not made yet are not visited.
    template <class T>
    void ForEach(const std::function<void(const std::string&, const std::shared_ptr<T>&)>& fn) const {
        for (auto& [k, v] : assets_)
            if (k.first == std::type_index(typeid(T))) fn(k.second, std::static_pointer_cast<T>(v));
    }

  private:
    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::shared_ptr<void>> assets_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
};

}  // namespace cs
