// Bindings: an object's attribute kept equal to a key path of another object, in both
// directions. Every object answers bind:toObject:withKeyPath:options:, unbind:, infoForBinding:
// and exposedBindings; views answer the attributes listed in their exposed bindings.
#pragma once

#include "platform/runtime/Objc.h"

struct NSString;

// Keys of the dictionary that infoForBinding: answers.
extern NSString* const NSObservedObjectKey;
extern NSString* const NSObservedKeyPathKey;
extern NSString* const NSOptionsKey;

// Binding options.
extern NSString* const NSNullPlaceholderBindingOption;
extern NSString* const NSDisplayPatternBindingOption;
extern NSString* const NSNoSelectionPlaceholderBindingOption;
extern NSString* const NSMultipleValuesPlaceholderBindingOption;
extern NSString* const NSNotApplicablePlaceholderBindingOption;
extern NSString* const NSContinuouslyUpdatesValueBindingOption;
extern NSString* const NSConditionallySetsEnabledBindingOption;
extern NSString* const NSRaisesForNotApplicableKeysBindingOption;
extern NSString* const NSValidatesImmediatelyBindingOption;

// Names of bindings.
extern NSString* const NSValueBinding;
extern NSString* const NSEnabledBinding;
extern NSString* const NSHiddenBinding;
extern NSString* const NSToolTipBinding;
extern NSString* const NSTitleBinding;
extern NSString* const NSSelectedIndexBinding;
extern NSString* const NSSelectedTagBinding;
extern NSString* const NSDisplayPatternValueBinding;  // "displayPatternValue1"

namespace sel {
inline constexpr rt::Selector<"_didEditValueForBinding:", void(id)> _didEditValueForBinding;
inline constexpr rt::Selector<"bind:toObject:withKeyPath:options:", void(id, id, id, id)>
    bind_toObject_withKeyPath_options;
inline constexpr rt::Selector<"exposedBindings", id()> exposedBindings;
inline constexpr rt::Selector<"infoForBinding:", id(id)> infoForBinding;
inline constexpr rt::Selector<"unbind:", void(id)> unbind;
}  // namespace sel
