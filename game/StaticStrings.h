// Names of stored preferences and of the level-start analytics event; each holds its own name.
#pragma once

struct StaticStrings {
  static constexpr const char* M_Tutorial_Key = "M_Tutorial_Key";
  static constexpr const char* M_Tutorial_Lvl_Key = "M_Tutorial_Lvl_Key";
  static constexpr const char* First_Time_Tutorial_Complete_Key = "First_Time_Tutorial_Complete_Key";
  static constexpr const char* settingBtnTutorial_Key = "settingBtnTutorial_Key";
  static constexpr const char* LastLevel_key = "LastLevel_key";
  static constexpr const char* Event_Level_Num = "Event_Level_Num";
};
