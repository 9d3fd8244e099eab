#pragma once
// Draws sprites and particles as quads that face the camera, instanced in batches of
// one texture and one blend mode. Blended quads write no depth; alpha ones are drawn
// far to near inside each batch so overlapping ones layer properly, and additive ones,
// whose order does not matter, come last.
#include <cstdint>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/Shader.h"
#include "platform/render/StreamBuffer.h"
#include "platform/render/TextureLibrary.h"

namespace sf {

class BillboardPass {
public:
    BillboardPass();  // needs a current GL context
    ~BillboardPass();
    BillboardPass(const BillboardPass&) = delete;
    BillboardPass& operator=(const BillboardPass&) = delete;

    void Draw(const RenderFrame& frame, const Mat4& view, const Mat4& projection, const TextureLibrary& textures,
              FrameStats& stats);

private:
    struct Instance {
        Vec4 positionRotation;  // world position, rotation in radians
        Vec2 size;
        Vec4 color;
    };
    // One quad to draw, with what it is sorted by.
    struct Item {
        BlendMode blend;
        TextureId texture;
        float depth;  // view-space distance, for far-to-near order
        Instance instance;
    };
    struct Batch {
        BlendMode blend;
        TextureId texture;
        int first;
        int count;
    };

    void Collect(const RenderFrame& frame, const Mat4& view);
    void BuildBatches();
    void SetUniforms(const RenderFrame& frame, const Mat4& view, const Mat4& projection);
    void DrawBatch(const Batch& batch, const TextureLibrary& textures, FrameStats& stats);

    Shader shader_;
    GLuint vertexArray_ = 0;
    GLuint cornerBuffer_ = 0;
    StreamBuffer instanceBuffer_;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

}  // namespace sf
