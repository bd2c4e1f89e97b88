// karvelo-cli.exe beside others who write the same files, under Wine: another
// program that saves at random moments during runs, and two runs with
// different edits on the same files at once. Nothing may be lost without a
// word: every save of the other program either ends up in the final file or
// fails for that program, and every edit of a run either ends up in the file
// or the run names the file as failed.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "WinProcess.h"
#include "files/windows/Utf16.h"

namespace {

using test_support::Process;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::TempFolder;

std::filesystem::path Cli() { return test_support::ProgramFolder() / L"karvelo-cli.exe"; }

// One save of another program, by appending in place as an editor writing
// its buffer back does; a refusal by the system is a save that visibly
// failed.
bool AppendInPlace(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileW(files::ToUtf16(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool saved =
      SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  return CloseHandle(file) && saved;
}

// One save by writing a new file and renaming it over the old one, as
// editors that save safely do.
bool SaveByRename(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileW(files::ToUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string content(static_cast<std::size_t>(GetFileSize(file, nullptr)), '\0');
  DWORD got = 0;
  const bool read =
      ::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr) &&
      got == content.size();
  CloseHandle(file);
  if (!read) return false;
  const std::string saved = path + ".save";
  test_support::WriteFile(saved, content + text);
  if (MoveFileExW(files::ToUtf16(saved).c_str(), files::ToUtf16(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileW(files::ToUtf16(saved).c_str());
  return false;
}

std::string Page(std::size_t bytes) {
  std::string page = "<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n";
  while (page.size() < bytes) page += "<P ALIGN=center><FONT face=\"Arial\">Zeile</FONT></P>\r\n";
  return page;
}

// The other program saves a line with a FONT tag, so that every run has
// something to edit, while runs of `karvelo-cli.exe --remove-font` follow
// each other on the same page. A save that succeeded must be in the final
// file (its text without the tag); Karvelo must have replaced the file in
// some runs and refused the other program in some saves.
TEST(CliExeBesideAWriter, NoSaveIsLost) {
  TempFolder dir;
  const std::string page = dir / "big.html";
  test_support::WriteFile(page, Page(2 << 20));
  constexpr int kSaves = 1000;

  std::vector<int> saved, refused;
  std::atomic<bool> writer_done{false};
  std::thread writer([&] {
    std::mt19937 random(27);
    for (int i = 0; i < kSaves; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
      const std::string line = "<FONT>Sicherung " + std::to_string(i) + ".</FONT>\r\n";
      const bool ok = i % 4 == 3 ? SaveByRename(page, line) : AppendInPlace(page, line);
      (ok ? saved : refused).push_back(i);
    }
    writer_done = true;
  });
  int runs = 0, runs_done = 0;
  while (!writer_done) {
    Process run(Cli(), {"--remove-font", page});
    const ProcessResult result = run.Finish();
    ++runs;
    if (result.exit_code == 0) ++runs_done;
  }
  writer.join();

  const std::string final_text = ReadFile(page);
  int lost = 0;
  for (const int i : saved) {
    if (final_text.find("Sicherung " + std::to_string(i) + ".") == std::string::npos) {
      ++lost;
      std::printf("lost save %d (%s)\n", i, i % 4 == 3 ? "by rename" : "in place");
    }
  }
  std::printf("%d saves kept, %d refused, %d lost; %d runs, %d of them replaced the page\n",
              static_cast<int>(saved.size()), static_cast<int>(refused.size()), lost, runs,
              runs_done);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(runs_done, 0);
  EXPECT_GT(refused.size(), 0u) << "no save met a run";
  EXPECT_GT(saved.size(), 0u);
  EXPECT_TRUE(test_support::TemporaryFilesIn(dir.path()).empty());
}

// Two runs at once on the same pages, one removing FONT tags, the other
// ALIGN attributes. A page without a run's edit must be one that run names
// as failed.
TEST(CliExeTwoRunsAtOnce, NoEditIsLost) {
  TempFolder dir;
  constexpr int kRounds = 40, kPages = 4;
  std::string page;
  while (page.size() < (256 << 10)) page += "<FONT face=x><P ALIGN=center>x</P></FONT>\r\n";
  int lost = 0, both = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> pages;
    for (int i = 0; i < kPages; ++i) {
      pages.push_back(dir / ("r" + std::to_string(round) + "p" + std::to_string(i) + ".html"));
      test_support::WriteFile(pages.back(), page);
    }
    std::vector<std::string> font_args = {"--keep-going", "--remove-font"};
    std::vector<std::string> align_args = {"--keep-going", "--remove-align"};
    font_args.insert(font_args.end(), pages.begin(), pages.end());
    align_args.insert(align_args.end(), pages.rbegin(), pages.rend());
    Process fonts(Cli(), font_args);
    Process aligns(Cli(), align_args);
    const ProcessResult font_result = fonts.Finish();
    const ProcessResult align_result = aligns.Finish();
    for (const std::string& path : pages) {
      const std::string now = ReadFile(path);
      const bool has_font = now.find("<FONT") != std::string::npos;
      const bool has_align = now.find("ALIGN=") != std::string::npos;
      const bool font_failed = font_result.err.find(path) != std::string::npos;
      const bool align_failed = align_result.err.find(path) != std::string::npos;
      if (has_font && !font_failed) ++lost;
      if (has_align && !align_failed) ++lost;
      EXPECT_TRUE(now == page || now.size() < page.size()) << "a page made of both";
      both += !has_font && !has_align;
      refused += font_failed + align_failed;
    }
  }
  std::printf("%d of %d pages with both edits, %d refusals, %d edits lost\n", both,
              kRounds * kPages, refused, lost);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(both, 0);
  EXPECT_TRUE(test_support::TemporaryFilesIn(dir.path()).empty());
}

}  // namespace
