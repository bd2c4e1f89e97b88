// Pages that break the shapes the scans expect, made large (8 MiB, one line
// where it matters): constructs left open to the end, NUL bytes, server code
// whose end stands in a string, a script tag inside a comment. The warnings
// scan, the markup-only edits and the plain edits must end on each with the
// counts the page's pieces give; a scan that walks back or forth per match
// would not end here in reasonable time.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "markup/EditWarnings.h"
#include "markup/MarkupEdits.h"
#include "markup/MarkupOnlyEdits.h"

namespace {

using markup::Edit;
using markup::WarningPlace;
using namespace std::string_literals;

constexpr std::size_t kSize = 8 * 1024 * 1024;

struct Case {
  const char* name;
  std::string head;  // once, at the start
  std::string unit;  // repeated to kSize bytes
  // Per unit: the warnings of the FONT and ALIGN edits (all in one place),
  // and the FONT tags and ALIGN attributes the markup-only edits remove.
  std::size_t warnings;
  WarningPlace place;
  std::size_t fonts_in_markup, aligns_in_markup;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostileInput : public testing::TestWithParam<Case> {};

TEST_P(HostileInput, ScansEndWithThePiecesCounts) {
  const Case& c = GetParam();
  std::string page = c.head;
  std::size_t units = 0;
  while (page.size() + c.unit.size() <= kSize) {
    page += c.unit;
    ++units;
  }

  const auto warnings = markup::FindEditWarnings(page, {Edit::kRemoveFont, Edit::kRemoveAlign});
  ASSERT_EQ(warnings.size(), c.warnings * units);
  for (const markup::EditWarning& w : warnings) ASSERT_EQ(w.place, c.place) << w.offset;
  if (!warnings.empty() && page.find('\n') == std::string::npos) {
    EXPECT_EQ(warnings.back().line, 1u);
    EXPECT_EQ(warnings.back().column, warnings.back().offset + 1);
  }

  std::string only = page;
  EXPECT_EQ(markup::RemoveFontTagsInMarkup(only), c.fonts_in_markup * units);
  EXPECT_EQ(markup::RemoveAlignAttributesInMarkup(only), c.aligns_in_markup * units);

  std::string plain = page;
  markup::RemoveFontTags(plain);
  markup::RemoveAlignAttributes(plain);
  EXPECT_LE(plain.size(), page.size());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileInput,
    testing::Values(
        Case{"UnclosedCommentToTheEnd", "<!-- ", "<font> ", 1, WarningPlace::kComment, 0, 0},
        Case{"UnclosedScriptToTheEnd", "<script>", "a.align=1; ", 1, WarningPlace::kScript, 0, 0},
        Case{"ScriptInsideACommentIsComment", "<!-- <script> -->", "ALIGN=x ", 1,
             WarningPlace::kText, 0, 0},
        Case{"PhpEndInAStringEndsTheCode", "", "<?php $s = \"?>\"; ?><font>", 0,
             WarningPlace::kText, 1, 0},
        Case{"NulBytesAroundMarkup", "", "\0<font>\0<P ALIGN=x>\0"s, 0, WarningPlace::kText, 1, 1},
        Case{"OneLineOfRunningText", "", "x ALIGN=y ", 1, WarningPlace::kText, 0, 0},
        Case{"OneTagLeftOpenWithQuotedValues", "<P ", "ALIGN=\"a b\" ", 1, WarningPlace::kCutValue,
             0, 1},
        Case{"ApostropheValueLeftOpen", "<P TITLE='", "ALIGN=\" ", 1, WarningPlace::kAttributeValue,
             0, 0},
        Case{"ServerCodeLeftOpen", "<?php ", "echo '<font>'; ", 1, WarningPlace::kServerCode, 0,
             0}),
    [](const testing::TestParamInfo<Case>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
