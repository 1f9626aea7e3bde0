// The fixture of the bitmap font renderer tests: a fresh renderer on the
// shared test window, with its creation output.
#pragma once

#include "CoreTestSupport.h"

#include "QvGLSLBitmapFontRenderer.h"

#include <gtest/gtest.h>

#include <string>

typedef void(QVGL_APIENTRY *GetUniformfvProc)(GLuint, GLint, GLfloat *);
typedef void(QVGL_APIENTRY *GetUniformivProc)(GLuint, GLint, GLint *);
typedef void(QVGL_APIENTRY *GetVertexAttribPointervProc)(GLuint, GLenum, void **);

// Creation saves and restores GL state, so each test starts it from a known one: no program, unit
// 0 active and no texture bound there.
class FontRenderer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareTestGl());
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        creationOutput = CapturedStdout([&] { renderer = QvGLSLBitmapFontRendererCreate(); });
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        // Deactivating first covers tests that end while the renderer is active; it leaves the
        // program in use, so glUseProgram(0) follows before the program is deleted.
        QvGLSLBitmapFontRendererDeactivate(renderer);
        glUseProgram(0);
        QvGLSLBitmapFontRendererDelete(renderer);
        glViewport(0, 0, 640, 480);
    }

    void Clear()
    {
        glViewport(0, 0, 640, 480);
        // With the depth test off, text drawn afterwards cannot be rejected by old depth values.
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    float UniformFloat(GLint pos)
    {
        // glGetUniformfv writes as many floats as the uniform has; 16 leaves room even for a
        // matrix.
        float v[16] = {};
        TestGlProc<GetUniformfvProc>("glGetUniformfv")(renderer->programIdent, pos, v);
        return v[0];
    }

    QvGLSLBitmapFontRenderer *renderer = nullptr;
    std::string creationOutput;
};
