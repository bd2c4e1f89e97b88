// The preview window's text field: numbers in aligned columns, the marks,
// hunk headers and the missing-line-end note alone on their lines.
#include <gtest/gtest.h>

#include "win/PreviewWindow.h"
#include "window/Preview.h"

namespace {

using Kind = window::PreviewLine::Kind;

TEST(PreviewFieldText, AlignsNumbersToTheLargestAndMarksChanges) {
  window::Preview preview;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -9,3 +9,2 @@"},
                   {Kind::kSame, 9, 9, "<p>"},
                   {Kind::kRemoved, 10, 0, "<font>a</font>"},
                   {Kind::kAdded, 0, 10, "a"},
                   {Kind::kSame, 11, 11, "</p>"},
                   {Kind::kNoNewline, 0, 0, "\\ Kein Zeilenende am Dateiende"}};
  EXPECT_EQ(win::PreviewFieldText(preview),
            "@@ -9,3 +9,2 @@\r\n"
            " 9  9  <p>\r\n"
            "10    -<font>a</font>\r\n"
            "   10 +a\r\n"
            "11 11  </p>\r\n"
            "\\ Kein Zeilenende am Dateiende");
}

TEST(PreviewFieldText, NoLinesGiveAnEmptyField) {
  EXPECT_EQ(win::PreviewFieldText(window::Preview{}), "");
}

}  // namespace
