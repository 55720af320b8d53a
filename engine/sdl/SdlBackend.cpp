// The window backend: an SDL window that feeds input to the engine, steps it and draws it.
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Shapes.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/WindowSystem.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {

// Pictures are pixel buffers from tens of kilobytes to a screenful that come and go (faces made
// and let go, texts, the back layer, the copies a turn or a scale makes). glibc raises its
// threshold for a mapping of their own past every large buffer freed, so the next ones land in
// the heap, where their pages stay with the process after they are freed; with the threshold
// fixed, every large buffer is mapped on its own and handed back whole when it is freed. (A
// session makes a few hundred of them: the mapping calls cost nothing to speak of.)
void MapLargeBuffersApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(SdlBackend::kLargeBuffer));
#endif
}

// The engine's name of a key: the keypad digits as "kp7", letters as "q", Ctrl with a letter as
// "ctrl+z", and "tab", "enter", "space", "left", "right", "up", "down"; "" for any other key.
// The keypad reads as digits whatever the Num Lock state, which SDL reports as other keys.
std::string KeyName(const SDL_Keysym& k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
    std::string letter(1, static_cast<char>('a' + (k.sym - SDLK_a)));
    return ctrl ? "ctrl+" + letter : letter;
  }
  if (ctrl) return "";
  switch (k.scancode) {
    case SDL_SCANCODE_KP_1: return "kp1";
    case SDL_SCANCODE_KP_2: return "kp2";
    case SDL_SCANCODE_KP_3: return "kp3";
    case SDL_SCANCODE_KP_4: return "kp4";
    case SDL_SCANCODE_KP_5: return "kp5";
    case SDL_SCANCODE_KP_6: return "kp6";
    case SDL_SCANCODE_KP_7: return "kp7";
    case SDL_SCANCODE_KP_8: return "kp8";
    case SDL_SCANCODE_KP_9: return "kp9";
    case SDL_SCANCODE_KP_ENTER: return "enter";
    default: break;
  }
  switch (k.sym) {
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? "shift+tab" : "tab";
    case SDLK_RETURN: return "enter";
    case SDLK_SPACE: return "space";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    default: return "";
  }
}

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
// A stall (a dragged window, a debugger) must not make every timer and tween jump ahead.
constexpr int64_t kMaxFrameTicks = kTicksPerSecond / 10;
constexpr int kMinWindow = 200, kMaxWindow = 16384;
// After this many frames with no redraw and no input the loop waits for input instead of
// stepping at 60 Hz, for at most kIdleWaitMs: nothing animates, so nothing is missed but a
// little lateness of timers, which step by the real elapsed time anyway.
constexpr int kIdleAfterFrames = 30;
constexpr int kIdleWaitMs = 50;

bool Has(const char* var) {
  const char* v = std::getenv(var);
  return v && *v;
}

struct WindowState {
  int x = 0, y = 0, w = 0, h = 0;
};

bool ParseWindowState(const std::string& text, WindowState& out) {
  std::istringstream in(text);
  WindowState s;
  if (!(in >> s.x >> s.y >> s.w >> s.h)) return false;
  if (s.w < kMinWindow || s.h < kMinWindow || s.w > kMaxWindow || s.h > kMaxWindow) return false;
  if (std::abs(s.x) > 100000 || std::abs(s.y) > 100000) return false;
  out = s;
  return true;
}

// A remembered position is used only when a good part of the window lands on a display
// (a monitor that was unplugged since would otherwise leave the window out of sight).
bool OnSomeDisplay(const WindowState& s) {
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    SDL_Rect w{s.x, s.y, s.w, s.h}, hit;
    if (SDL_IntersectRect(&b, &w, &hit) && hit.w >= 64 && hit.h >= 64) return true;
  }
  return false;
}

}  // namespace

struct SdlBackend::Impl {
  // Hooked into the engine's draw phase: redraws only when the picture would differ.
  struct Gate final : Renderer {
    Impl* m = nullptr;
    void Draw(Engine& e) override { m->MaybeDraw(e); }
    void Prepare(SceneObject& o) override {
      if (m->scene) m->scene->Prepare(o);
    }
  };

  Engine* engine = nullptr;
  SdlOptions opts;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<Gate> gate;
  bool videoInit = false;
  bool quit = false;
  bool fullscreen = false;
  // Fullscreen made by hand (the window moved and sized over its display): no window manager
  // answers the request.
  bool handFullscreen = false;
  bool forceRedraw = true;
  bool drewThisFrame = false;
  uint64_t lastSignature = 0;
  long redraws = 0;
  std::string driver;
  std::string statePath;
  std::string formerStatePath;
  WindowState windowed;  // last size and position while not fullscreen
  Clock::time_point lastFrame{};
  Clock::time_point deadline{};
  bool firstFrame = true;
  bool presented = false;  // a frame has reached the screen
  bool sawEvent = false;   // PollEvents found something this frame
  int quietFrames = 0;     // frames in a row with neither a redraw nor an event
  // TESSARO_FRAME_LOG=path appends each frame's work time in microseconds, a line each (for bench/).
  FILE* frameLog = nullptr;
  bool sentPause = false;
  bool mouseHeld = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool pendingMove = false;
  Vec3 pendingMovePos{};

  void UpdateScreenSize() {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) engine->SetScreenSize(w, h);
    forceRedraw = true;
  }

  // Window points to drawable pixels (they differ on high-DPI screens).
  Vec3 ToPixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(engine->ScreenWidth()) / std::max(1, ww);
    float sy = static_cast<float>(engine->ScreenHeight()) / std::max(1, wh);
    return {x * sx, y * sy, 0};
  }

  void RememberWindowed() {
    if (!window || fullscreen) return;
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }

  void FlushMove() {
    if (pendingMove) engine->QueuePointerMove(pendingMovePos);
    pendingMove = false;
  }

  // Moves are coalesced to one a frame: the engine only needs where the finger is now.
  void Move(Vec3 p) {
    pendingMove = true;
    pendingMovePos = p;
  }

  void Focus(bool focused) {
    engine->SendApplicationFocus(focused);
    if (opts.pauseOnFocusLoss) SetPaused(!focused);
  }

  // Pause and resume go out in pairs: the window gaining focus at start-up is no resume.
  void SetPaused(bool paused) {
    if (paused == sentPause) return;
    sentPause = paused;
    engine->SendApplicationPause(paused);
  }

  void HandleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (WindowSystem::HasWindowManager(window)) UpdateScreenSize();
        else FollowRealSize();
        RememberWindowed();
        break;
      case SDL_WINDOWEVENT_MOVED: RememberWindowed(); break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED: forceRedraw = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false); break;
      case SDL_WINDOWEVENT_CLOSE: quit = true; break;
      default: break;
    }
  }

  void ToggleFullscreen() {
    if (!fullscreen) RememberWindowed();
    bool byHand = !WindowSystem::HasWindowManager(window);
    bool switched = WindowSystem::ToggleFullscreen(window, byHand, fullscreen,
                                                   SDL_Rect{windowed.x, windowed.y, windowed.w, windowed.h});
    if (!byHand) {
      UpdateScreenSize();
    } else if (switched) {
      handFullscreen = fullscreen;
      FollowRealSize();
    }
  }

  void FollowRealSize() {
    WindowSystem::FollowRealSize(window);
    UpdateScreenSize();
  }

  void PollEvents() {
    SDL_Event ev;
    sawEvent = false;
    while (SDL_PollEvent(&ev)) {
      sawEvent = true;
      switch (ev.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          if (ev.window.windowID == SDL_GetWindowID(window)) HandleWindowEvent(ev.window);
          break;
        case SDL_APP_DIDENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          if (scene) scene->DropPictures();
          forceRedraw = true;
          break;
        case SDL_KEYDOWN:
          if (ev.key.repeat) break;
          if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) engine->QueueBack();
          else if (ev.key.keysym.sym == SDLK_F11) ToggleFullscreen();
          else if (std::string name = KeyName(ev.key.keysym); !name.empty()) engine->QueueKey(name);
          break;
        // Touch already arrives as finger events; the mouse copies SDL makes of it are dropped.
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || fingerDown) break;
          FlushMove();
          mouseHeld = true;
          engine->QueuePointerDown(ToPixels(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld) break;
          Move(ToPixels(ev.motion.x, ev.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseHeld) break;
          FlushMove();
          mouseHeld = false;
          engine->QueuePointerUp(ToPixels(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEWHEEL: {
          if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          float dy = ev.wheel.preciseY;
          if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
          if (dy != 0) engine->QueueWheel(ToPixels(mx, my), dy);
          break;
        }
        case SDL_FINGERDOWN:
          if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown || mouseHeld) break;
          FlushMove();
          fingerDown = true;
          finger = ev.tfinger.fingerId;
          engine->QueuePointerDown({ev.tfinger.x * engine->ScreenWidth(), ev.tfinger.y * engine->ScreenHeight(), 0});
          break;
        case SDL_FINGERMOTION:
          if (!fingerDown || ev.tfinger.fingerId != finger || ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
          Move({ev.tfinger.x * engine->ScreenWidth(), ev.tfinger.y * engine->ScreenHeight(), 0});
          break;
        case SDL_FINGERUP:
          if (!fingerDown || ev.tfinger.fingerId != finger || ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
          FlushMove();
          fingerDown = false;
          engine->QueuePointerUp({ev.tfinger.x * engine->ScreenWidth(), ev.tfinger.y * engine->ScreenHeight(), 0});
          break;
        default: break;
      }
    }
    FlushMove();
  }

  // A partial draw of the software renderer puts only its rectangles on the screen: the rest
  // of the window already shows what it should.
  void Present() {
    if (!scene->LastDrawWasPartial() || scene->PaintedRects().empty()) {
      if (!scene->LastDrawWasPartial()) SDL_RenderPresent(renderer);
      return;
    }
    const std::vector<SDL_Rect>& rects = scene->PaintedRects();
    SDL_RenderFlush(renderer);
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
      SDL_RenderPresent(renderer);
  }

  void MaybeDraw(Engine& e) {
    if (!scene) return;
    if (scene->KeepsPicture()) {
      // The renderer notes what changed as it walks the scene, so it decides, in one walk: a
      // draw that found nothing changed painted nothing and is no redraw (the idle wait counts on it).
      if (forceRedraw) scene->RedrawAll();
      forceRedraw = false;
      scene->Draw(e);
      if (scene->LastDrawWasPartial() && scene->PaintedRects().empty()) return;
      drewThisFrame = true;
      ++redraws;
      return;
    }
    // The signature of the frame's display list covers everything the scene renderer paints,
    // so it decides.
    uint64_t sig = scene->Compose(e);
    if (!forceRedraw && sig == lastSignature) return;
    if (forceRedraw) scene->RedrawAll();
    scene->DrawComposed();
    lastSignature = sig;
    forceRedraw = false;
    drewThisFrame = true;
    ++redraws;
  }

  void SaveWindowState() {
    if (statePath.empty() || !window) return;
    RememberWindowed();
    if (windowed.w <= 0 || windowed.h <= 0) return;
    std::ostringstream out;
    out << windowed.x << ' ' << windowed.y << ' ' << windowed.w << ' ' << windowed.h << '\n';
    if (DataFolder::ReplaceAtomically(statePath, out.str()) && !formerStatePath.empty() &&
        DataFolder::FileExists(formerStatePath))
      DataFolder::Delete(formerStatePath);
  }

  // The remembered window, or the requested size centred (shrunk to fit a small screen).
  WindowState InitialWindow() {
    WindowState s{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(kMinWindow, opts.width),
                  std::max(kMinWindow, opts.height)};
    std::string text;
    std::string path = statePath;
    if (!path.empty() && !DataFolder::FileExists(path) && !formerStatePath.empty()) path = formerStatePath;
    if (!path.empty() && DataFolder::FileExists(path)) {
      WindowState saved;
      if (DataFolder::ReadAll(path, text) && ParseWindowState(text, saved)) {
        s.w = saved.w;
        s.h = saved.h;
        if (OnSomeDisplay(saved)) {
          s.x = saved.x;
          s.y = saved.y;
        }
        return s;
      }
      DebugLog::Log("Ignoring a damaged window state file " + path);
    }
    SDL_Rect usable;
    if (driver != "dummy" && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        (s.h > usable.h * 0.95f || s.w > usable.w * 0.95f)) {
      float k = std::min(usable.h * 0.95f / s.h, usable.w * 0.95f / s.w);
      s.w = std::max(kMinWindow, static_cast<int>(s.w * k));
      s.h = std::max(kMinWindow, static_cast<int>(s.h * k));
    }
    return s;
  }

  bool InitVideo() {
    std::string want;
    if (opts.headless) {
      want = "dummy";
    } else if (!Has("SDL_VIDEODRIVER") && !Has("DISPLAY") && !Has("WAYLAND_DISPLAY")) {
      DebugLog::Log("No display found; drawing off-screen");
      want = "dummy";
    }
    // SDL's offscreen driver is never asked for: it leaks memory every frame.
    auto tryInit = [&](const std::string& name) {
      if (!name.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
      bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (!name.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      return ok;
    };
    if (!tryInit(want)) {
      DebugLog::Log("Cannot start video" + (want.empty() ? std::string() : " (" + want + ")") + ": " + SDL_GetError());
      if (want == "dummy" || !tryInit("dummy")) {
        DebugLog::Log(std::string("Cannot start any video driver: ") + SDL_GetError());
        return false;
      }
      DebugLog::Log("Drawing off-screen instead");
    }
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name ? name : "";
    videoInit = true;
    return true;
  }

  bool CreateRenderer() {
    bool accelerated = opts.renderer == "accelerated";
    if (!accelerated && opts.renderer != "software")
      DebugLog::Log("Unknown renderer \"" + opts.renderer + "\"; using software");
    if (!accelerated) {
      // Without this SDL puts the software renderer's frame through OpenGL textures,
      // which costs memory, threads and CPU for nothing here.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
      if (!renderer) {
        DebugLog::Log(std::string("No accelerated renderer (") + SDL_GetError() + "); using software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      }
    }
    if (!renderer) {
      DebugLog::Log(std::string("Cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
  }

  bool Frame(bool fixed) {
    if (!renderer || !engine) return false;
    Clock::time_point now = Clock::now();
    int64_t ticks = kTicksPerSecond / 60;
    if (!firstFrame) {
      ticks = std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrame).count();
      ticks = std::clamp<int64_t>(ticks, 0, kMaxFrameTicks);
    } else {
      deadline = now;
    }
    firstFrame = false;
    lastFrame = now;

    PollEvents();
    if (auto* a = dynamic_cast<SdlAudio*>(&engine->Audio())) {
      // The sound device opens only once a frame is on screen: probing the sound servers
      // takes longer than everything else at start-up.
      if (presented && !a->DeviceTried() && a->ClipsReady()) a->OpenDevice();
      a->Update();
    }
    drewThisFrame = false;
    if (fixed) engine->StepHeadless();
    else engine->Step(ticks);
    if (drewThisFrame) {
      Present();
      presented = true;
    }
    if (frameLog)
      std::fprintf(frameLog, "%lld\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - now).count()));

    quietFrames = drewThisFrame || sawEvent ? 0 : quietFrames + 1;
    bool running = !quit && !engine->App().quitRequested;
    if (opts.hostPaced) {
      // The host waits between frames.
    } else if (running && !fixed && quietFrames >= kIdleAfterFrames) {
      // Idle: any event ends the wait at once (it stays queued for the next frame's poll),
      // and the next step covers the real time spent here.
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      // The wait leaves SDL's end-of-poll marker queued ahead of the event that woke it, and
      // the next poll would stop at the marker: the input would wait a frame longer.
      SDL_FlushEvent(SDL_POLLSENTINEL);
      deadline = Clock::now();
    } else if (running && (!fixed || opts.paceFixedFrames)) {
      // Sleep to the next frame's start; after a long frame, start counting afresh instead
      // of rushing several frames to catch up.
      deadline += kFramePeriod;
      Clock::time_point after = Clock::now();
      if (deadline < after - kFramePeriod) deadline = after;
      else std::this_thread::sleep_until(deadline);
    }
    return running;
  }

  void Close() {
    if (engine) engine->SetRenderer(nullptr);
    if (window && !opts.headless) SaveWindowState();
    scene.reset();  // its textures belong to the renderer
    gate.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    if (frameLog) std::fclose(frameLog);
    frameLog = nullptr;
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit = false;
    engine = nullptr;
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(Engine& engine, const SdlOptions& options) {
  Close();
  Impl& m = *impl_;
  m = Impl{};
  m.engine = &engine;
  m.opts = options;
  auto inDataDir = [&](const std::string& f) {
    return f.empty() || f[0] == '/' || options.dataDir.empty() ? f : options.dataDir + "/" + f;
  };
  m.statePath = inDataDir(options.windowStateFile);
  if (!m.statePath.empty()) m.formerStatePath = inDataDir(options.formerWindowStateFile);
  MapLargeBuffersApart();
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!m.InitVideo()) {
    m.engine = nullptr;
    return false;
  }
  WindowState start = options.headless ? WindowState{0, 0, std::max(1, options.width), std::max(1, options.height)}
                                       : m.InitialWindow();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.headless ? SDL_WINDOW_HIDDEN : 0);
  m.window = SDL_CreateWindow("Tessaro", start.x, start.y, start.w, start.h, flags);
  if (!m.window) {
    DebugLog::Log(std::string("Cannot create the window: ") + SDL_GetError());
    m.Close();
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, kMinWindow, kMinWindow);
  if (!m.CreateRenderer()) {
    m.Close();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  m.scene = std::make_unique<SceneRenderer>(m.renderer);
  // The software renderer draws into the window's own pixels, which a present leaves as they
  // are: a frame repaints only what changed. An accelerated back buffer is undefined after a
  // present, so there every frame is drawn whole.
  if (sdlgfx::IsSoftware(m.renderer)) m.scene->SetKeepsPicture(true);
  m.gate = std::make_unique<Impl::Gate>();
  m.gate->m = &m;
  m.UpdateScreenSize();
  m.RememberWindowed();
  engine.SetRenderer(m.gate.get());
  if (Has("TESSARO_FRAME_LOG") && (m.frameLog = std::fopen(std::getenv("TESSARO_FRAME_LOG"), "a")))
    std::setvbuf(m.frameLog, nullptr, _IOLBF, 0);  // a watcher sees the first frame as it ends
  return true;
}

void SdlBackend::Close() {
  if (impl_) impl_->Close();
}

bool SdlBackend::IsOpen() const { return impl_->renderer != nullptr; }

bool SdlBackend::StepFrame() { return impl_->Frame(false); }

bool SdlBackend::StepFixedFrame() { return impl_->Frame(true); }

int SdlBackend::Run() {
  while (StepFrame()) {
  }
  Close();
  return 0;
}

bool SdlBackend::Screenshot(const std::string& pngPath) {
  Impl& m = *impl_;
  if (!m.renderer || !m.scene || !m.engine) {
    DebugLog::Log("Screenshot " + pngPath + " skipped: no window is open");
    return false;
  }
  // Drawn afresh: after a present, the back buffer of an accelerated renderer is undefined.
  m.scene->RedrawAll();
  m.scene->Draw(*m.engine);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = surf != nullptr;
  if (ok && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB24, surf->pixels, surf->pitch) != 0) {
    DebugLog::Log(std::string("Screenshot: cannot read pixels: ") + SDL_GetError());
    ok = false;
  }
  if (ok && IMG_SavePNG(surf, pngPath.c_str()) != 0) {
    DebugLog::Log("Screenshot: cannot write " + pngPath + ": " + IMG_GetError());
    ok = false;
  }
  if (surf) SDL_FreeSurface(surf);
  SDL_RenderPresent(m.renderer);
  m.lastSignature = m.scene->LastSignature();
  return ok;
}

std::string SdlBackend::VideoDriver() const { return impl_->driver; }

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info;
  if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name) return info.name;
  return "";
}

long SdlBackend::RedrawCount() const { return impl_->redraws; }

bool SdlBackend::Idling() const { return impl_->quietFrames >= kIdleAfterFrames; }

SceneRenderer* SdlBackend::Scene() { return impl_->scene.get(); }
SDL_Renderer* SdlBackend::Renderer() { return impl_->renderer; }

void SdlBackend::ResizeWindow(int width, int height) {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_SetWindowSize(m.window, width, height);
  // Some drivers report the new size only through events; read it back at once either way.
  m.UpdateScreenSize();
  m.RememberWindowed();
}

bool SdlBackend::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }
