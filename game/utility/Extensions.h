#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Wait.h"
#include "engine/storage/AssetBundle.h"

namespace vantor {

// Small free-standing helpers used all over the game. A class of static functions, so the routine-based
// helpers (DelayDo, CancelDelay) can join it from their own source file.
class Extensions {
public:
    // Delays for any behaviour or object, started at once with no activity check. An object
    // without a behaviour of its own gets an EmptyScript to host the routine.
    static void DelayDo(engine::Behaviour* component, const engine::Wait& wait, std::function<void()> action);
    static void DelayDo(engine::GameObject* gameObject, const engine::Wait& wait, std::function<void()> action);
    // Stops every routine of the behaviour (not only delays), or of the object's EmptyScript.
    static void CancelDelay(engine::Behaviour* component);
    static void CancelDelay(engine::GameObject* gameObject);

    // A gain as the game shows it: "+15".
    static std::string Gain(int amount);

    // Base64 of the text's UTF-8 bytes; the empty string for an empty input.
    static std::string TOBase64(std::string_view text);
    // Decodes standard Base64 and reads the bytes as UTF-8. Text that is not Base64 comes back unchanged.
    static std::string FromBase64(std::string_view text);

    // Replaces every `oldText` by `newText` in each string, then keeps only the first copy of each result,
    // in input order. An empty `oldText` replaces nothing.
    static std::vector<std::string> Repace(const std::vector<std::string>& list, std::string_view oldText,
                                           std::string_view newText);

    template <class T>
    static void ForEach(std::vector<T>& array, const std::type_identity_t<std::function<void(T&)>>& action) {
        if (!action) return;
        for (auto& item : array) action(item);
    }

    // False for no value; otherwise runs the action (when there is one) on the value and answers true.
    template <class T>
    static bool HasValue(const std::optional<T>& value,
                         const std::type_identity_t<std::function<void(const T&)>>& action = {}) {
        if (!value) return false;
        if (action) action(*value);
        return true;
    }
    template <class T>
    static bool HasValue(T* value, const std::type_identity_t<std::function<void(T&)>>& action = {}) {
        if (value == nullptr) return false;
        if (action) action(*value);
        return true;
    }
    // A destroyed object reads as no value.
    template <class T>
    static bool HasValue(const engine::Ref<T>& value,
                         const std::type_identity_t<std::function<void(T&)>>& action = {}) {
        return HasValue(value.Get(), action);
    }

    // Removes entries at random until at most `number` remain; changes and returns the same list.
    template <class T>
    static std::vector<T>& Random(std::vector<T>& list, int number) {
        const std::size_t keep = number > 0 ? static_cast<std::size_t>(number) : 0;
        while (list.size() > keep) {
            const int index = engine::Random::Range(0, static_cast<int>(list.size()));
            list.erase(list.begin() + index);
        }
        return list;
    }

    // Flattens a grid row by row.
    template <class T>
    static std::vector<T> ToArray(const std::vector<std::vector<T>>& grid) {
        std::vector<T> flat;
        for (const auto& row : grid) flat.insert(flat.end(), row.begin(), row.end());
        return flat;
    }

    // Cuts a list into rows of `column` entries. The length must be a positive multiple of `column`:
    // any other length has no complete grid and fails with std::out_of_range.
    template <class T>
    static std::vector<std::vector<T>> ToArray(const std::vector<T>& array, int column) {
        if (column <= 0) throw std::invalid_argument("ToArray: column must be positive");
        const auto columns = static_cast<std::size_t>(column);
        const std::size_t rows = array.empty() ? 1 : (array.size() - 1) / columns + 1;
        if (rows * columns != array.size())
            throw std::out_of_range("ToArray: length " + std::to_string(array.size()) +
                                    " is not a multiple of " + std::to_string(column));
        std::vector<std::vector<T>> grid(rows);
        for (std::size_t r = 0; r < rows; ++r)
            grid[r].assign(array.begin() + static_cast<std::ptrdiff_t>(r * columns),
                           array.begin() + static_cast<std::ptrdiff_t>((r + 1) * columns));
        return grid;
    }

    // ---- Asset bundles --------------------------------------------------------------------------
    // The bundle held in `bytes`; none for no bytes, and none (with the reason in the log) when
    // they are not a bundle.
    static std::shared_ptr<engine::AssetBundle> ToAssetBundle(std::span<const uint8_t> bytes);

    // The text of the bundle's entry at `path`, or none when there is no bundle or no such entry.
    static std::optional<std::string> ReadText(const std::shared_ptr<engine::AssetBundle>& bundle,
                                               const std::string& path);

    // The bundle's JSON text at `path` read into a T by `T::FromJson(text)`, which answers with a
    // std::optional<T>; none when the entry is missing or does not parse.
    template <class T>
        requires requires(std::string_view text) {
            { T::FromJson(text) } -> std::convertible_to<std::optional<T>>;
        }
    static std::optional<T> Read(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& path) {
        auto text = ReadText(bundle, path);
        if (!text) return std::nullopt;
        return T::FromJson(*text);
    }
    // ---- end of asset bundles -------------------------------------------------------------------
};

}  // namespace vantor
