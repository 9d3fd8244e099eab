/*
 * Owns one GL buffer name from construction to destruction and replaces its whole storage at each
 * upload.
 */
#include "platform/render/StreamBuffer.h"

namespace sf {

StreamBuffer::StreamBuffer() { glGenBuffers(1, &buffer_); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

}  // namespace sf
