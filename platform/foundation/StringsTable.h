// A bundle's strings table: translations by key, read from the classic `.strings` text format
// (UTF-8, or UTF-16 with a byte-order mark) or from an XML property list of strings. A table that
// does not read as a whole is refused as a whole, so that a half-translated table never shows.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class StringsTable {
 public:
  using Entries = std::map<std::u16string, std::u16string, std::less<>>;

  // The table in `bytes`, or nothing when they do not read as one; then `errorLine` (if given)
  // receives the line, from 1, where the text stops making sense, or 0 for a property list.
  static std::optional<StringsTable> parse(std::string_view bytes,
                                           std::size_t* errorLine = nullptr);

  const std::u16string* find(std::u16string_view key) const;
  const Entries& entries() const { return entries_; }

 private:
  explicit StringsTable(Entries entries) : entries_(std::move(entries)) {}
  friend class StringsTableReader;

  Entries entries_;
};
