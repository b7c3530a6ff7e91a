// A relation between two attributes of views, `first.attribute == second.attribute *
// multiplier + constant` (or <=, >=), with a priority: what a view holds for layout to turn
// into frames. The views are not retained; the view that holds a constraint owns its items.
#pragma once

#include <string>

#include "platform/appkit/layout/LayoutTypes.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

struct NSString;

struct NSLayoutConstraint : NSObject {
  DEFERRO_OBJECT(NSLayoutConstraint, NSObject);

  // The C++ form of constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant:;
  // the result owns the constraint.
  static rt::Ref<NSLayoutConstraint> make(id first, NSInteger attribute, NSInteger relation,
                                          id second, NSInteger secondAttribute, CGFloat multiplier,
                                          CGFloat constant);

  static NSLayoutConstraint* constraintWithItem(Class self, SEL, id first, NSInteger attribute,
                                                NSInteger relation, id second,
                                                NSInteger secondAttribute, CGFloat multiplier,
                                                CGFloat constant);
  // An NSArray of the constraints the format describes; an empty one, and a fault that names
  // the format and where it went wrong, when it cannot be read.
  static id constraintsWithVisualFormat(Class self, SEL, id format, NSUInteger options, id metrics,
                                        id views);

  id firstItem() const { return first_; }
  NSInteger firstAttribute() const { return firstAttribute_; }
  NSInteger relation() const { return relation_; }
  id secondItem() const { return second_; }
  NSInteger secondAttribute() const { return secondAttribute_; }
  CGFloat multiplier() const { return multiplier_; }
  CGFloat constant() const { return constant_; }
  void setConstant(CGFloat constant);
  NSLayoutPriority priority() const { return priority_; }
  void setPriority(NSLayoutPriority priority);
  id identifier() const { return identifier_.get(); }
  void setIdentifier(id identifier);
  NSString* description();

  // How the constraint reads in the system log: its identifier, items and relation.
  std::string text() const;

 private:
  void changed();

  id first_ = nullptr;   // not retained
  id second_ = nullptr;  // not retained
  NSInteger firstAttribute_ = NSLayoutAttributeNotAnAttribute;
  NSInteger secondAttribute_ = NSLayoutAttributeNotAnAttribute;
  NSInteger relation_ = NSLayoutRelationEqual;
  CGFloat multiplier_ = 1;
  CGFloat constant_ = 0;
  NSLayoutPriority priority_ = NSLayoutPriorityRequired;
  rt::Ref<NSObject> identifier_;
};

namespace sel {
inline constexpr rt::Selector<
    "constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant:",
    NSLayoutConstraint*(id, NSInteger, NSInteger, id, NSInteger, CGFloat, CGFloat)>
    constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant;
inline constexpr rt::Selector<"constraintsWithVisualFormat:options:metrics:views:",
                              id(id, NSUInteger, id, id)>
    constraintsWithVisualFormat_options_metrics_views;
inline constexpr rt::Selector<"firstItem", id()> firstItem;
inline constexpr rt::Selector<"firstAttribute", NSInteger()> firstAttribute;
inline constexpr rt::Selector<"relation", NSInteger()> relation;
inline constexpr rt::Selector<"secondItem", id()> secondItem;
inline constexpr rt::Selector<"secondAttribute", NSInteger()> secondAttribute;
inline constexpr rt::Selector<"multiplier", CGFloat()> multiplier;
inline constexpr rt::Selector<"constant", CGFloat()> constant;
inline constexpr rt::Selector<"setConstant:", void(CGFloat)> setConstant;
inline constexpr rt::Selector<"priority", NSLayoutPriority()> priority;
inline constexpr rt::Selector<"setPriority:", void(NSLayoutPriority)> setPriority;
}  // namespace sel
