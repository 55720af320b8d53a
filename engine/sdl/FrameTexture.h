// The window's picture kept in a texture: an accelerated renderer's back buffer is undefined
// after a present, so the scene draws into this texture, which keeps what the last frame left,
// and each frame copies it whole to the back buffer before presenting.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;

class FrameTexture {
 public:
  explicit FrameTexture(SDL_Renderer* renderer);  // not owned
  ~FrameTexture();
  FrameTexture(const FrameTexture&) = delete;
  FrameTexture& operator=(const FrameTexture&) = delete;

  // Makes the texture the renderer's target, at the size of the window's pixels, for a draw.
  // True when what it held is gone (just made, the window resized, its contents lost): the
  // draw must then paint the whole screen. Without a texture (none could be made) the draw
  // goes to the back buffer, and is always told to paint it whole.
  bool Bind();
  // Points the renderer back at the window, where the texture's picture is not yet shown.
  void Unbind();
  // Copies the picture to the back buffer and presents it.
  void Show();
  // The texture's contents are lost (the renderer reset its targets or its device): the next
  // Bind makes it afresh.
  void Drop();

  bool Kept() const { return texture_ != nullptr; }
  SDL_Texture* Texture() const { return texture_; }

 private:
  SDL_Renderer* r_;
  SDL_Texture* texture_ = nullptr;
  int w_ = 0, h_ = 0;
  bool failed_ = false;  // the last attempt to make it at this size failed
};
