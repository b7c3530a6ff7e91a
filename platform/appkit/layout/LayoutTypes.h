// The platform's names for what a layout constraint relates: the attributes of a view, the
// relations, the priorities and the options of the visual format language. Kept apart from the
// constraint class so that the format parser builds without the object runtime.
#pragma once

#include "platform/runtime/Types.h"

enum NSLayoutAttribute : NSInteger {
  NSLayoutAttributeNotAnAttribute = 0,
  NSLayoutAttributeLeft = 1,
  NSLayoutAttributeRight = 2,
  NSLayoutAttributeTop = 3,
  NSLayoutAttributeBottom = 4,
  NSLayoutAttributeLeading = 5,
  NSLayoutAttributeTrailing = 6,
  NSLayoutAttributeWidth = 7,
  NSLayoutAttributeHeight = 8,
  NSLayoutAttributeCenterX = 9,
  NSLayoutAttributeCenterY = 10,
  NSLayoutAttributeBaseline = 11,
  NSLayoutAttributeLastBaseline = NSLayoutAttributeBaseline,
};

enum NSLayoutRelation : NSInteger {
  NSLayoutRelationLessThanOrEqual = -1,
  NSLayoutRelationEqual = 0,
  NSLayoutRelationGreaterThanOrEqual = 1,
};

using NSLayoutPriority = float;
inline constexpr NSLayoutPriority NSLayoutPriorityRequired = 1000;
inline constexpr NSLayoutPriority NSLayoutPriorityDefaultHigh = 750;
inline constexpr NSLayoutPriority NSLayoutPriorityDragThatCanResizeWindow = 510;
inline constexpr NSLayoutPriority NSLayoutPriorityWindowSizeStayPut = 500;
inline constexpr NSLayoutPriority NSLayoutPriorityDefaultLow = 250;
inline constexpr NSLayoutPriority NSLayoutPriorityFittingSizeCompression = 50;

enum NSLayoutConstraintOrientation : NSInteger {
  NSLayoutConstraintOrientationHorizontal = 0,
  NSLayoutConstraintOrientationVertical = 1,
};

// Options of constraintsWithVisualFormat:: each align-all bit is 1 shifted by its attribute.
using NSLayoutFormatOptions = NSUInteger;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllLeft = 1ul << NSLayoutAttributeLeft;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllRight = 1ul << NSLayoutAttributeRight;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllTop = 1ul << NSLayoutAttributeTop;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllBottom = 1ul
                                                                      << NSLayoutAttributeBottom;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllLeading = 1ul
                                                                       << NSLayoutAttributeLeading;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllTrailing =
    1ul << NSLayoutAttributeTrailing;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllCenterX = 1ul
                                                                       << NSLayoutAttributeCenterX;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllCenterY = 1ul
                                                                       << NSLayoutAttributeCenterY;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignAllBaseline =
    1ul << NSLayoutAttributeBaseline;
inline constexpr NSLayoutFormatOptions NSLayoutFormatAlignmentMask = 0xFFFF;
inline constexpr NSLayoutFormatOptions NSLayoutFormatDirectionLeadingToTrailing = 0ul << 16;
inline constexpr NSLayoutFormatOptions NSLayoutFormatDirectionLeftToRight = 1ul << 16;
inline constexpr NSLayoutFormatOptions NSLayoutFormatDirectionRightToLeft = 2ul << 16;
inline constexpr NSLayoutFormatOptions NSLayoutFormatDirectionMask = 3ul << 16;

// What intrinsicContentSize answers in a dimension where a view has no size of its own.
inline constexpr double NSViewNoIntrinsicMetric = -1;
