// -----------------------------------------------------------------------------
// File: EditSet.h
// -----------------------------------------------------------------------------
//
// The markup edits by name (`markup::Edit`), a set of them (`markup::EditSet`)
// and a count per edit (`markup::EditCounts`). What each edit does is in
// MarkupEdits.h; what the rest of the program knows of each (its progress
// text, its count's nouns, its option, its check box) is one row of
// batch/EditTable.h.
//
// `kEdits` lists every edit in the run's fixed order; code that goes through
// the edits goes through it, so that a new edit is one more enumerator here
// and one more row there:
//
//   for (const markup::Edit edit : markup::kEdits)
//     if (chosen.Contains(edit)) ...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace markup {

// The edits, in the order a run applies them.
enum class Edit : std::uint8_t {
  kRemoveFont,        // RemoveFontTags
  kRemoveAlign,       // RemoveAlignAttributes
  kRemoveStylesheet,  // RemoveStylesheetLink
  kInsertStylesheet,  // InsertStylesheetLink
};

inline constexpr std::size_t kEditCount = 4;

// Every edit, in the run's order.
inline constexpr std::array<Edit, kEditCount> kEdits = {
    Edit::kRemoveFont, Edit::kRemoveAlign, Edit::kRemoveStylesheet, Edit::kInsertStylesheet};

// The position of `edit` in kEdits (0-based).
constexpr std::size_t IndexOf(Edit edit) { return static_cast<std::size_t>(edit); }
static_assert(IndexOf(kEdits.back()) == kEditCount - 1, "kEdits lists the enumerators in order");

// -----------------------------------------------------------------------------
// EditSet
// -----------------------------------------------------------------------------
//
// A set of edits: a small value type (one byte), cheap to copy and compare.
// The empty set chooses no edit.
//
// Example:
//
//   markup::EditSet chosen = {markup::Edit::kRemoveFont, markup::Edit::kRemoveAlign};
//   chosen.Contains(markup::Edit::kRemoveFont)        // true
//   chosen.Contains(markup::Edit::kInsertStylesheet)  // false
//   chosen.size()                                     // 2
//   chosen.Erase(markup::Edit::kRemoveFont).size()    // 1
//   markup::EditSet().empty()                         // true
//   markup::EditSet::All().size()                     // kEditCount
//   markup::EditSet().With(markup::Edit::kRemoveAlign, true) ==
//       markup::EditSet{markup::Edit::kRemoveAlign}       // true
class EditSet {
 public:
  // The empty set.
  constexpr EditSet() = default;
  // The set of the edits listed; a repeated edit counts once.
  constexpr EditSet(std::initializer_list<Edit> edits) {
    for (const Edit edit : edits) Insert(edit);
  }

  // Every edit.
  static constexpr EditSet All() {
    EditSet all;
    for (const Edit edit : kEdits) all.Insert(edit);
    return all;
  }

  constexpr bool Contains(Edit edit) const { return (bits_ & Bit(edit)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  // The number of edits in the set.
  constexpr std::size_t size() const {
    std::size_t n = 0;
    for (const Edit edit : kEdits) n += Contains(edit) ? 1 : 0;
    return n;
  }

  // Adds, removes, or adds or removes by `chosen`; each returns the set.
  constexpr EditSet& Insert(Edit edit) {
    bits_ = static_cast<std::uint8_t>(bits_ | Bit(edit));
    return *this;
  }
  constexpr EditSet& Erase(Edit edit) {
    bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(edit));
    return *this;
  }
  constexpr EditSet& With(Edit edit, bool chosen) { return chosen ? Insert(edit) : Erase(edit); }

  friend constexpr bool operator==(EditSet, EditSet) = default;

 private:
  static constexpr std::uint8_t Bit(Edit edit) {
    return static_cast<std::uint8_t>(1u << IndexOf(edit));
  }
  std::uint8_t bits_ = 0;
};

// -----------------------------------------------------------------------------
// EditCounts
// -----------------------------------------------------------------------------
//
// How many changes each edit made to one text (or to many, summed), indexed
// by the edit. What counts as one change is in EditCounts.h. All zero when
// made.
//
// Example:
//
//   markup::EditCounts counts = {{markup::Edit::kRemoveFont, 2}};
//   counts[markup::Edit::kRemoveFont]   // 2
//   counts[markup::Edit::kRemoveAlign]  // 0
//   counts[markup::Edit::kRemoveAlign] = 3;
//   counts.Total()                      // 5
//   counts += counts;  counts.Total()   // 10
class EditCounts {
 public:
  struct Entry {
    Edit edit;
    std::size_t count;
  };

  // All zero.
  constexpr EditCounts() = default;
  // The counts listed, every other zero; a repeated edit takes the last.
  constexpr EditCounts(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) (*this)[entry.edit] = entry.count;
  }

  constexpr std::size_t& operator[](Edit edit) { return counts_[IndexOf(edit)]; }
  constexpr std::size_t operator[](Edit edit) const { return counts_[IndexOf(edit)]; }

  // The changes of every edit together.
  constexpr std::size_t Total() const {
    std::size_t total = 0;
    for (const std::size_t count : counts_) total += count;
    return total;
  }

  // Adds each edit's count of `other` to this one's.
  constexpr EditCounts& operator+=(const EditCounts& other) {
    for (std::size_t i = 0; i < kEditCount; ++i) counts_[i] += other.counts_[i];
    return *this;
  }

  friend constexpr bool operator==(const EditCounts&, const EditCounts&) = default;

 private:
  std::array<std::size_t, kEditCount> counts_{};
};

}  // namespace markup
