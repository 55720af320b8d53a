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
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/FrameTexture.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Shapes.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/WindowPlacement.h"
#include "engine/sdl/WindowSystem.h"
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

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
// A stall (a dragged window, a debugger) must not make every timer and tween jump ahead.
constexpr int64_t kMaxFrameTicks = kTicksPerSecond / 10;
// After this many frames with no redraw and no input the loop waits for input instead of
// stepping at 60 Hz, for at most kIdleWaitMs: nothing animates, so nothing is missed but a
// little lateness of timers, which step by the real elapsed time anyway.
constexpr int kIdleAfterFrames = 30;
constexpr int kIdleWaitMs = 50;

bool Has(const char* var) {
  const char* v = std::getenv(var);
  return v && *v;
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
  // Where the scene draws when the window's back buffer does not keep its picture.
  std::unique_ptr<FrameTexture> frame;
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
  std::unique_ptr<WindowPlacement> placement;
  std::unique_ptr<SdlInput> input;
  Clock::time_point lastFrame{};
  Clock::time_point deadline{};
  bool firstFrame = true;
  bool presented = false;  // a frame has reached the screen
  bool sawEvent = false;   // PollEvents found something this frame
  int quietFrames = 0;     // frames in a row with neither a redraw nor an event
  // TESSARO_FRAME_LOG=path appends each frame's work time in microseconds, a line each (for bench/).
  FILE* frameLog = nullptr;
  bool sentPause = false;

  void UpdateScreenSize() {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) engine->SetScreenSize(w, h);
    forceRedraw = true;
  }

  void RememberWindowed() { placement->Remember(window, fullscreen); }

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
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_SHOWN:
        if (opts.pauseWhenHidden) {
          bool shown = w.event == SDL_WINDOWEVENT_SHOWN;
          engine->SendApplicationFocus(shown);
          SetPaused(!shown);
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false); break;
      case SDL_WINDOWEVENT_CLOSE: quit = true; break;
      default: break;
    }
  }

  void ToggleFullscreen() {
    if (!fullscreen) RememberWindowed();
    bool byHand = !WindowSystem::HasWindowManager(window);
    const WindowPlacement::Rect& was = placement->Windowed();
    bool switched = WindowSystem::ToggleFullscreen(window, byHand, fullscreen, SDL_Rect{was.x, was.y, was.w, was.h});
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
          if (frame) frame->Drop();
          forceRedraw = true;
          break;
        case SDL_KEYDOWN:
          if (!ev.key.repeat && ev.key.keysym.sym == SDLK_F11) ToggleFullscreen();
          else input->Handle(ev);
          break;
        default: input->Handle(ev); break;
      }
    }
    input->FlushMove();
  }

  // A partial draw of the software renderer puts only its rectangles on the screen: the rest
  // of the window already shows what it should. The kept texture is shown whole.
  void Present() {
    if (frame) {
      frame->Show();
      return;
    }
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
      // The renderer finds what changed from the frame's display list, so it decides: a draw
      // that found nothing changed painted nothing and is no redraw (the idle wait counts on it).
      if (frame && frame->Bind()) forceRedraw = true;
      if (forceRedraw) scene->RedrawAll();
      forceRedraw = false;
      scene->Draw(e);
      if (frame) frame->Unbind();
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
    if (window && !opts.headless && placement) placement->Save(window, fullscreen);
    scene.reset();  // its textures belong to the renderer
    frame.reset();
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
  m.placement = std::make_unique<WindowPlacement>(inDataDir(options.windowStateFile),
                                                  inDataDir(options.formerWindowStateFile));
  MapLargeBuffersApart();
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!m.InitVideo()) {
    m.engine = nullptr;
    return false;
  }
  WindowPlacement::Rect start =
      options.headless ? WindowPlacement::Rect{0, 0, std::max(1, options.width), std::max(1, options.height)}
                       : m.placement->Initial(options.width, options.height, m.driver == "dummy");
  Uint32 flags = (options.hostSized ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) |
                 (options.headless ? SDL_WINDOW_HIDDEN : 0);
  m.window = SDL_CreateWindow("Tessaro", start.x, start.y, start.w, start.h, flags);
  if (!m.window) {
    DebugLog::Log(std::string("Cannot create the window: ") + SDL_GetError());
    m.Close();
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, WindowPlacement::kMinSide, WindowPlacement::kMinSide);
  m.input = std::make_unique<SdlInput>(engine, m.window);
  if (!m.CreateRenderer()) {
    m.Close();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  m.scene = std::make_unique<SceneRenderer>(m.renderer);
  // A frame repaints only what changed. The software renderer draws into the window's own
  // pixels, which a present leaves as they are; an accelerated back buffer is undefined after a
  // present, so there the scene draws into a kept texture, copied to the back buffer each frame.
  if (options.drawIntoTexture || !sdlgfx::IsSoftware(m.renderer)) m.frame = std::make_unique<FrameTexture>(m.renderer);
  m.scene->SetKeepsPicture(true);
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
  // Drawn afresh: after a present, the back buffer of an accelerated renderer is undefined
  // (into the kept texture, where there is one, read back from there).
  m.scene->RedrawAll();
  if (m.frame) m.frame->Bind();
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
  if (m.frame) m.frame->Show();
  else SDL_RenderPresent(m.renderer);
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
bool SdlBackend::DrawsIntoTexture() const { return impl_->frame && impl_->frame->Kept(); }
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
