// Small value types shared by the ad network client interfaces.
#pragma once
#include <string>
#include <vector>

// What a request for an AdMob advert carries.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
};

// How a Plaza placement's show ended.
enum class ShowResult { Failed, Skipped, Finished };
