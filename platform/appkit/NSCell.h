// The state behind a control, or one of many in a matrix or table: what it shows (text or an
// image), its value, and whether a person may use it; it draws the control it belongs to.
#pragma once

#include "platform/appkit/NSMenuItem.h"  // the on, off and mixed states, shared with menu items
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

enum NSCellType : NSUInteger { NSNullCellType = 0, NSTextCellType = 1, NSImageCellType = 2 };

enum NSTextAlignment : NSInteger {
  NSLeftTextAlignment = 0,
  NSRightTextAlignment = 1,
  NSCenterTextAlignment = 2,
  NSJustifiedTextAlignment = 3,
  NSNaturalTextAlignment = 4,
};

enum NSCellImagePosition : NSUInteger {
  NSNoImage = 0,
  NSImageOnly = 1,
  NSImageLeft = 2,
  NSImageRight = 3,
  NSImageBelow = 4,
  NSImageAbove = 5,
  NSImageOverlaps = 6,
};

enum NSImageScaling : NSUInteger {
  NSImageScaleProportionallyDown = 0,
  NSImageScaleAxesIndependently = 1,
  NSImageScaleNone = 2,
  NSImageScaleProportionallyUpOrDown = 3,
};

// How a button cell shows that it is pressed or on.
enum : NSInteger {
  NSNoCellMask = 0,
  NSContentsCellMask = 1,
  NSPushInCellMask = 2,
  NSChangeGrayCellMask = 4,
  NSChangeBackgroundCellMask = 8,
};

struct NSCell : NSObject {
  DEFERRO_OBJECT(NSCell, NSObject);

  id init();
  id initTextCell(id string);
  id initImageCell(id image);

  NSCellType type() const { return own_.type; }
  void setType(NSCellType type) { own_.type = type; }

  id objectValue() const { return own_.objectValue.get(); }
  void setObjectValue(id value);
  // The object value as text: the formatter's text for it, the string itself, or the
  // description of another value. Text that the formatter refuses is kept as text.
  id stringValue();
  void setStringValue(id string);
  NSInteger integerValue();
  int intValue();
  double doubleValue();
  void setIntegerValue(NSInteger value);
  void setIntValue(int value);
  void setDoubleValue(double value);
  // A plain cell's title is its text.
  id title();
  void setTitle(id title);

  NSInteger state() const { return own_.state; }
  void setState(NSInteger state);
  BOOL allowsMixedState() const { return own_.allowsMixedState; }
  void setAllowsMixedState(BOOL allows) { own_.allowsMixedState = allows; }
  BOOL isEnabled() const { return own_.enabled; }
  void setEnabled(BOOL enabled) { own_.enabled = enabled; }
  BOOL isEditable() const { return own_.editable; }
  void setEditable(BOOL editable) { own_.editable = editable; }
  BOOL isBezeled() const { return own_.bezeled; }
  void setBezeled(BOOL bezeled) { own_.bezeled = bezeled; }
  BOOL isBordered() const { return own_.bordered; }
  void setBordered(BOOL bordered) { own_.bordered = bordered; }
  id image() const { return own_.image.get(); }
  // Giving a plain cell an image makes it an image cell, as on the platform.
  void setImage(id image);
  id font() const { return own_.font.get(); }
  void setFont(id font) { own_.font = font; }
  NSTextAlignment alignment() const { return own_.alignment; }
  void setAlignment(NSTextAlignment alignment) { own_.alignment = alignment; }
  // A formatter turns the value into text and text into a value (stringForObjectValue:,
  // getObjectValue:forString:errorDescription:), as a number or date formatter does.
  id formatter() const { return own_.formatter.get(); }
  void setFormatter(id formatter) { own_.formatter = formatter; }
  // What `text` means as a value: the formatter's reading of it, or the text itself without a
  // formatter. NO when the formatter refuses the text.
  BOOL valueForText(id text, id* value);
  id representedObject() const { return own_.representedObject.get(); }
  void setRepresentedObject(id object) { own_.representedObject = object; }

  // The view that shows this cell; not retained, the view owns its cells.
  id controlView() const { return controlView_; }
  void setControlView(id view) { controlView_ = view; }

  // Only action cells have a target, an action and a tag; a plain cell answers none.
  id target() const { return nil; }
  void setTarget(id) {}
  SEL action() const { return nullptr; }
  void setAction(SEL) {}
  NSInteger tag() const { return -1; }
  void setTag(NSInteger) {}

  id copyWithZone(void* zone);
  id copy();

  // A control's drawRect: comes here: the frame (bezel, border), then the interior. Each cell
  // kind gives itself its look; a plain cell draws nothing.
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect, id) {}

 protected:
  // Each layout copies its own state after its base's, so a copy of any cell is complete.
  virtual void copyStateFrom(const NSCell& other);

  // The image without the change of type that setImage: makes: a button shows an image beside
  // its title and stays a text cell.
  void keepImage(id image) { own_.image = image; }

 private:
  // What a copy takes over as it is.
  struct State {
    rt::Ref<NSObject> objectValue;
    rt::Ref<NSObject> image;
    rt::Ref<NSObject> representedObject;
    rt::Ref<NSObject> font;
    rt::Ref<NSObject> formatter;
    NSCellType type = NSTextCellType;
    NSTextAlignment alignment = NSNaturalTextAlignment;
    NSInteger state = NSOffState;
    BOOL allowsMixedState = NO;
    BOOL enabled = YES;
    BOOL editable = NO;
    BOOL bezeled = NO;
    BOOL bordered = NO;
  };
  State own_;
  id controlView_ = nullptr;
};

struct NSString;

namespace sel {
inline constexpr rt::Selector<"alignment", NSTextAlignment()> alignment;
inline constexpr rt::Selector<"allowsMixedState", BOOL()> allowsMixedState;
inline constexpr rt::Selector<"controlView", id()> controlView;
inline constexpr rt::Selector<"copyWithZone:", id(void*)> copyWithZone;
inline constexpr rt::Selector<"font", id()> font;
inline constexpr rt::Selector<"drawInteriorWithFrame:inView:", void(NSRect, id)>
    drawInteriorWithFrame_inView;
inline constexpr rt::Selector<"drawWithFrame:inView:", void(NSRect, id)> drawWithFrame_inView;
inline constexpr rt::Selector<"formatter", id()> formatter;
inline constexpr rt::Selector<"getObjectValue:forString:errorDescription:",
                              BOOL(id*, NSString*, id*)>
    getObjectValue_forString_errorDescription;
inline constexpr rt::Selector<"initImageCell:", id(id)> initImageCell;
inline constexpr rt::Selector<"initTextCell:", id(id)> initTextCell;
inline constexpr rt::Selector<"isBezeled", BOOL()> isBezeled;
inline constexpr rt::Selector<"isBordered", BOOL()> isBordered;
inline constexpr rt::Selector<"objectValue", id()> objectValue;
inline constexpr rt::Selector<"setAlignment:", void(NSTextAlignment)> setAlignment;
inline constexpr rt::Selector<"setAllowsMixedState:", void(BOOL)> setAllowsMixedState;
inline constexpr rt::Selector<"setBezeled:", void(BOOL)> setBezeled;
inline constexpr rt::Selector<"setBordered:", void(BOOL)> setBordered;
inline constexpr rt::Selector<"setControlView:", void(id)> setControlView;
inline constexpr rt::Selector<"setDoubleValue:", void(double)> setDoubleValue;
inline constexpr rt::Selector<"setFont:", void(id)> setFont;
inline constexpr rt::Selector<"setFormatter:", void(id)> setFormatter;
inline constexpr rt::Selector<"setIntegerValue:", void(NSInteger)> setIntegerValue;
inline constexpr rt::Selector<"setIntValue:", void(int)> setIntValue;
inline constexpr rt::Selector<"setObjectValue:", void(id)> setObjectValue;
inline constexpr rt::Selector<"setStringValue:", void(id)> setStringValue;
inline constexpr rt::Selector<"setType:", void(NSCellType)> setType;
inline constexpr rt::Selector<"stringForObjectValue:", NSString*(id)> stringForObjectValue;
inline constexpr rt::Selector<"type", NSCellType()> type;
}  // namespace sel
