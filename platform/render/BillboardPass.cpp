/*
 * Turns a frame's sprites and particles into instanced quads. Draw gathers them into one list,
 * sorts and cuts it into batches, uploads all instances in one go and then issues one draw call
 * per batch. The item, instance and batch lists are members that are cleared and refilled on each
 * use, so their memory is reused from frame to frame.
 */
#include "platform/render/BillboardPass.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "platform/render/Shaders.h"

namespace sf {
namespace {

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Two triangles, wound clockwise on screen like every front face in our world.
const float kCorners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f};

}  // namespace

BillboardPass::BillboardPass() : shader_("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so the corners stay attached to
    // attribute 0 when DrawBatch binds the instance buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attributes 1 to 3 advance once per quad instead of once per vertex. Their pointers are left
    // to DrawBatch, since they differ for each batch.
    for (GLuint location = 1; location <= 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

BillboardPass::~BillboardPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &cornerBuffer_);
}

void BillboardPass::Draw(const RenderFrame& frame, const Mat4& view, const Mat4& projection,
                         const TextureLibrary& textures, FrameStats& stats) {
    Collect(frame, view);
    if (items_.empty()) return;
    BuildBatches();
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
    shader_.Use();
    SetUniforms(frame, view, projection);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Batch& batch : batches_) DrawBatch(batch, textures, stats);
    glDisable(GL_BLEND);
    // The depth mask also governs depth clears, so leaving it off would keep a later clear from
    // working.
    glDepthMask(GL_TRUE);
}

void BillboardPass::Collect(const RenderFrame& frame, const Mat4& view) {
    items_.clear();
    auto add = [&](BlendMode blend, TextureId texture, Vec3 position, Vec2 size, Color color, float rotation) {
        // View space looks along +z, so a larger z is further away.
        float depth = (view * Vec4(position, 1.f)).z;
        // Any mode other than Additive is treated as Alpha, which leaves two modes to batch by.
        items_.push_back({blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha,
                          texture,
                          depth,
                          {Vec4(position, glm::radians(rotation)), size, color.ToVec4()}});
    };
    for (const SpriteDraw& s : frame.sprites) add(BlendMode::Alpha, s.texture, s.position, s.size, s.color, s.rotation);
    for (const ParticleDraw& p : frame.particles) add(p.blend, p.texture, p.position, p.size, p.color, p.rotation);
}

void BillboardPass::BuildBatches() {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Depth is negated to put far quads first: depths 2 and 5 compare as -2 and -5, so 5 is
        // drawn first. Blend and texture come before depth, so this order holds only within a
        // batch. Being stable, the sort keeps equal items in Collect's order, sprites before
        // particles.
        return std::tuple(a.blend, a.texture, -a.depth) < std::tuple(b.blend, b.texture, -b.depth);
    });
    instances_.clear();
    batches_.clear();
    for (const Item& item : items_) {
        // Sorted items with the same key are neighbours, so a new batch starts only where the key
        // changes. Textures A, A, B in one blend mode give batches with first 0, count 2 and first
        // 2, count 1.
        if (batches_.empty() || batches_.back().blend != item.blend || batches_.back().texture != item.texture)
            batches_.push_back({item.blend, item.texture, int(instances_.size()), 0});
        batches_.back().count += 1;
        instances_.push_back(item.instance);
    }
}

void BillboardPass::SetUniforms(const RenderFrame& frame, const Mat4& view, const Mat4& projection) {
    shader_.Set("uView", view);
    shader_.Set("uProjection", projection);
    // Unit 0 is where DrawBatch binds each batch's texture.
    shader_.Set("uTexture", 0);
    shader_.Set("uFogOn", frame.fog.enabled ? 1.f : 0.f);
    shader_.Set("uFogColor", Vec3(frame.fog.color.r, frame.fog.color.g, frame.fog.color.b));
    shader_.Set("uFogRange", Vec2(frame.fog.start, frame.fog.end));
}

void BillboardPass::DrawBatch(const Batch& batch, const TextureLibrary& textures, FrameStats& stats) {
    bool additive = batch.blend == BlendMode::Additive;
    // The alpha beneath stays: with the depth of field on it says how blurred it is.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    shader_.Set("uAdditive", additive ? 1.f : 0.f);
    textures.Get(batch.texture).Bind(0);

    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    const GLsizei stride = sizeof(Instance);
    // The draw call counts instances from 0, so the batch's start goes into the attribute offsets
    // instead. With a 40-byte Instance, first = 3 starts at byte 120.
    size_t base = size_t(batch.first) * sizeof(Instance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, positionRotation)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, size)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, batch.count);
    stats.drawCalls += 1;
    stats.triangles += 2L * batch.count;
}

}  // namespace sf
