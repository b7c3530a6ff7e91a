/*
 * Lays out one message in a fixed-size window: a title, four header lines, a separator and the
 * opening lines of the body. The constructor does it all in one pass, measuring the translated
 * names first so that every value starts at the same x. The heights are constants built from one
 * another, with y counted from the bottom as AppKit does. The date comes from viewerHeaderDate;
 * the other values come straight from the message.
 */
#include "host/viewer/MessageViewerWindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "host/bundles/HostStrings.h"
#include "host/viewer/MessageViewer.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

constexpr CGFloat width = 640;
constexpr CGFloat margin = 16;
constexpr CGFloat headerLineHeight = 20;
// The names' column is as wide as the widest name in the person's language, and never narrower.
constexpr CGFloat leastLabelWidth = 64;
constexpr CGFloat bodyHeight = 220;
// A viewer opens on the top of a message; the rest is a scroll away.
constexpr int bodyLinesShown = 12;

// Each header's field name, and its label in English.
struct HeaderName {
  const char* field;
  const char* label;
};
constexpr HeaderName headerNames[] = {{"From", "From:"}, {"To", "To:"}, {"Subject", "Subject:"}};
constexpr const char* dateLabel = "Date:";
constexpr int headerLines = 4;  // the three above and the date
// 16 + 4 * 20 + 16 = 112 points, which with the body's 220 makes a window 332 high. Another header
// line needs headerLines raised too, or it runs down into the body.
constexpr CGFloat headerHeight = margin + headerLines * headerLineHeight + margin;
constexpr CGFloat height = headerHeight + bodyHeight;

// The frame may be empty: addHeaderLine gives a value field its real one later, and labelWidth
// needs none because it asks only for the cell's size.
rt::Ref<NSTextField> label(NSRect frame, NSLineBreakMode lineBreakMode) {
  auto field = rt::make<NSTextField>(sel::initWithFrame, frame);
  sel::setEditable(field, NO);
  sel::setBezeled(field, NO);
  sel::setDrawsBackground(field, NO);
  rt::cast<NSTextFieldCell>(sel::cell(field))->setLineBreakMode(lineBreakMode);
  return field;
}

CGFloat labelWidth() {
  CGFloat widest = leastLabelWidth;
  // One field, never added to a window, measures each name in turn.
  auto measure = label({}, NSLineBreakByClipping);
  for (const char* name :
       {headerNames[0].label, headerNames[1].label, headerNames[2].label, dateLabel}) {
    sel::setStringValue(measure, hostText(name));
    // Rounded up, as a column even a fraction of a point too narrow would clip the widest name.
    widest = std::max(widest, std::ceil(sel::cellSize(sel::cell(measure)).width));
  }
  return widest;
}

// The names stand right-aligned in grey before their values, as in a mail header.
void addHeaderLine(NSView* content, int line, CGFloat labelWidth, const char* name,
                   rt::Ref<NSTextField> value) {
  CGFloat y = height - margin - (line + 1) * headerLineHeight;
  auto nameField =
      label(NSMakeRect(margin, y, labelWidth, headerLineHeight), NSLineBreakByClipping);
  sel::setStringValue(nameField, hostText(name));
  sel::setAlignment(nameField, NSRightTextAlignment);
  sel::setTextColor(nameField, sel::grayColor(NSColor::classObject()));
  sel::addSubview(content, nameField.get());
  // With the narrowest name column the value starts at 16 + 64 + 8 = 88 and is 640 - 88 - 16 = 536
  // wide.
  CGFloat x = margin + labelWidth + 8;
  sel::setFrame(value, NSMakeRect(x, y, width - x - margin, headerLineHeight));
  sel::addSubview(content, value.get());
}

// Splits at line feeds and drops the carriage return that mail lines carry before them, so
// "a\r\nb\r\n" becomes "a\nb". The newline goes before every line but the first, which leaves none
// at the end; an empty text stays empty.
std::string firstLines(const std::string& text) {
  std::istringstream lines(text);
  std::string shown, line;
  for (int n = 0; n < bodyLinesShown && std::getline(lines, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    shown += (n ? "\n" : "") + line;
  }
  return shown;
}

}  // namespace

MessageViewerWindow::MessageViewerWindow(Message* message) {
  NSRect content = NSMakeRect(0, 0, width, height);
  window_ = rt::make<NSWindow>(sel::initWithContentRect_styleMask_backing_defer, content,
                               NSTitledWindowMask, NSBackingStoreBuffered, NO);
  NSString* subject = message->subject();
  sel::setTitle(window_, toUTF8(subject).empty() ? hostText("(No Subject)") : subject);
  auto view = rt::make<NSView>(sel::initWithFrame, content);
  sel::setContentView(window_, view.get());

  int line = 0;
  // Measured once for all lines, so that the names and the values line up.
  CGFloat namesWidth = labelWidth();
  for (const HeaderName& name : headerNames) {
    auto value = label({}, NSLineBreakByTruncatingTail);
    sel::setStringValue(
        value, NSString::make(message->headerFields()->firstValue(name.field).value_or("")));
    // Compared as a string_view because == on two char pointers would compare addresses.
    if (std::string_view(name.field) == "Subject")
      sel::setFont(value, NSFont::boldSystemFont(sel::systemFontSize(NSFont::classObject())));
    addHeaderLine(view, line++, namesWidth, name.label, value);
  }
  dateField_ = label({}, NSLineBreakByTruncatingTail);
  // Set as attributed text so that the date keeps the font and colour it comes with, including
  // what a hook gave it.
  sel::setAttributedStringValue(dateField_, viewerHeaderDate(message));
  // The loop has left line at 3, the last of the four header lines.
  addHeaderLine(view, line, namesWidth, dateLabel, dateField_);

  auto separator = rt::make<NSBox>(sel::initWithFrame, NSMakeRect(0, bodyHeight, width, 1));
  sel::setBoxType(separator, NSBoxSeparator);
  sel::addSubview(view, separator.get());

  // 608 by 188 points: the body area less a margin on each side.
  bodyField_ = label(NSMakeRect(margin, margin, width - 2 * margin, bodyHeight - 2 * margin),
                     NSLineBreakByWordWrapping);
  // A message without a body text shows an empty field.
  sel::setStringValue(bodyField_, NSString::make(firstLines(message->bodyText().value_or(""))));
  sel::addSubview(view, bodyField_.get());
}

}  // namespace host
