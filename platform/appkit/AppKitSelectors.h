// Selectors that several unrelated AppKit classes define (a title, a tag, a target and action, a
// delegate): declared once here, since no one class is their home.
#pragma once

#include "platform/appkit/NSCell.h"  // the image scalings
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

// The signatures below use these types only through pointers, so incomplete types are enough here.
struct NSColor;
struct NSToolbar;
struct NSURL;
struct NSView;

namespace sel {
// In each constant the quoted text is the selector's exact name, with one colon per argument, and
// the function type gives the result and arguments of a send. Both have to match the method that
// receives it.
inline constexpr rt::Selector<"_setWindow:", void(id)> _setWindow;
inline constexpr rt::Selector<"action", SEL()> action;
// Of cells that know the size that shows all they hold (a button, a field, a pop-up).
inline constexpr rt::Selector<"cellSize", NSSize()> cellSize;
inline constexpr rt::Selector<"close", void()> close;
inline constexpr rt::Selector<"contentView", NSView*()> contentView;
inline constexpr rt::Selector<"contentViewController", id()> contentViewController;
inline constexpr rt::Selector<"delegate", id()> delegate;
// A view's frame is in its superview's coordinates, a window's in screen coordinates, so the two
// cannot be compared without converting.
inline constexpr rt::Selector<"frame", NSRect()> frame;
inline constexpr rt::Selector<"identifier", id()> identifier;
inline constexpr rt::Selector<"image", id()> image;
inline constexpr rt::Selector<"imageScaling", NSImageScaling()> imageScaling;
// The result is signed because AppKit menus and pop-ups answer -1 when the item is not there; test
// for that before using it as an index.
inline constexpr rt::Selector<"indexOfItem:", NSInteger(id)> indexOfItem;
// Tags need not be unique: the first item with the tag is the one found.
inline constexpr rt::Selector<"indexOfItemWithTag:", NSInteger(NSInteger)> indexOfItemWithTag;
inline constexpr rt::Selector<"indexOfItemWithTitle:", NSInteger(id)> indexOfItemWithTitle;
inline constexpr rt::Selector<"initWithContentsOfURL:", id(NSURL*)> initWithContentsOfURL;
inline constexpr rt::Selector<"initWithIdentifier:", id(id)> initWithIdentifier;
inline constexpr rt::Selector<"isEditable", BOOL()> isEditable;
inline constexpr rt::Selector<"isEnabled", BOOL()> isEnabled;
// Tells only of the receiver's own flag: a view inside a hidden superview still answers NO.
inline constexpr rt::Selector<"isHidden", BOOL()> isHidden;
inline constexpr rt::Selector<"isVisible", BOOL()> isVisible;
inline constexpr rt::Selector<"itemArray", id()> itemArray;
inline constexpr rt::Selector<"itemAtIndex:", id(NSInteger)> itemAtIndex;
// Gives nil when no item has the title, where the index lookups give -1.
inline constexpr rt::Selector<"itemWithTitle:", id(id)> itemWithTitle;
inline constexpr rt::Selector<"keyEquivalent", id()> keyEquivalent;
// A set of bit flags for the modifier keys, to be tested with a bitwise AND; it has effect only
// together with the key equivalent's character.
inline constexpr rt::Selector<"keyEquivalentModifierMask", NSUInteger()> keyEquivalentModifierMask;
inline constexpr rt::Selector<"label", id()> label;
inline constexpr rt::Selector<"menu", id()> menu;
inline constexpr rt::Selector<"numberOfColumns", NSInteger()> numberOfColumns;
inline constexpr rt::Selector<"numberOfItems", NSInteger()> numberOfItems;
inline constexpr rt::Selector<"numberOfRows", NSInteger()> numberOfRows;
inline constexpr rt::Selector<"removeAllItems", void()> removeAllItems;
// Later items move down by one. To remove items 1 and 3, take 3 first; after removing 1, the old
// item 3 would be at 2.
inline constexpr rt::Selector<"removeItemAtIndex:", void(NSInteger)> removeItemAtIndex;
inline constexpr rt::Selector<"representedObject", id()> representedObject;
// Of a matrix and a table.
inline constexpr rt::Selector<"selectedRow", NSInteger()> selectedRow;
// The action goes to the target; with a nil target AppKit looks along the responder chain for an
// object that answers it.
inline constexpr rt::Selector<"setAction:", void(SEL)> setAction;
inline constexpr rt::Selector<"setContentView:", void(NSView*)> setContentView;
inline constexpr rt::Selector<"setContentViewController:", void(id)> setContentViewController;
// By AppKit's convention a delegate is not retained: whoever sets it keeps it alive and clears it
// before it goes away.
inline constexpr rt::Selector<"setDelegate:", void(id)> setDelegate;
inline constexpr rt::Selector<"setEditable:", void(BOOL)> setEditable;
inline constexpr rt::Selector<"setEnabled:", void(BOOL)> setEnabled;
inline constexpr rt::Selector<"setHidden:", void(BOOL)> setHidden;
inline constexpr rt::Selector<"setIdentifier:", void(id)> setIdentifier;
inline constexpr rt::Selector<"setImage:", void(id)> setImage;
inline constexpr rt::Selector<"setImageScaling:", void(NSImageScaling)> setImageScaling;
inline constexpr rt::Selector<"setKeyEquivalent:", void(id)> setKeyEquivalent;
inline constexpr rt::Selector<"setKeyEquivalentModifierMask:", void(NSUInteger)>
    setKeyEquivalentModifierMask;
inline constexpr rt::Selector<"setLabel:", void(id)> setLabel;
inline constexpr rt::Selector<"setMenu:", void(id)> setMenu;
inline constexpr rt::Selector<"setRepresentedObject:", void(id)> setRepresentedObject;
// An integer and not a BOOL, since buttons and menu items have three states: 0 is off, 1 is on and
// -1 is mixed.
inline constexpr rt::Selector<"setState:", void(NSInteger)> setState;
inline constexpr rt::Selector<"setTag:", void(NSInteger)> setTag;
inline constexpr rt::Selector<"setTarget:", void(id)> setTarget;
inline constexpr rt::Selector<"setTextColor:", void(NSColor*)> setTextColor;
inline constexpr rt::Selector<"setTitle:", void(id)> setTitle;
inline constexpr rt::Selector<"setToolTip:", void(id)> setToolTip;
inline constexpr rt::Selector<"setView:", void(id)> setView;
inline constexpr rt::Selector<"state", NSInteger()> state;
inline constexpr rt::Selector<"tag", NSInteger()> tag;
inline constexpr rt::Selector<"target", id()> target;
// Of text cells and fields, and NSColor's class side for the system's text colour.
inline constexpr rt::Selector<"textColor", NSColor*()> textColor;
inline constexpr rt::Selector<"title", id()> title;
inline constexpr rt::Selector<"toolbar", NSToolbar*()> toolbar;
inline constexpr rt::Selector<"toolTip", id()> toolTip;
inline constexpr rt::Selector<"update", void()> update;
// On a view controller this loads the view if it is not loaded yet, so asking for it can have side
// effects.
inline constexpr rt::Selector<"view", id()> view;
// Nil for a view that has not been put in a window.
inline constexpr rt::Selector<"window", id()> window;
}  // namespace sel
