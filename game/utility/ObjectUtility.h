#pragma once

#include <chrono>
#include <concepts>
#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/utility/EnumUtility.h"
#include "game/utility/JsonValue.h"

namespace engine {
namespace ui {
class Graphic;
}
class Material;
class Sprite;
}  // namespace engine

namespace vantor {

// The value types the JSON converters support.
template <class T>
concept JsonScalar = std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, double> ||
    std::same_as<T, float> || std::same_as<T, bool> || std::same_as<T, std::string>;

// Conversions and formatting shared by the whole game. The routine-based helpers (waitSecond,
// waitEndOfFrame, downloadSprite, loadSprite) live with the engine-facing code.
class ObjectUtility {
public:
    // Routines on `caller`: wait (scaled seconds, or to the end of the frame), then run the action
    // if the caller still exists.
    static void waitSecond(engine::Behaviour* caller, std::function<void()> action, float timeDelay);
    static void waitEndOfFrame(engine::Behaviour* caller, std::function<void()> action);

    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    // Invariant-culture "N<numDecimal>": comma digit groups, a point and exactly `numDecimal` decimals,
    // rounded half away from zero on the shortest decimal form of the number (so 2.675 gives "2.68").
    static std::string toNumber(int64_t value, uint8_t numDecimal);
    static std::string toNumber(int32_t value, uint8_t numDecimal);
    static std::string toNumber(double value, uint8_t numDecimal);
    static std::string toNumber(float value, uint8_t numDecimal);

    // Money abbreviations: the number part is rounded half to even and printed in its shortest form,
    // followed by B, M or K ("2.5B", "1M", "1.25K"); small amounts use toNumber with no decimals.
    static std::string toGoldString(int64_t value);
    static std::string toGoldString(double value);
    static std::string toBetString(int32_t value);
    static std::string toShortedMoney(int32_t value);

    // "" for 0, otherwise "." and `numDecimal` zeros.
    static std::string getDecimalFormat(uint8_t numDecimal);

    // "1d:02", "2h:03", "3:04" or "00:07": the largest non-zero unit and the next one on two digits.
    static std::string toTimeCountDown(int32_t totalSecond);

    // The wall-clock local time of a UTC time point, to the millisecond.
    static LocalTime toLocalTime(std::chrono::system_clock::time_point utc);

    // "RRGGBB" or "RRGGBBAA" (any case). Text that is not such a colour gives white.
    static engine::Color toColor(std::string_view hex);

    // `stringAddMore` alone when `string1` is empty, else both joined by the delimiter.
    static std::string addstring(std::string_view string1, std::string_view stringAddMore, char delimiter);

    static engine::Vector3 changeX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 changeY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 changeZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector2 changeX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 changeY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Color changeAlpha(engine::Color c, float percent) { return {c.r, c.g, c.b, percent}; }

    // The members of a JSON object; none for unparsable text or a top level that is not an object.
    static std::optional<std::map<std::string, JsonValue>> jsonToDictionary(std::string_view json);
    static std::optional<JsonValue> FindNode(const std::map<std::string, JsonValue>& dictionary,
                                             const std::string& key);

    // Converts a value, or gives `fallback` when it does not convert (see JsonValue::TryGet).
    template <JsonScalar T>
    static T toValue(const JsonValue& value, T fallback = T{}) {
        T out{};
        return value.TryGet(out) ? out : fallback;
    }

    // Each entry of a JSON array converted to T; null and unconvertible entries become T{}. Anything but
    // an array gives an empty list.
    template <JsonScalar T>
    static std::vector<T> toList(const JsonValue& list) {
        std::vector<T> out;
        for (const auto& element : list.Elements()) out.push_back(toValue<T>(element));
        return out;
    }

    template <JsonScalar T>
    static std::vector<T> jsonToList(std::string_view json) {
        auto parsed = JsonValue::Parse(json);
        return parsed ? toList<T>(*parsed) : std::vector<T>{};
    }

    // The member named `name` ignoring case, or none.
    template <ReflectedEnum T>
    static std::optional<T> toEnum(std::string_view name) {
        return EnumUtility::ParseIgnoreCase<T>(name);
    }

    // The member declared after `value`, wrapping from the last to the first.
    template <ReflectedEnum T>
    static T NextValue(T value) {
        return EnumUtility::Next(value);
    }

    // ---- Sprite loads and materials ------------------------------------------------------------
    // Sprite loads share one slot: at most one is in flight, the others wait in `queue` and start
    // in the order they were asked for. Each waiting entry, when run, asks for its load again.
    using PendingLoad = std::shared_ptr<std::function<void()>>;
    using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;
    static std::deque<PendingLoad> queue;
    static int32_t downLoadCount;

    // Starts the load on `caller` (none is returned) when the slot is free; otherwise queues it and
    // returns its entry, which removeActionQueue can cancel. The callback gets a sprite of the whole
    // picture, pivot in the centre; it is not called on failure, nor when `caller` goes away first.
    // The slot is freed however the load ends, the caller's destruction included.
    static PendingLoad downloadSprite(engine::Behaviour* caller, const std::string& url, SpriteCallback callback);
    static PendingLoad loadSprite(engine::Behaviour* caller, const std::string& path, SpriteCallback callback);
    static void removeActionQueue(const PendingLoad& entry);

    static std::shared_ptr<engine::Material> Clone(const engine::Material& material);
    // Gives the UI graphic a new grey-scale material ("Custom/GreyNormal").
    static void SetGrayShader(engine::ui::Graphic* graphic);
    // ---- end of sprite loads and materials -----------------------------------------------------
};

}  // namespace vantor
