// The debug log's file: bounded by rotation to one older file, the newest lines always kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/DebugLog.h"
#include "platform/StoreTestSupport.h"

namespace {

// Zeros pad the number to five digits, so all lines have the same length and the test can count in
// whole lines. Numbers must not exceed five digits, or the unsigned subtraction wraps.
std::string Line(int i) {
  std::string n = std::to_string(i);
  return "line " + std::string(5 - n.size(), '0') + n + " of the debug log";  // 26 characters
}

TEST(DebugLogFile, RotatesAtItsBoundKeepingOneOlderFile) {
  TempDir dir;
  const std::string path = dir / "tessaro.log";
  constexpr uint64_t kBound = 100;  // three 27-byte lines fit, a fourth does not
  DebugLog::SetQuiet(true);
  DebugLog::OpenFile(path, kBound);
  for (int i = 1; i <= 3; ++i) DebugLog::Log(Line(i));
  EXPECT_EQ(ReadBytes(path), Line(1) + "\n" + Line(2) + "\n" + Line(3) + "\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".1"));
  // The fourth line would pass the bound, so the full file becomes the ".1" file first and this
  // line starts a new one; a line is never split between the two.
  DebugLog::Log(Line(4));
  EXPECT_EQ(ReadBytes(path), Line(4) + "\n");
  EXPECT_EQ(ReadBytes(path + ".1"), Line(1) + "\n" + Line(2) + "\n" + Line(3) + "\n");
  for (int i = 5; i <= 50; ++i) {
    // Odd numbers go through Warn and even ones through Log, so both kinds count towards the same
    // bound.
    if (i % 2) DebugLog::Warn(Line(i));
    else DebugLog::Log(Line(i));
    // Checked after each line, since a later rotation would hide a file that had grown too large.
    ASSERT_LE(std::filesystem::file_size(path), kBound);
    ASSERT_LE(std::filesystem::file_size(path + ".1"), kBound);
  }
  const std::string newest = ReadBytes(path);
  EXPECT_EQ(newest.substr(newest.size() - Line(50).size() - 1), Line(50) + "\n");
  // Further rotations replace the older file, so no third one appears.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"tessaro.log", "tessaro.log.1"}));

  // A file opened again goes on from its size: the bound holds across runs.
  DebugLog::OpenFile(path, kBound);
  const uint64_t before = std::filesystem::file_size(path);
  for (int i = 51; i <= 60; ++i) DebugLog::Log(Line(i));
  EXPECT_LE(std::filesystem::file_size(path), kBound);
  EXPECT_NE(std::filesystem::file_size(path), before + 10 * 27);
  DebugLog::CloseFile();
  // The setting is shared by the whole process, so it is put back for later tests.
  DebugLog::SetQuiet(false);
  DebugLog::Log("after the file was closed");
  EXPECT_EQ(ReadBytes(path).find("after the file was closed"), std::string::npos);
}

TEST(DebugLogFile, ALibrarysOwnStandardErrorGoesToTheFileDuringTheCall) {
  TempDir dir;
  const std::string path = dir / "tessaro.log";
  DebugLog::OpenFile(path);
  DebugLog::StderrToLogDuring([] { std::fprintf(stderr, "ALSA-like complaint\n"); });
  std::fprintf(stderr, "after the call\n");
  std::fflush(stderr);
  DebugLog::Log("a debug line");
  DebugLog::CloseFile();
  // The exact match also shows that the debug line was added after the diverted text and not
  // written over it, and that "after the call" did not reach the file.
  EXPECT_EQ(ReadBytes(path), "ALSA-like complaint\na debug line\n") << "standard error is back after the call";
}

}  // namespace
