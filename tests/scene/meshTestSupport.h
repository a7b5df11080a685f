// Small fixtures shared by the mesh, geometry and manipulator tests: a logger that records
// lines, and builders for hand-made buffers.
#ifndef QEL_TESTS_MESH_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_MESH_TEST_SUPPORT_H_INCLUDED

#include "ILogger.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace qel
{
namespace test
{

//! Records every line sent to the process-wide log sink while it is alive.
class RecordingLogger : public ILogger
{
public:
	RecordingLogger() : Previous(os::getLogSink()) { os::setLogSink(this); }
	~RecordingLogger() override { os::setLogSink(Previous); }

	ELogLevel getLogLevel() const override { return LOG_DEBUG; }
	void setLogLevel(ELogLevel) override {}
	void log(const c8* text, ELogLevel level) override { Lines.push_back({text, level}); }
	void log(const c8* text, const c8* hint, ELogLevel level) override
	{
		Lines.push_back({std::string(text) + ": " + hint, level});
	}
	void log(const c8* text, const wchar_t*, ELogLevel level) override { Lines.push_back({text, level}); }
	void log(const wchar_t*, const wchar_t*, ELogLevel level) override { Lines.push_back({"", level}); }
	void log(const wchar_t*, ELogLevel level) override { Lines.push_back({"", level}); }

	//! True when a line containing the text was logged at the level.
	bool has(const std::string& text, ELogLevel level) const
	{
		for (const auto& l : Lines)
			if (l.Level == level && l.Text.find(text) != std::string::npos)
				return true;
		return false;
	}

	struct Line
	{
		std::string Text;
		ELogLevel Level;
	};
	std::vector<Line> Lines;

private:
	ILogger* Previous;
};

//! A standard-vertex buffer from positions (white, normal 0, tcoords 0) and indices.
inline scene::SMeshBuffer* makeBuffer(std::initializer_list<core::vector3df> positions, std::initializer_list<u16> indices)
{
	scene::SMeshBuffer* b = new scene::SMeshBuffer;
	for (const core::vector3df& p : positions)
		b->Vertices.pushBack(video::S3DVertex(p, core::vector3df(), video::SColor(0xFFFFFFFF), core::vector2df()));
	for (u16 i : indices)
		b->Indices.pushBack(i);
	b->recalculateBoundingBox();
	return b;
}

//! A mesh holding the buffer (the local reference is handed over).
inline scene::SMesh* meshWith(scene::IMeshBuffer* buffer)
{
	scene::SMesh* m = new scene::SMesh;
	m->addMeshBuffer(buffer);
	buffer->drop();
	m->recalculateBoundingBox();
	return m;
}

//! Reads index i of a buffer whatever its width.
inline u32 indexAt(const scene::IMeshBuffer* b, u32 i)
{
	if (b->getIndexType() == video::IndexType32)
		return static_cast<const u32*>(static_cast<const void*>(b->getIndices()))[i];
	return b->getIndices()[i];
}

//! Every index of every buffer names a vertex of its own buffer.
inline void expectIndicesInRange(const scene::IMesh* mesh)
{
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buf = mesh->getMeshBuffer(b);
		for (u32 i = 0; i < buf->getIndexCount(); ++i)
			ASSERT_LT(indexAt(buf, i), buf->getVertexCount()) << "buffer " << b << " index " << i;
	}
}

inline void expectVec(const core::vector3df& a, const core::vector3df& b, f32 tolerance = 0.0001f)
{
	EXPECT_NEAR(a.X, b.X, tolerance);
	EXPECT_NEAR(a.Y, b.Y, tolerance);
	EXPECT_NEAR(a.Z, b.Z, tolerance);
}

} // end namespace test
} // end namespace qel

#endif
