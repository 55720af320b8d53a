// Builds the dump line from the live game objects.
#include "app/Dump.h"

#include <nlohmann/json.hpp>

#include "aids/PowerUps.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/BoardPar.h"
#include "game/DailyBoard.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "persistence/ContinueLevel.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "services/Ads_Controller.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftsController.h"
#include "scene/LiveBehaviour.h"

using nlohmann::ordered_json;

namespace {
// A vector becomes a plain three-number array in the order x, y, z.
ordered_json Pos(const Vec3& v) { return ordered_json::array({v.x, v.y, v.z}); }

// The label is the text on the child at index 1. A null object, or a child without text, gives an
// empty string.
std::string Label(SceneObject* o) {
  SceneObject* l = o ? o->Child(1) : nullptr;
  return l && l->text ? l->text->text : std::string();
}

// Builds one entry per object that still exists. `withTile` adds the tag and the movement state;
// without it an entry holds only the label and the position.
ordered_json TileList(const std::vector<ObjRef>& list, bool withTile) {
  ordered_json arr = ordered_json::array();
  for (const ObjRef& r : list) {
    SceneObject* o = r.Get();
    // A reference that yields no object is skipped, so an entry's place in the array can differ
    // from its index in the source list.
    if (!o) continue;
    ordered_json t;
    t["label"] = Label(o);
    if (withTile) {
      t["tag"] = o->tag;
      t["pos"] = Pos(o->Position());
      if (auto* ts = o->GetBehaviour<TileScript>()) {
        t["initPos"] = Pos(ts->initPos);
        t["targetPos"] = Pos(ts->targetPos);
        t["isMoving"] = ts->isMoving;
        t["isPorting"] = ts->IsPorting();
      } else {
        // An object without a TileScript still gets the same four keys, so entries of one list
        // share one shape.
        t["initPos"] = nullptr;
        t["targetPos"] = nullptr;
        t["isMoving"] = false;
        t["isPorting"] = false;
      }
    } else {
      t["pos"] = Pos(o->Position());
    }
    arr.push_back(std::move(t));
  }
  return arr;
}
// Without an Ads_Controller its five keys are left out, while "card" is written either way and is
// null when there is no card.
ordered_json Ads(Engine& e) {
  ordered_json a;
  if (Ads_Controller* ads = Ads_Controller::instance) {
    a["CurrentInterstitialIndex"] = ads->CurrentInterstitialIndex;
    a["CurrentRewardedIndex"] = ads->CurrentRewardedIndex;
    a["interstitialNetwork"] = NetworkListName(ads->interstitialNetwork);
    a["rewardedNetwork"] = NetworkListName(ads->rewardedNetwork);
    a["RewardedCondition"] = RewardedName(ads->RewardedCondition);
  }
  const HouseAdNetwork* house = e.Adverts().Find<HouseAdNetwork>();
  const HouseAdNetwork::Card* card = house ? house->CurrentCard() : nullptr;
  // A card that exists but is not on screen yet is reported too; its "shown" field tells the two
  // apart.
  if (card) {
    a["card"] = {{"kind", card->kind == HouseAdNetwork::Kind::Interstitial ? "interstitial" : "rewarded"},
                 {"network", card->network},
                 {"shown", card->shown},
                 {"seconds", house->CardSeconds()}};
  } else {
    a["card"] = nullptr;
  }
  return a;
}
}  // namespace

namespace Dump {
std::string Line(Engine& e) {
  // An ordered_json keeps keys in the order they are first assigned, so moving these statements
  // changes the order of the fields in the line.
  ordered_json j;
  // The controller may be null. Each read of it falls back to a zero, false, "NONE" or an empty
  // array, so the keys stay present.
  GameController* gc = GameController::self;
  j["frame"] = e.FrameCount();
  // The cast makes this a floating-point division, which keeps fractions of a second.
  j["time"] = static_cast<double>(e.ScaledTicks()) / kTicksPerSecond;
  j["menu"] = MenuController::self ? MenuStateName(MenuController::self->selectedMenu) : "";
  j["coins"] = gc ? gc->Coins : 0;
  j["stoneBreakers"] = gc && gc->powerUps ? gc->powerUps->stoneBreakers : 0;
  j["portals"] = gc && gc->powerUps ? gc->powerUps->portals : 0;
  j["isReady"] = gc ? gc->isReady : false;
  j["MoveCount"] = gc ? gc->MoveCount : 0;
  j["lastLevel"] = gc ? gc->lastLevel : 0;
  j["levelType"] = gc ? LevelTypeName(gc->levelType) : "NONE";
  j["levelTime"] = gc ? gc->levelTime : 0.0f;
  j["allowedMoves"] = gc ? gc->allowedMoves : 0;
  j["levelCost"] = gc ? gc->levelCost : 0;
  j["rewardCoins"] = gc ? gc->rewardCoins : 0;
  j["hiddenField"] = Pos(InitializeLevel::hiddenField);
  if (std::optional<ContinueLevel::Board> b = ContinueLevel::Read(e.Prefs())) {
    ordered_json pieces = ordered_json::array();
    // One number holds both the cell and the broken flag. A value of kBroken + c, with c below
    // kBroken, comes out as cell c with broken true; plain c gives cell c with broken false.
    for (int p : b->pieces)
      pieces.push_back({{"cell", p % ContinueLevel::kBroken}, {"broken", p >= ContinueLevel::kBroken}});
    // Dividing by 1000.0 turns milliseconds into fractional seconds: 1500 becomes 1.5.
    j["continue"] = {{"level", b->level}, {"cells", b->cells},         {"empty", b->empty},
                     {"moves", b->moves}, {"movesLeft", b->movesLeft}, {"timeLeft", b->timeLeftMs / 1000.0},
                     {"pieces", pieces}};
  } else {
    j["continue"] = nullptr;
  }
  j["camera"] = {{"x", e.camera.position.x}, {"y", e.camera.position.y}, {"size", e.camera.orthographicSize}};
  // Starts as an object, so it prints as {} and not null when no named text is found.
  ordered_json texts = ordered_json::object();
  for (const auto& [name, ref] : e.NamedTexts())
    if (SceneObject* o = ref.Get(); o && o->text) texts[name] = o->text->text;
  j["texts"] = texts;
  ordered_json prefs = ordered_json::object();
  for (const auto& [k, v] : e.Prefs().All()) prefs[k] = v;
  j["prefs"] = prefs;
  j["moves"] = gc ? ordered_json(gc->moves) : ordered_json::array();
  BoardPar* par = LiveBehaviour<BoardPar>(e, "BoardPar");
  // Null stands both for no BoardPar and for a BoardPar whose par has no value.
  j["par"] = par && par->Par() ? ordered_json(*par->Par()) : ordered_json(nullptr);
  ordered_json stars = ordered_json::array();
  // Levels count from 1 and the array from 0, so the stars of level 5 are at index 4. A level with
  // nothing stored counts 0. Testing `gc` in the loop condition leaves the array empty without a
  // controller.
  for (int level = 1; gc && level <= gc->MAX_LEVEL; ++level) stars.push_back(e.Prefs().GetInt(BoardPar::StarsKey(level), 0));
  j["stars"] = stars;
  j["target"] = par && par->Target() ? ordered_json(*par->Target()) : ordered_json(nullptr);
  // Both keys are set to null first, and at most one is then replaced by the label of the marked
  // tile.
  j["bestMove"] = nullptr;
  j["goodMove"] = nullptr;
  // The index is checked against both ends before use, as it may be negative or lie past the tile
  // list. A mark other than Best goes under "goodMove".
  if (par && gc && par->MarkedTile() >= 0 && static_cast<size_t>(par->MarkedTile()) < gc->tiles.size())
    if (SceneObject* t = gc->tiles[static_cast<size_t>(par->MarkedTile())].Get())
      j[par->Mark() == BoardPar::MarkKind::Best ? "bestMove" : "goodMove"] = Label(t);
  if (DailyBoard* daily = LiveBehaviour<DailyBoard>(e, "DailyBoard")) {
    // One summary feeds all the fields below; a par or best without a value is written as null.
    const DailyBoard::Today t = daily->Summary();
    j["daily"] = {{"date", boardlogic::DateText(t.date)},
                  {"par", t.par ? ordered_json(*t.par) : ordered_json(nullptr)},
                  {"best", t.best ? ordered_json(*t.best) : ordered_json(nullptr)},
                  {"stars", t.stars},
                  {"streak", t.streak},
                  {"longestStreak", t.longestStreak},
                  {"solvedToday", t.solvedToday}};
  } else {
    j["daily"] = nullptr;
  }
  j["tiles"] = gc ? TileList(gc->tiles, true) : ordered_json::array();
  j["fixedTiles"] = gc ? TileList(gc->fixedTiles, true) : ordered_json::array();
  // Background cells are listed without the tag and movement fields.
  j["bgTiles"] = gc ? TileList(gc->bgTiles, false) : ordered_json::array();
  ordered_json gifts = ordered_json::object();
  GiftsController* timed = GiftsController::_instance;
  DailyGifts* calendar = DailyGifts::_Instance;
  // This countdown belongs to the timed gifts; "dailyRemainingTime" below is the calendar's.
  // Either is also 0 when its controller does not exist.
  gifts["remainingTime"] = timed ? timed->remainingTime : 0;
  gifts["isActivated"] = timed ? timed->isActivated : false;
  gifts["RandomGiftNo"] = timed ? timed->RandomGiftNo : 0;
  gifts["day"] = calendar ? calendar->day : 0;
  gifts["GiftIsReady"] = calendar ? calendar->GiftIsReady : false;
  gifts["dailyRemainingTime"] = calendar ? calendar->remainingTime : 0;
  gifts["dailyRewardOffered"] = gc && gc->btnDailyReward ? gc->btnDailyReward->ActiveSelf() : false;
  j["gifts"] = gifts;
  j["shown"] = e.Dialogs().Shown();
  // The button is read without a null test, so this relies on FocusedButton returning only objects
  // that carry one.
  if (SceneObject* f = e.FocusedButton())
    j["focus"] = {{"name", f->name}, {"operation", f->button->operation},
                  {"argument", f->button->argument ? ordered_json(*f->button->argument) : ordered_json(nullptr)}};
  else
    j["focus"] = nullptr;
  ordered_json log = ordered_json::array();
  if (MessageLOG::_instance) {
    std::string lines = MessageLOG::_instance->TakeNewLines();
    size_t start = 0;
    // Splits at line feeds: "a\nb" gives "a" and "b". A closing line feed adds no empty entry,
    // because `start` then equals the size, but an empty line in the middle is kept as an empty
    // string.
    while (start < lines.size()) {
      size_t nl = lines.find('\n', start);
      if (nl == std::string::npos) nl = lines.size();
      log.push_back(lines.substr(start, nl - start));
      start = nl + 1;
    }
  }
  j["log"] = log;
  j["ads"] = Ads(e);
  ordered_json analytics = ordered_json::array();
  for (const AnalyticsEvent& ev : e.AnalyticsOut().TakeNew())
    analytics.push_back({{"service", ev.service}, {"name", ev.name}, {"value", ev.value}});
  j["analytics"] = analytics;
  ordered_json notes = ordered_json::array();
  for (const ScheduledNotification& n : e.Notifications().Pending())
    notes.push_back({{"delay", n.delaySeconds}, {"title", n.title}, {"message", n.message}});
  j["notifications"] = notes;
  // An indent of -1 keeps everything on one line, and line feeds inside strings are escaped.
  // Non-ASCII text is written as it is, and the replace handler substitutes invalid UTF-8, where
  // the default handler would throw and lose the whole dump.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace Dump
