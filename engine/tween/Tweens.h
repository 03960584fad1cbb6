#pragma once

// Everything needed to animate values: the generic factories below, sequences, the manager, the
// Transform shortcuts.
//
// Adding a shortcut for another component is one line with ToProperty (getter and setter member
// functions) or To (lambdas) plus SetTarget, so the tween dies with the component:
//
//     inline TweenPtr DOFade(AudioSource* s, float to, float d) {
//         return ToProperty(s, &AudioSource::volume, &AudioSource::SetVolume, to, d);
//     }
//     inline TweenPtr DOFade(Image* img, float to, float d) {
//         return To<float>([img] { return img->color().a; },
//                          [img](float a) { Color c = img->color(); c.a = a; img->SetColor(c); }, to, d)
//             ->SetTarget(img);
//     }

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {

// Moves a value from what `getter` reads at start to `endValue` over `duration` seconds. T is
// taken from endValue (float, Vector2, Vector3, Color...). Lambdas must not outlive what they
// capture: give the tween a target (SetTarget) for anything that can be destroyed.
template <class T>
std::shared_ptr<Tweener<T>> MakeTo(std::type_identity_t<std::function<T()>> getter,
                                   std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                   float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    detail::Launch(t, true);
    return t;
}

template <class T>
TweenPtr To(std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    return MakeTo<T>(std::move(getter), std::move(setter), endValue, duration);
}

// From `startValue` (set when the tween starts) to `endValue`; no getter needed.
template <class T>
TweenPtr FromTo(std::type_identity_t<std::function<void(T)>> setter, T startValue, T endValue,
                float duration) {
    auto t = MakeTo<T>(nullptr, std::move(setter), endValue, duration);
    t->SetStartValue(startValue);
    return t;
}

// A property of an object through its getter and setter member functions; the object is the
// tween's target.
template <class C, class V, class G, class S>
TweenPtr ToProperty(C* obj, G getter, S setter, V endValue, float duration) {
    return To<V>([obj, getter] { return static_cast<V>(std::invoke(getter, obj)); },
                 [obj, setter](V v) { std::invoke(setter, obj, v); }, endValue, duration)
        ->SetTarget(obj);
}

}  // namespace engine::tween
