#pragma once
// The stand-in for a picture that cannot be found: a magenta and grey checkerboard, so a
// missing sprite or texture is plain to see instead of drawing as a white square.
namespace engine {

class Sprite;
class Texture;

class MissingPicture {
public:
    static constexpr int kSize = 64;  // pixels a side
    static constexpr int kCell = 8;   // pixels a square
    static Texture* GetTexture();
    static Sprite* GetSprite();
    // Scene fields of type Sprite and Texture get these when their asset is missing.
    static void UseForScenes();
};

}  // namespace engine
