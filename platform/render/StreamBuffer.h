#pragma once
// A GL buffer refilled every frame (instance data). Each upload hands GL fresh storage,
// so the driver never waits for last frame's draws to finish reading the old contents.
#include <cstddef>

#include "platform/render/Gl.h"

namespace sf {

class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Replaces the contents with `bytes` bytes from `data`; leaves the buffer bound to
    // GL_ARRAY_BUFFER.
    void Upload(const void* data, size_t bytes);
    GLuint id() const { return buffer_; }

private:
    GLuint buffer_ = 0;
};

}  // namespace sf
