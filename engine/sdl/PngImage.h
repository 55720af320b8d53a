// Reading a PNG back as plain RGB pixels (screenshot checks).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row-major, 3 bytes a pixel
  struct Px {
    int r = 0, g = 0, b = 0;
  };
  Px At(int x, int y) const;  // out of range reads black
};

// False (and a log line) when the file cannot be read as an image.
bool LoadPng(const std::string& path, RgbImage& out);
