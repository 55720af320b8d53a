// The keyboard's focus ring over the reachable buttons, and its picture.
#include "platform/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/Drawings.h"
#include "platform/Engine.h"
#include "platform/HitTests.h"
#include "platform/Outlines.h"

namespace {
constexpr const char* kRingPicture = "focusRing";
// The ring stands this far (canvas pixels) outside the button's edge on every side.
constexpr float kMargin = 14;
// Buttons whose centres are this close in height read as one row.
constexpr float kRowTolerance = 24;
constexpr int kWatchFrames = 60;

bool Has(const std::vector<std::string>& keys, const char* k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

// A light band inside a dark one: it shows on light cards and dark backdrops alike. One picture
// for each corner radius (design units; negative for as round as the box allows), so that the
// ring follows the corners of the button it surrounds.
std::string RingPicture(float corner) {
  const int r = corner < 0 ? -1 : static_cast<int>(std::lround(corner));
  const std::string name = r < 0 ? std::string(kRingPicture) : std::string(kRingPicture) + ":" + std::to_string(r);
  if (Drawings::Find(name)) return name;
  Drawing d;
  d.draw = [r](Painter& p, const PaintBox& f, Rgba tint) {
    const float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
    const float inset = 6 * f.unit;
    if (hw <= inset || hh <= inset) return;
    const float round = std::min(hw, hh) - inset;
    const float rad = r < 0 ? round : std::clamp(static_cast<float>(r) * f.unit - inset, 0.0f, round);
    const int seg = std::clamp(static_cast<int>(rad * 0.3f), 4, 18);
    auto pts = f.MapPixels(Outlines::RoundRect(-hw + inset, -hh + inset, hw - inset, hh - inset, rad, seg));
    p.Polyline(pts, std::max(4.0f, 14 * f.unit), {0.04f, 0.05f, 0.08f, 0.85f * tint.a}, true);
    p.Polyline(pts, std::max(2.5f, 8 * f.unit), tint, true);
  };
  d.cacheable = true;
  Drawings::Register(name, d);
  return name;
}

const Drawing* PictureOf(const SceneObject* o) { return o && o->sprite ? Drawings::Find(o->sprite->sprite) : nullptr; }
}  // namespace

std::vector<SceneObject*> FocusRing::Reachable(SceneObject* canvas, Vec3 lo, Vec3 hi) {
  std::vector<SceneObject*> buttons;
  if (!canvas) return buttons;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    if (o->button && o->rect && HitTests::IsButtonUsable(o)) buttons.push_back(o);
    for (auto& c : o->Children()) visit(c.get());
  };
  visit(canvas);
  std::vector<SceneObject*> out;
  for (SceneObject* b : buttons) {
    const Vec3 c = b->Position();
    if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y) continue;
    if (HitTests::OwningButton(HitTests::UiHit(canvas, c)) == b) out.push_back(b);
  }
  // Reading order by what the eye sees of each button. Rows first: from the top, a row takes
  // every button within the tolerance of its first (highest) one, so that a chain of slightly
  // lower neighbours never runs two rows together; then left to right within each row.
  std::vector<std::pair<Vec3, SceneObject*>> seen;
  for (SceneObject* b : out) seen.emplace_back(OutlineOf(b).centre, b);
  std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
  for (size_t row = 0; row < seen.size();) {
    size_t end = row + 1;
    while (end < seen.size() && seen[row].first.y - seen[end].first.y <= kRowTolerance) ++end;
    std::stable_sort(seen.begin() + static_cast<std::ptrdiff_t>(row), seen.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    row = end;
  }
  out.clear();
  for (auto& [pos, b] : seen) out.push_back(b);
  return out;
}

FocusRing::Outline FocusRing::OutlineOf(SceneObject* b) {
  Outline o;
  if (!b || !b->rect) return o;
  auto boxOf = [](SceneObject* x, Outline& into) {
    const Vec3 s = x->LossyScale();
    into.centre = x->Position();
    into.width = x->rect->width * std::fabs(s.x);
    into.height = x->rect->height * std::fabs(s.y);
    const Drawing* d = PictureOf(x);
    into.corner = d && d->corner >= 0 ? d->corner * std::min(std::fabs(s.x), std::fabs(s.y)) : -1;
  };
  boxOf(b, o);
  const Drawing* own = PictureOf(b);
  if (!own || !own->blank) return o;
  // The shown children's box, with the corners of the first of them.
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, corner = -1;
  for (auto& c : b->Children()) {
    SceneObject* child = c.get();
    if (!child->ActiveSelf() || !child->rect || !child->sprite) continue;
    const Drawing* d = PictureOf(child);
    if (d && d->blank) continue;
    Outline part;
    boxOf(child, part);
    const float l = part.centre.x - part.width / 2, r = part.centre.x + part.width / 2;
    const float bt = part.centre.y - part.height / 2, t = part.centre.y + part.height / 2;
    if (!any) {
      x0 = l, x1 = r, y0 = bt, y1 = t, corner = part.corner;
    } else {
      x0 = std::min(x0, l), x1 = std::max(x1, r), y0 = std::min(y0, bt), y1 = std::max(y1, t);
    }
    any = true;
  }
  if (!any) return o;
  o.centre = {(x0 + x1) / 2, (y0 + y1) / 2, o.centre.z};
  o.width = x1 - x0;
  o.height = y1 - y0;
  o.corner = corner;
  return o;
}

SceneObject* FocusRing::Nearest(SceneObject* from, Vec3 d, const std::vector<SceneObject*>& candidates) {
  if (!from) return nullptr;
  const Vec3 p = OutlineOf(from).centre;
  SceneObject* best = nullptr;
  float bestScore = 0;
  for (SceneObject* c : candidates) {
    if (c == from) continue;
    const Vec3 q = OutlineOf(c).centre;
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float along = dx * d.x + dy * d.y;
    const float across = std::fabs(dx * d.y - dy * d.x);
    // Only what lies more that way than sideways: Down from a row never lands in the same row.
    if (along <= kRowTolerance * 0.5f || across > along * 2.5f) continue;
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

SceneObject* FocusRing::Focused() const { return active_ ? focused_.Get() : nullptr; }

SceneObject* FocusRing::Step(Engine& e, const std::vector<std::string>& keys, bool pointerUsed) {
  if (pointerUsed) {
    active_ = false;
    focused_ = {};
    Hide();
    return nullptr;
  }
  const bool next = Has(keys, "tab"), back = Has(keys, "shift+tab");
  const bool left = Has(keys, "left"), right = Has(keys, "right"), up = Has(keys, "up"), down = Has(keys, "down");
  const bool press = Has(keys, "enter") || Has(keys, "space");
  const bool nav = next || back || left || right || up || down;
  if (!active_ && !nav) return nullptr;
  SceneObject* f = focused_.Get();
  const DialogStack::Layer* top = e.Dialogs().TopOpen();
  SceneObject* topDialog = top ? top->panel.Get() : nullptr;
  const bool dialogChanged = topDialog != topDialog_.Get();
  topDialog_ = topDialog;
  if (nav || press || watchFrames_ > 0 || dialogChanged || !HitTests::IsButtonUsable(f)) {
    // Screen y grows downwards, canvas y upwards.
    const Vec3 a = e.ScreenToCanvas({0, static_cast<float>(e.ScreenHeight()), 0});
    const Vec3 z = e.ScreenToCanvas({static_cast<float>(e.ScreenWidth()), 0, 0});
    const std::vector<SceneObject*> cands =
        Reachable(e.Canvas(), {std::min(a.x, z.x), std::min(a.y, z.y), 0}, {std::max(a.x, z.x), std::max(a.y, z.y), 0});
    auto at = std::find(cands.begin(), cands.end(), f);
    if (at == cands.end()) f = nullptr;
    if (nav && active_ && f) {
      const size_t i = static_cast<size_t>(at - cands.begin());
      if (next) f = cands[(i + 1) % cands.size()];
      if (back) f = cands[(i + cands.size() - 1) % cands.size()];
      const Vec3 dir = left ? Vec3(-1, 0, 0) : right ? Vec3(1, 0, 0) : up ? Vec3(0, 1, 0) : Vec3(0, -1, 0);
      if (left || right || up || down)
        if (SceneObject* n = Nearest(f, dir, cands)) f = n;
    } else if (!f && !cands.empty()) {
      // The first key shows the ring on the first button. A screen that changed under the ring
      // gets it on its button nearest to where the ring was: the eye is still there.
      f = cands.front();
      if (active_) {
        float best = 0;
        for (SceneObject* c : cands) {
          const float d = Vec3::Distance(c->Position(), lastPos_);
          if (c == cands.front() || d < best) {
            best = d;
            f = c;
          }
        }
      }
    }
    if (nav) active_ = true;
    watchFrames_ = nav || press ? kWatchFrames : watchFrames_ - 1;
  }
  focused_ = f;
  if (f) lastPos_ = f->Position();
  if (f)
    Place(e, f);
  else
    Hide();
  return press && f && !nav ? f : nullptr;
}

void FocusRing::Place(Engine& e, SceneObject* b) {
  SceneObject* canvas = e.Canvas();
  SceneObject* ring = ring_.Get();
  if (!ring) {
    ring = e.CreateUi("FocusRing", canvas);
    ring->sprite = SpriteRenderer{kRingPicture, Color::Rgb(255, 214, 92), 0};
    ring_ = ring;
  }
  // Drawn after everything else on the canvas; it takes no input, so taps pass through it.
  if (ring->SiblingIndex() != canvas->ChildCount() - 1) ring->SetAsLastSibling();
  const Outline o = OutlineOf(b);
  const std::string picture = RingPicture(o.corner < 0 ? -1 : o.corner + kMargin);
  if (ring->sprite->sprite != picture) ring->sprite->sprite = picture;
  ring->rect->width = o.width + 2 * kMargin;
  ring->rect->height = o.height + 2 * kMargin;
  ring->localScale = {1, 1, 1};
  ring->SetPosition(o.centre);
  if (!ring->ActiveSelf()) ring->SetActive(true);
}

void FocusRing::Hide() {
  if (SceneObject* ring = ring_.Get(); ring && ring->ActiveSelf()) ring->SetActive(false);
}
