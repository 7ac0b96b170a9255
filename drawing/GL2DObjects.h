// Owning wrappers for the vertex arrays and buffers of the drawing classes, here and in
// the drawing libraries built on this one (their sources only: this header brings in the
// OpenGL declarations, so those targets link libepoxy themselves). Each object is
// created and deleted with the owning context current.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace VOREX2DView
{

class GL2DVertexArray
{
public:
    GL2DVertexArray() { glGenVertexArrays(1, &m_id); }
    ~GL2DVertexArray()
    {
        if (m_id != 0)
            glDeleteVertexArrays(1, &m_id);
    }
    GL2DVertexArray(const GL2DVertexArray&) = delete;
    GL2DVertexArray& operator=(const GL2DVertexArray&) = delete;

    GLuint Id() const { return m_id; }
    void Bind() const { glBindVertexArray(m_id); }

private:
    GLuint m_id = 0;
};

class GL2DBuffer
{
public:
    GL2DBuffer() { glGenBuffers(1, &m_id); }
    ~GL2DBuffer()
    {
        if (m_id != 0)
            glDeleteBuffers(1, &m_id);
    }
    GL2DBuffer(const GL2DBuffer&) = delete;
    GL2DBuffer& operator=(const GL2DBuffer&) = delete;

    GLuint Id() const { return m_id; }
    void Bind(GLenum target) const { glBindBuffer(target, m_id); }

private:
    GLuint m_id = 0;
};

// Float attribute `index` of `components` floats at `offsetBytes` in records of `strideBytes`.
inline void GL2DFloatAttribute(GLuint index, GLint components, GLsizei strideBytes, size_t offsetBytes)
{
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(offsetBytes));
    glEnableVertexAttribArray(index);
}

// Integer attribute (read without conversion to float).
inline void GL2DIntAttribute(GLuint index, GLenum type, GLsizei strideBytes, size_t offsetBytes)
{
    glVertexAttribIPointer(index, 1, type, strideBytes, reinterpret_cast<const void*>(offsetBytes));
    glEnableVertexAttribArray(index);
}

} // namespace VOREX2DView
