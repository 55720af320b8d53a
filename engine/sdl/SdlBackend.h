// The window backend: an SDL window that feeds input to the engine, steps it and draws it.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

class Engine;
class SceneRenderer;
struct SDL_Renderer;

struct SdlOptions {
  bool headless = false;            // no window on screen: SDL's dummy video driver
  std::string renderer = "software";  // "software" or "accelerated"
  int width = 540, height = 960;    // window size in screen points
  std::string dataDir;              // the data folder (window state lives there)
  bool pauseOnFocusLoss = false;    // send application pause when the window loses focus
  // A hidden window (a browser's page in a background tab) loses focus and is paused, whatever
  // pauseOnFocusLoss says, until it is shown again.
  bool pauseWhenHidden = false;
  std::string windowStateFile;      // remembered size and position; relative to dataDir; "" to forget
  // A name the state file had before: read when windowStateFile does not exist yet, and
  // removed once the state is saved under the new name.
  std::string formerWindowStateFile;
  // Whether StepFixedFrame sleeps to hold 60 frames a second, for a person watching; without,
  // a scripted run in a window goes as fast as its frames are drawn.
  bool paceFixedFrames = true;
  // The caller paces the frames itself (a browser calls StepFrame from its animation frames),
  // so a frame never sleeps to hold 60 a second nor waits for input when idle.
  bool hostPaced = false;
  // The host gives the window its size in device pixels through ResizeWindow and follows the
  // page's resizes, rotations and density changes itself (a browser's canvas): the window
  // is then neither resizable nor scaled for high density, whose CSS sizing would leave the
  // picture at the page's CSS size inside a canvas of device pixels.
  bool hostSized = false;
  // The scene draws into a texture that keeps the window's picture, copied to the window each
  // frame, as it always does with the accelerated renderer, with the software renderer too
  // (for checking that way of drawing where no accelerated renderer can be made).
  bool drawIntoTexture = false;
};

class SdlBackend {
 public:
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window and its renderer and attaches the drawing to the engine. False (with
  // a log line) when no window can be made at all. From then on (with glibc) every buffer of
  // at least kLargeBuffer bytes the process allocates is mapped on its own, so the pages of
  // a picture let go return to the system.
  bool Open(Engine& engine, const SdlOptions& options);
  static constexpr size_t kLargeBuffer = 128 * 1024;
  // Saves the window state and closes everything; safe to call twice. Close (or destroy
  // the backend) before the engine goes: the engine holds the backend's drawing hook.
  void Close();
  // One frame: events to the engine's input, the engine's step with the real elapsed time,
  // a redraw when something changed, present, and a sleep to hold 60 frames a second; once
  // nothing has changed for a while, a wait for input of up to 50 ms instead.
  // False once the window was closed or the game asked to quit.
  bool StepFrame();
  // The same frame, but the engine steps exactly 1/60 s whatever the clock says, so that a
  // scripted run plays the same in a window as it does headless; it sleeps to hold 60 frames
  // a second only when the options' paceFixedFrames asks, and never waits idle.
  bool StepFixedFrame();
  // Runs frames until StepFrame returns false, then closes; the process exit code.
  int Run();
  // Draws the current scene and writes it as a PNG; false (and a log line) on failure.
  bool Screenshot(const std::string& pngPath);
  // Puts text on the desktop clipboard; needs an open window.
  static bool SetClipboardText(const std::string& text);

  bool IsOpen() const;
  // The video driver in use ("x11", "wayland", "dummy", ...) and the renderer's name.
  std::string VideoDriver() const;
  std::string RendererName() const;
  // Frames actually redrawn since Open (idle frames are not).
  long RedrawCount() const;
  // Whether StepFrame now ends in the idle wait (no redraw and no input for a while).
  bool Idling() const;
  SceneRenderer* Scene();
  // Whether the scene draws into a kept texture, copied to the window each frame.
  bool DrawsIntoTexture() const;
  // The window's renderer (for reading back what is on the screen without drawing it again).
  SDL_Renderer* Renderer();
  // Resizes the window (in screen points), as a person dragging its border would.
  void ResizeWindow(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
