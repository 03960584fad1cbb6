#pragma once

#include <memory>
#include <string>

#include "game/utility/SingletonStorage.h"
#include "game/utility/TypeName.h"

namespace vantor {

// A plain-object singleton that persists itself in the preference store under its class name.
// T provides `std::string ToJson() const` and `static std::unique_ptr<T> FromJson(const std::string&)`
// (null when the text is not a T).
template <class T>
class SingletonClass {
public:
    static T& Get() {
        if (!_instance) {
            _instance = GetData(SingletonStorage::Read(TypeName<T>()));
            if (!_instance) _instance = std::make_unique<T>();
        }
        return *_instance;
    }

    static void resetData() { _instance = std::make_unique<T>(); }

    static void FlushData(bool isFlush) {
        if (!isFlush) return;
        SingletonStorage::Write(TypeName<T>(), Get().ToJson());
    }

    // Plain JSON first; then the compressed and encoded form older saves used.
    static std::unique_ptr<T> GetData(const std::string& text) {
        if (text.empty()) return nullptr;
        if (auto plain = T::FromJson(text)) return plain;
        std::string decoded;
        if (!SingletonStorage::DecodeStored(text, decoded)) return nullptr;
        return T::FromJson(decoded);
    }

    static bool HasInstance() { return _instance != nullptr; }

protected:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace vantor
