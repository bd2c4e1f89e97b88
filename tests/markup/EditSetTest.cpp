// The set of edits and the counts per edit (markup/EditSet.h).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/EditSet.h"

namespace {

using markup::Edit;
using markup::EditCounts;
using markup::EditSet;

// A set is read back through Contains in the order of kEdits, and the resulting list is compared
// with the expected one, along with size and empty. Since the walk follows kEdits, the list shows
// the run's order however the set was built. The remaining tests cover equality, the link between
// an edit and its index, and the arithmetic of the counts per edit.
std::vector<Edit> Members(EditSet set) {
  std::vector<Edit> members;
  for (const Edit edit : markup::kEdits)
    if (set.Contains(edit)) members.push_back(edit);
  return members;
}

struct SetCase {
  const char* name;
  EditSet set;
  std::vector<Edit> members;  // in the run's order
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class EditSetTable : public testing::TestWithParam<SetCase> {};

// The vectors are compared element by element, so a case must list its members in the order of
// kEdits. Comparing size as well catches a set that counts a repeated edit twice.
TEST_P(EditSetTable, HoldsExactlyItsMembers) {
  const SetCase& c = GetParam();
  EXPECT_EQ(Members(c.set), c.members);
  EXPECT_EQ(c.set.size(), c.members.size());
  EXPECT_EQ(c.set.empty(), c.members.empty());
}

// In the With case the set starts as {kRemoveFont}, With(..., false) empties it and With(...,
// true) adds kInsertStylesheet, which alone remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditSetTable,
    testing::Values(SetCase{"Empty", EditSet(), {}},
                    SetCase{"One", EditSet{Edit::kRemoveAlign}, {Edit::kRemoveAlign}},
                    SetCase{"ListedOutOfOrderComeInRunOrder",
                            EditSet{Edit::kInsertStylesheet, Edit::kRemoveFont},
                            {Edit::kRemoveFont, Edit::kInsertStylesheet}},
                    SetCase{"RepeatedCountsOnce",
                            EditSet{Edit::kRemoveStylesheet, Edit::kRemoveStylesheet},
                            {Edit::kRemoveStylesheet}},
                    SetCase{"All",
                            EditSet::All(),
                            {Edit::kRemoveFont, Edit::kRemoveAlign, Edit::kRemoveStylesheet,
                             Edit::kInsertStylesheet}},
                    SetCase{"AllButOne",
                            EditSet::All().Erase(Edit::kRemoveAlign),
                            {Edit::kRemoveFont, Edit::kRemoveStylesheet, Edit::kInsertStylesheet}},
                    SetCase{"WithTrueInsertsWithFalseErases",
                            EditSet{Edit::kRemoveFont}
                                .With(Edit::kRemoveFont, false)
                                .With(Edit::kInsertStylesheet, true),
                            {Edit::kInsertStylesheet}},
                    SetCase{"EraseOfAnAbsentEditChangesNothing",
                            EditSet{Edit::kRemoveFont}.Erase(Edit::kRemoveAlign),
                            {Edit::kRemoveFont}}),
    [](const testing::TestParamInfo<SetCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(EditSet, EqualByMembersOnly) {
  // The parentheses around the braces keep the preprocessor from splitting the macro's arguments
  // at the commas inside.
  EXPECT_EQ(EditSet({Edit::kRemoveFont, Edit::kRemoveAlign}),
            EditSet({Edit::kRemoveAlign, Edit::kRemoveFont}));
  EXPECT_NE(EditSet({Edit::kRemoveFont}), EditSet({Edit::kRemoveAlign}));
  EXPECT_NE(EditSet(), EditSet::All());
}

TEST(EditSet, EditsListEveryEnumeratorOnceInOrder) {
  // The position in kEdits must equal IndexOf, so a new edit has to stand in the list at the place
  // its index gives.
  for (std::size_t i = 0; i < markup::kEdits.size(); ++i)
    EXPECT_EQ(markup::IndexOf(markup::kEdits[i]), i);
  EXPECT_EQ(EditSet::All().size(), markup::kEditCount);
}

TEST(EditCounts, IndexedByEditZeroWhereNotListed) {
  EditCounts counts = {{Edit::kRemoveFont, 2}, {Edit::kInsertStylesheet, 1}};
  EXPECT_EQ(counts[Edit::kRemoveFont], 2u);
  EXPECT_EQ(counts[Edit::kRemoveAlign], 0u);
  EXPECT_EQ(counts[Edit::kRemoveStylesheet], 0u);
  EXPECT_EQ(counts[Edit::kInsertStylesheet], 1u);
  // Writing through the index changes the stored count: the total goes from 2 + 1 = 3 to 2 + 5 + 1
  // = 8.
  counts[Edit::kRemoveAlign] = 5;
  EXPECT_EQ(counts.Total(), 8u);
  EXPECT_EQ(EditCounts().Total(), 0u);
}

TEST(EditCounts, SumsEditByEdit) {
  EditCounts total = {{Edit::kRemoveFont, 2}};
  // Fonts add up to 2 + 3 = 5, and align, absent on the left, counts as 0 and becomes 1.
  total += EditCounts{{Edit::kRemoveFont, 3}, {Edit::kRemoveAlign, 1}};
  EXPECT_EQ(total, (EditCounts{{Edit::kRemoveFont, 5}, {Edit::kRemoveAlign, 1}}));
  EXPECT_NE(total, (EditCounts{{Edit::kRemoveFont, 5}}));
}

}  // namespace
